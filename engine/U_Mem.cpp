// Size-prefixed, counted memory blocks over the kit's allocator.
#include "U_Mem.h"

#include "Kit_Memory.h"
#include "U_App.h"
#include "U_Error.h"
#include "U_Manager.h"

#include <cstring>
#include <new>

namespace {
// A block sits 16 bytes into its allocation (keeping the kit's alignment); its size is the
// int32 just in front of it.
constexpr int32_t kPriv_Prefix = 16;
// U_Mem_GetFreeMem reports this fixed figure whatever the kit holds, so the logged free and
// largest-block values never change.
constexpr int32_t kPriv_FreeMem = 1215752191;

// Zeroed by U_Mem_Init; U_Mem_ShutDown compares its pointer counts.
U_Mem_Counters sPriv_Counters;
bool sPriv_MemInitialised = false;

// Installed by U_Mem_Init, so a failing operator new anywhere in the program calls U_Error_Mem.
void Priv_NewHandler() { U_Error_Mem(); }

// The counters are running totals: they wrap rather than overflow in a very long run.
void Priv_Add(int32_t& inOutCounter, int32_t inAmount)
{
    // The sum is taken in uint32_t, where it wraps: INT32_MAX plus 1 comes back as INT32_MIN
    // instead of overflowing signed arithmetic.
    inOutCounter = static_cast<int32_t>(static_cast<uint32_t>(inOutCounter) + static_cast<uint32_t>(inAmount));
}
}  // namespace

void U_Mem_Init()
{
    U_Manager_Register("Memory", true);
    sPriv_MemInitialised = true;
    sPriv_Counters = U_Mem_Counters{};
    std::set_new_handler(Priv_NewHandler);
}

void U_Mem_ShutDown()
{
    U_Manager_Deregister("Memory", true);
    // Only the pointer counts are compared; the byte totals are printed, but a mismatch in them
    // alone is not reported.
    if (sPriv_MemInitialised && sPriv_Counters.pointersAllocated != sPriv_Counters.pointersDeallocated)
        U_App_Log("\nDEBUG: Memory leak detected!  (Ignore this if the application exited prematurely)\n"
                  "Num pointers allocated:        %i\nAmount of memory allocated:    %i\n"
                  "Num pointers deallocated:      %i\nAmount of memory deallocated:  %i\n",
                  sPriv_Counters.pointersAllocated, sPriv_Counters.bytesAllocated,
                  sPriv_Counters.pointersDeallocated, sPriv_Counters.bytesDeallocated);
    sPriv_MemInitialised = false;
}

void* U_Mem_Ptr_New(int32_t inSize, bool inClear)
{
    char* raw = nullptr;
    // The bound keeps size plus prefix within int32: inSize 100 allocates 116 bytes, stores 100 in
    // bytes 12 to 15 and returns the address of byte 16. A zero size is allowed; a negative or too
    // large one falls through to the failure log.
    if (inSize >= 0 && inSize <= INT32_MAX - kPriv_Prefix) {
        const size_t total = static_cast<size_t>(inSize) + kPriv_Prefix;
        raw = static_cast<char*>(inClear ? Kit_AllocPointerClear(total) : Kit_AllocPointer(total));
    }
    if (raw == nullptr) {
        U_App_Log("\n    MEMORY ALLOCATION FAILURE: %i bytes requested, %i bytes available", inSize, U_Mem_GetFreeMem());
        return nullptr;
    }
    std::memcpy(raw + kPriv_Prefix - 4, &inSize, 4);
    Priv_Add(sPriv_Counters.bytesAllocated, inSize);
    Priv_Add(sPriv_Counters.pointersAllocated, 1);
    return raw + kPriv_Prefix;
}

void U_Mem_Ptr_Dispose(void* inBlock)
{
    if (inBlock == nullptr)
        return;
    // The size is read from the prefix before the allocation is freed, and the kit gets back its
    // own start, 16 bytes earlier; the block must come from U_Mem_Ptr_New.
    Priv_Add(sPriv_Counters.bytesDeallocated, U_Mem_Ptr_GetSize(inBlock));
    Priv_Add(sPriv_Counters.pointersDeallocated, 1);
    Kit_DeallocPointer(static_cast<char*>(inBlock) - kPriv_Prefix);
}

int32_t U_Mem_Ptr_GetSize(const void* inBlock)
{
    if (inBlock == nullptr)
        return 0;
    int32_t size;
    std::memcpy(&size, static_cast<const char*>(inBlock) - 4, 4);
    return size;
}

U_Mem_Handle U_Mem_Handle_New(int32_t inSize, bool inLock, bool inClear)
{
    // A negative size gives NULL without calling the kit; locking is only attempted on a handle
    // that was allocated.
    if (inSize < 0)
        return nullptr;
    U_Mem_Handle handle = Kit_AllocHandle(static_cast<size_t>(inSize), inClear);
    if (handle != nullptr && inLock)
        U_Mem_Handle_Lock(handle);
    return handle;
}

void U_Mem_Handle_Dispose(U_Mem_Handle inHandle) { Kit_DeallocHandle(inHandle); }

int32_t U_Mem_Handle_GetSize(U_Mem_Handle inHandle) { return static_cast<int32_t>(Kit_GetHandleSize(inHandle)); }

// The kit's handles never move, so locking has nothing to do.
void U_Mem_Handle_Lock(U_Mem_Handle) {}

void U_Mem_Copy(void* outDestination, const void* inSource, size_t inNumBytes)
{
    // memmove allows overlapping regions, and a zero count skips the call entirely.
    if (inNumBytes > 0)
        std::memmove(outDestination, inSource, inNumBytes);
}

void U_Mem_Clear(void* outDestination, size_t inNumBytes)
{
    if (inNumBytes > 0)
        std::memset(outDestination, 0, inNumBytes);
}

void U_Mem_Set(void* outDestination, uint8_t inValue, size_t inNumBytes)
{
    if (inNumBytes > 0)
        std::memset(outDestination, inValue, inNumBytes);
}

int32_t U_Mem_GetFreeMem() { return kPriv_FreeMem; }

void U_Mem_LogAvailable(const char* inLabel)
{
    // Whole kilobytes by integer division, and the same figure stands for both free memory and the
    // largest block.
    const int32_t kilobytes = U_Mem_GetFreeMem() / 1024;
    if (inLabel != nullptr)
        U_App_Log("Memory Check (%s) - Free Mem: %iK,   Max Block: %iK", inLabel, kilobytes, kilobytes);
    else
        U_App_Log("Memory Check - Free Mem: %iK,    Max Block: %iK", kilobytes, kilobytes);
}

U_Mem_Counters U_Mem_GetCounters() { return sPriv_Counters; }

// The base services under the sound library: quit procedures run at process exit, heap blocks
// with their size in front, movable memory handles in master blocks of 256, critical sections.
#include "ST_Platform.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

// A master entry is the object a handle points at. Every entry of a block gets the guard word when
// the block is created, and keeps it when it is freed and reused. `data` and `size` describe the
// current allocation, `inUse` marks a live handle, and `owner` is the block the entry sits in.
struct ST_MasterEntry {
    uint8_t* data;
    uint32_t guard;
    uint32_t size;
    bool locked;
    bool inUse;
    struct Priv_MasterBlock* owner;
};

namespace {
constexpr int kPriv_MaxQuitProcs = 50;
// Every master entry carries this word from its block's creation on. Validation and the
// live-handle test reject any entry without it.
constexpr uint32_t kPriv_MasterGuard = 0xDEADBEEF;
// A critical record is treated as created only while it holds this word. Enter, leave and dispose
// do nothing for a record without it.
constexpr uint32_t kPriv_CriticalWord = 0xDEAD1CE5;
constexpr int kPriv_EntriesPerBlock = 256;
// Heap blocks keep their size in a header that keeps the data 16-byte aligned.
constexpr size_t kPriv_BlockHeader = 16;
}  // namespace

// Master entries come in blocks that are never freed.
struct Priv_MasterBlock {
    // Always set to the full count of 256 when the block is made, so every entry of a block is
    // searched and validated.
    int32_t numEntries;
    // Newer blocks are pushed at the front, so searches visit the most recent block first.
    Priv_MasterBlock* next;
    ST_MasterEntry entries[kPriv_EntriesPerBlock];
};

namespace {
// Cleared by PlatformClose. The exit handler stays registered regardless, because it cannot be
// removed.
bool sPriv_PlatformOpen = false;
bool sPriv_ExitHandlerRegistered = false;
// Set while the quit procedures run, so a procedure that reaches PlatformClose or
// _SystemCallQuitProcs again returns at once instead of recursing.
bool sPriv_CallingQuitProcs = false;
// Used as a stack: entries [0, sPriv_NumQuitProcs) are live, and the last one added is called
// first.
ST_QuitProc sPriv_QuitProcs[kPriv_MaxQuitProcs];
int sPriv_NumQuitProcs = 0;
Priv_MasterBlock* sPriv_MasterBlocks = nullptr;

// Registered with atexit, so quit procedures still run when the process ends without
// PlatformClose.
void Priv_AtExit() { _SystemCallQuitProcs(); }

// Walks every entry of every block before each new allocation. It fails if any guard word was
// overwritten, or if an entry marked in use has lost its data pointer.
int16_t Priv_IndirectValidate()
{
    for (Priv_MasterBlock* block = sPriv_MasterBlocks; block != nullptr; block = block->next) {
        for (int i = 0; i < block->numEntries; ++i) {
            const ST_MasterEntry& entry = block->entries[i];
            if (entry.guard != kPriv_MasterGuard || (entry.inUse && entry.data == nullptr))
                return kST_Err_SystemCall;
        }
    }
    return kST_Err_None;
}

// A handle is usable only when it is non-null, its guard is intact, it is marked in use and it has
// data. Freed handles fail here, because deallocation clears inUse and data.
bool Priv_IsLiveHandle(ST_Handle inHandle)
{
    return inHandle != nullptr && inHandle->guard == kPriv_MasterGuard && inHandle->inUse && inHandle->data != nullptr;
}

// Reuses the first unused entry in any block. Only when all are taken does it add a new block of
// 256 fresh entries and hand out its first one. Blocks are never freed, so an entry's address
// stays valid after its handle is freed.
ST_MasterEntry* Priv_FindFreeEntry()
{
    for (Priv_MasterBlock* block = sPriv_MasterBlocks; block != nullptr; block = block->next) {
        for (int i = 0; i < block->numEntries; ++i) {
            if (!block->entries[i].inUse)
                return &block->entries[i];
        }
    }
    // The nothrow form lets an out-of-memory case reach the caller as a null handle instead of an
    // exception.
    Priv_MasterBlock* block = new (std::nothrow) Priv_MasterBlock;
    if (block == nullptr)
        return nullptr;
    block->numEntries = kPriv_EntriesPerBlock;
    for (ST_MasterEntry& entry : block->entries)
        entry = ST_MasterEntry{nullptr, kPriv_MasterGuard, 0, false, false, block};
    block->next = sPriv_MasterBlocks;
    sPriv_MasterBlocks = block;
    return &block->entries[0];
}
}  // namespace

int16_t PlatformOpen()
{
    if (sPriv_PlatformOpen)
        return kST_Err_None;
    // atexit is called at most once per process, even across repeated close and open, so
    // Priv_AtExit is never registered twice.
    if (!sPriv_ExitHandlerRegistered) {
        if (std::atexit(Priv_AtExit) != 0)
            return kST_Err_Memory;
        sPriv_ExitHandlerRegistered = true;
    }
    sPriv_PlatformOpen = true;
    return kST_Err_None;
}

void PlatformClose()
{
    // Running the procedures empties the table, so whatever was added before close does not run
    // again at exit.
    _SystemCallQuitProcs();
    sPriv_PlatformOpen = false;
}

bool PlatformIsOpen() { return sPriv_PlatformOpen; }

// Adding a procedure that is already present succeeds without a second entry. Example: adding A,
// then B, then A again leaves [A, B], and at exit B runs before A.
int16_t SystemSetQuitProc(ST_QuitProc inProc)
{
    for (int i = 0; i < sPriv_NumQuitProcs; ++i) {
        if (sPriv_QuitProcs[i] == inProc)
            return kST_Err_None;
    }
    // At most 50 procedures fit. The 51st distinct one is refused with kST_Err_QuitTableFull.
    if (sPriv_NumQuitProcs >= kPriv_MaxQuitProcs)
        return kST_Err_QuitTableFull;
    sPriv_QuitProcs[sPriv_NumQuitProcs++] = inProc;
    return kST_Err_None;
}

void _SystemCallQuitProcs()
{
    if (sPriv_CallingQuitProcs)
        return;
    sPriv_CallingQuitProcs = true;
    // The count is decremented before each call, so a procedure that adds another one while
    // running has it popped and run in this same loop.
    while (sPriv_NumQuitProcs > 0) {
        ST_QuitProc proc = sPriv_QuitProcs[--sPriv_NumQuitProcs];
        // A null entry can be stored by SystemSetQuitProc, and is skipped here.
        if (proc != nullptr)
            proc();
    }
    sPriv_CallingQuitProcs = false;
}

void* MemoryAllocate(uint32_t inSize)
{
    // The size sits in the first 4 bytes of a 16-byte header. Example: a request for 100 bytes
    // mallocs 116, stores 100, and returns the address 16 bytes in, where MemoryGetSize later
    // reads 100 back.
    void* raw = std::malloc(kPriv_BlockHeader + inSize);
    if (raw == nullptr)
        return nullptr;
    std::memcpy(raw, &inSize, sizeof(inSize));
    return static_cast<uint8_t*>(raw) + kPriv_BlockHeader;
}

void MemoryDeallocate(void* inBlock)
{
    // Only pointers returned by MemoryAllocate may come here, since the header is stepped back
    // over before freeing.
    if (inBlock != nullptr)
        std::free(static_cast<uint8_t*>(inBlock) - kPriv_BlockHeader);
}

uint32_t MemoryGetSize(const void* inBlock)
{
    if (inBlock == nullptr)
        return 0;
    uint32_t size;
    std::memcpy(&size, static_cast<const uint8_t*>(inBlock) - kPriv_BlockHeader, sizeof(size));
    return size;
}

ST_Handle IndirectAllocate(uint32_t inSize)
{
    // Any damaged master entry anywhere makes every new allocation fail, not only allocations in
    // the damaged block.
    if (Priv_IndirectValidate() != kST_Err_None)
        return nullptr;
    ST_MasterEntry* entry = Priv_FindFreeEntry();
    if (entry == nullptr)
        return nullptr;
    // A zero-byte request still gets one real byte, so data is non-null and the handle passes the
    // live test, while its recorded size stays 0.
    uint8_t* data = static_cast<uint8_t*>(std::malloc(inSize > 0 ? inSize : 1));
    // On failure the entry stays unused and can be handed out again. A block added for it is kept.
    if (data == nullptr)
        return nullptr;
    entry->data = data;
    entry->size = inSize;
    entry->locked = false;
    entry->inUse = true;
    return entry;
}

int16_t IndirectDeallocate(ST_Handle inHandle)
{
    if (!Priv_IsLiveHandle(inHandle))
        return kST_Err_SystemCall;
    // After this the entry's data, size and flags are reset, so stale copies of the handle fail
    // the live test until the entry is reused.
    std::free(inHandle->data);
    inHandle->data = nullptr;
    inHandle->size = 0;
    inHandle->locked = false;
    inHandle->inUse = false;
    return kST_Err_None;
}

uint32_t IndirectGetSize(ST_Handle inHandle) { return Priv_IsLiveHandle(inHandle) ? inHandle->size : 0; }

uint8_t* IndirectGetData(ST_Handle inHandle) { return Priv_IsLiveHandle(inHandle) ? inHandle->data : nullptr; }

// Answers false both for an invalid handle and for one that was unlocked before, so the result
// alone cannot tell the two apart.
bool IndirectSetLock(ST_Handle inHandle, bool inLock)
{
    if (!Priv_IsLiveHandle(inHandle))
        return false;
    const bool previous = inHandle->locked;
    inHandle->locked = inLock;
    return previous;
}

int16_t CriticalCreate(ST_Critical* inOutRecord)
{
    if (inOutRecord == nullptr)
        return kST_Err_SystemCall;
    // A recursive mutex lets the thread that holds the section enter it again. Each enter needs a
    // matching leave on that same thread.
    std::recursive_mutex* section = new (std::nothrow) std::recursive_mutex;
    if (section == nullptr)
        return kST_Err_Memory;
    inOutRecord->word = kPriv_CriticalWord;
    inOutRecord->section = section;
    inOutRecord->initialised = true;
    return kST_Err_None;
}

void CriticalDispose(ST_Critical* inOutRecord)
{
    if (inOutRecord == nullptr || inOutRecord->word != kPriv_CriticalWord)
        return;
    // Resetting the record to its defaults clears the word, so later enter, leave or dispose calls
    // on it do nothing.
    delete static_cast<std::recursive_mutex*>(inOutRecord->section);
    *inOutRecord = ST_Critical();
}

void CriticalEnter(ST_Critical* inRecord)
{
    // An uncreated or disposed record is ignored rather than locked.
    if (inRecord != nullptr && inRecord->word == kPriv_CriticalWord && inRecord->initialised)
        static_cast<std::recursive_mutex*>(inRecord->section)->lock();
}

void CriticalLeave(ST_Critical* inRecord)
{
    if (inRecord != nullptr && inRecord->word == kPriv_CriticalWord && inRecord->initialised)
        static_cast<std::recursive_mutex*>(inRecord->section)->unlock();
}

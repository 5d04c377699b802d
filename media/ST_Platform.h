// The base services under the sound library: start and exit with quit procedures, heap blocks,
// movable memory handles and critical sections; and the error codes of the whole library.
#pragma once
#include <cstdint>

// Errors are negative 16-bit codes; 0 is success.
enum : int16_t {
    kST_Err_None = 0,
    kST_Err_SystemCall = -7000,      // a system call failed, or a master block failed validation
    kST_Err_QuitTableFull = -7001,
    kST_Err_HandleLocked = -7002,
    kST_Err_CannotPlay = -7003,      // not a form the mixer plays (compression, channels, bits)
    kST_Err_Memory = -7004,          // out of memory or of system objects
    kST_Err_UnknownThread = -7005,
    kST_Err_Device = -7400,          // the sound device failed, or has no usable rate
    kST_Err_NoDevice = -7401,
    kST_Err_Volume = -7403,
    kST_Err_NotSoundImage = -7404,   // neither an AIFF/AIFC nor a WAVE image, or cut off
    kST_Err_DamagedImage = -7405,    // a required chunk missing, too small or cut off
};

typedef void (*ST_QuitProc)();

int16_t PlatformOpen();
// Runs the quit procedures and clears the open flag.
void PlatformClose();
bool PlatformIsOpen();
// Adds a procedure that runs at process exit (last added first); one already in the table is
// not added twice.
int16_t SystemSetQuitProc(ST_QuitProc inProc);
void _SystemCallQuitProcs();

// Heap blocks, not cleared.
void* MemoryAllocate(uint32_t inSize);
void MemoryDeallocate(void* inBlock);
uint32_t MemoryGetSize(const void* inBlock);

// Movable memory: a handle points to a master entry that holds the data's address and size.
struct ST_MasterEntry;
typedef ST_MasterEntry* ST_Handle;
// A new handle of at least one byte, or NULL.
ST_Handle IndirectAllocate(uint32_t inSize);
int16_t IndirectDeallocate(ST_Handle inHandle);
uint32_t IndirectGetSize(ST_Handle inHandle);
// The handle's data (NULL for an invalid handle).
uint8_t* IndirectGetData(ST_Handle inHandle);
// Sets the lock and answers the previous lock.
bool IndirectSetLock(ST_Handle inHandle, bool inLock);

// Critical sections, recursive like the system's.
struct ST_Critical {
    uint32_t word = 0;            // 0xDEAD1CE5 while created
    void* section = nullptr;
    bool initialised = false;
};
int16_t CriticalCreate(ST_Critical* inOutRecord);
void CriticalDispose(ST_Critical* inOutRecord);
void CriticalEnter(ST_Critical* inRecord);
void CriticalLeave(ST_Critical* inRecord);

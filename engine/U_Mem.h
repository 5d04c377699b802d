// The memory interface for bulk data blocks: each block keeps its size in front of it,
// allocations and frees are counted, and a leak is reported at shut-down.
#pragma once
#include <cstddef>
#include <cstdint>

typedef void** U_Mem_Handle;

void U_Mem_Init();
void U_Mem_ShutDown();

// A block of inSize bytes (zero-filled when inClear), or NULL (logged).
void* U_Mem_Ptr_New(int32_t inSize, bool inClear);
void U_Mem_Ptr_Dispose(void* inBlock);
int32_t U_Mem_Ptr_GetSize(const void* inBlock);

U_Mem_Handle U_Mem_Handle_New(int32_t inSize, bool inLock, bool inClear);
void U_Mem_Handle_Dispose(U_Mem_Handle inHandle);
int32_t U_Mem_Handle_GetSize(U_Mem_Handle inHandle);
void U_Mem_Handle_Lock(U_Mem_Handle inHandle);

void U_Mem_Copy(void* outDestination, const void* inSource, size_t inNumBytes);
void U_Mem_Clear(void* outDestination, size_t inNumBytes);
void U_Mem_Set(void* outDestination, uint8_t inValue, size_t inNumBytes);

int32_t U_Mem_GetFreeMem();
void U_Mem_LogAvailable(const char* inLabel);

struct U_Mem_Counters {
    int32_t bytesAllocated;
    int32_t pointersAllocated;
    int32_t bytesDeallocated;
    int32_t pointersDeallocated;
};
U_Mem_Counters U_Mem_GetCounters();

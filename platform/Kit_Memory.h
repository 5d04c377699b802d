// The kit's memory: blocks counted against a memory limit, and relocatable handles.
#pragma once
#include <cstddef>

void Kit_SetMaxMemSize(size_t inBytes);
// A block of the size asked (zero-filled by the Clear form), or NULL when it cannot be had
// or would take the blocks outstanding past the limit. Blocks are 16-byte aligned.
void* Kit_AllocPointer(size_t inSize);
void* Kit_AllocPointerClear(size_t inSize);
void Kit_DeallocPointer(void* inBlock);

// Handles: a pointer to the block's address, which stays valid while the handle lives.
typedef void** Kit_Handle;
Kit_Handle Kit_AllocHandle(size_t inSize, bool inClear);
void Kit_DeallocHandle(Kit_Handle inHandle);
size_t Kit_GetHandleSize(Kit_Handle inHandle);

// The kit's clock: a millisecond counter and a sleep, from the system's monotonic clock or
// from a virtual clock that tests drive so that the program's own waits cost no real time.
#pragma once
#include <cstdint>

// Milliseconds since an arbitrary start, wrapping at 2^32.
uint32_t Kit_Clock_Milliseconds();
// Gives the processor away for about ms milliseconds (advances a virtual clock by ms).
void Kit_Clock_Sleep(uint32_t ms);

// Switches to a virtual clock that starts at startMs and advances by stepPerRead
// milliseconds on every read (0 keeps it still until the test sets or advances it).
void Kit_Clock_UseVirtual(uint32_t startMs, uint32_t stepPerRead);
void Kit_Clock_UseReal();
bool Kit_Clock_IsVirtual();
void Kit_Clock_Set(uint32_t ms);
void Kit_Clock_Advance(uint32_t ms);

// The kit's virtual clock: a millisecond counter that moves only when read (by its step),
// slept on, set or advanced, so that tests run the program's waits at no real cost.
#include "Kit_Clock.h"

#include "Kit_Headless.h"

#include <atomic>

namespace {
std::atomic<bool> sPriv_Virtual{false};
std::atomic<uint32_t> sPriv_VirtualNow{0};
std::atomic<uint32_t> sPriv_VirtualStep{0};
}  // namespace

uint32_t Kit_Priv_VirtualClock_Read() { return sPriv_VirtualNow.fetch_add(sPriv_VirtualStep.load()); }

void Kit_Clock_UseVirtual(uint32_t startMs, uint32_t stepPerRead)
{
    sPriv_VirtualNow.store(startMs);
    sPriv_VirtualStep.store(stepPerRead);
    sPriv_Virtual.store(true);
}

void Kit_Clock_UseReal() { sPriv_Virtual.store(false); }
bool Kit_Clock_IsVirtual() { return sPriv_Virtual.load(); }
void Kit_Clock_Set(uint32_t ms) { sPriv_VirtualNow.store(ms); }
void Kit_Clock_Advance(uint32_t ms) { sPriv_VirtualNow.fetch_add(ms); }

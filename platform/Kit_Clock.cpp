// The kit's clock: SDL's millisecond counter or a virtual one.
#include "Kit_Clock.h"


#include <atomic>
#include <chrono>
#include <thread>

namespace {
std::atomic<bool> sPriv_Virtual{false};
std::atomic<uint32_t> sPriv_VirtualNow{0};
std::atomic<uint32_t> sPriv_VirtualStep{0};

uint32_t Priv_RealMilliseconds()
{
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}
}  // namespace

uint32_t Kit_Clock_Milliseconds()
{
    if (sPriv_Virtual.load())
        return sPriv_VirtualNow.fetch_add(sPriv_VirtualStep.load());
    return Priv_RealMilliseconds();
}

void Kit_Clock_Sleep(uint32_t ms)
{
    if (sPriv_Virtual.load()) {
        sPriv_VirtualNow.fetch_add(ms);
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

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

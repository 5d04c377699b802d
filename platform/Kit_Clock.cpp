// The kit's clock: the system's monotonic clock (std::chrono::steady_clock, counted from the
// first reading) and a real sleep; or, once chosen, the virtual clock of Kit_Clock_Headless.cpp.
#include "Kit_Clock.h"

#include "Kit_Headless.h"

#include <chrono>
#include <thread>

namespace {
uint32_t Priv_SystemMilliseconds()
{
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}
}  // namespace

uint32_t Kit_Clock_Milliseconds()
{
    if (Kit_Clock_IsVirtual())
        return Kit_Priv_VirtualClock_Read();
    return Priv_SystemMilliseconds();
}

void Kit_Clock_Sleep(uint32_t ms)
{
    if (Kit_Clock_IsVirtual()) {
        Kit_Clock_Advance(ms);
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

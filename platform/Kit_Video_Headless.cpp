// The kit's memory presenter: the window of a headless kit, which exists only as a flag, and
// the copy of each page presented (by either window) that tests read back: the whole page
// headless, the part the window is sent with an SDL window.
#include "Kit_Video.h"

#include "Kit_Headless.h"

#include <cstring>
#include <vector>

namespace {
bool sPriv_Window = false;
std::vector<uint16_t> sPriv_LastPresented(kKit_PageWidth * kKit_PageHeight, 0);
}  // namespace

void Kit_Priv_MemoryVideo_OpenWindow() { sPriv_Window = true; }
void Kit_Priv_MemoryVideo_CloseWindow() { sPriv_Window = false; }
bool Kit_Priv_MemoryVideo_HasWindow() { return sPriv_Window; }

void Kit_Priv_MemoryVideo_Present(const uint16_t* inPage, const Kit_Video_Rect& inChanged)
{
    if (inChanged.right <= inChanged.left || inChanged.bottom <= inChanged.top)
        return;
    const size_t width = size_t(inChanged.right - inChanged.left);
    for (int y = inChanged.top; y < inChanged.bottom; ++y) {
        const size_t at = size_t(y) * kKit_PageWidth + size_t(inChanged.left);
        std::memcpy(sPriv_LastPresented.data() + at, inPage + at, width * 2);
    }
}

const uint16_t* Kit_Video_LastPresented() { return sPriv_LastPresented.data(); }

// The kit's memory presenter: the window of a headless kit, which exists only as a flag, and,
// while tests ask for it, the copy of each page presented (by either window) that they read
// back. Only the part of the page written since the last present is copied: the rest is
// still what the copy holds.
#include "Kit_Video.h"

#include "Kit_Headless.h"

#include <cstring>
#include <vector>

namespace {
bool sPriv_Window = false;
bool sPriv_Keep = false;
std::vector<uint16_t> sPriv_LastPresented(kKit_PageWidth * kKit_PageHeight, 0);
}  // namespace

void Kit_Priv_MemoryVideo_OpenWindow() { sPriv_Window = true; }
void Kit_Priv_MemoryVideo_CloseWindow() { sPriv_Window = false; }
bool Kit_Priv_MemoryVideo_HasWindow() { return sPriv_Window; }

void Kit_Priv_MemoryVideo_Keep(bool inKeep) { sPriv_Keep = inKeep; }

void Kit_Priv_MemoryVideo_Present(const uint16_t* inPage, const Kit_Video_Rect& inChanged)
{
    if (!sPriv_Keep || inChanged.right <= inChanged.left || inChanged.bottom <= inChanged.top)
        return;
    const size_t width = size_t(inChanged.right - inChanged.left);
    for (int y = inChanged.top; y < inChanged.bottom; ++y) {
        const size_t at = size_t(y) * kKit_PageWidth + size_t(inChanged.left);
        std::memcpy(sPriv_LastPresented.data() + at, inPage + at, width * 2);
    }
}

const uint16_t* Kit_Video_LastPresented() { return sPriv_LastPresented.data(); }

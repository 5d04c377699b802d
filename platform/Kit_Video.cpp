// The kit's window and video page on SDL2: the RGB 5-5-5 page, converted where it changed into
// a streaming texture of the renderer's own format, scaled with nearest-neighbour into the
// window, letterboxed to keep 4:3. Headless, the memory presenter
// of Kit_Video_Headless.cpp stands in for the window.
#include "Kit_Video.h"

#include "Kit_Headless.h"
#include "Kit_System.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <vector>

namespace {
SDL_Window* sPriv_Window = nullptr;
SDL_Renderer* sPriv_Renderer = nullptr;
SDL_Texture* sPriv_Texture = nullptr;
bool sPriv_FullScreen = false;
std::vector<uint16_t> sPriv_Page(kKit_PageWidth * kKit_PageHeight, 0);

// The texture holds the page in the renderer's own 32-bit format, so that presenting needs no
// conversion by SDL: each RGB 5-5-5 value maps through this table, built for that format.
// Without such a format the texture holds RGB 5-5-5 and SDL converts.
std::vector<uint32_t> sPriv_ToNative;

// The part of the page written since the last present (empty when right <= left).
Kit_Video_Rect sPriv_Changed{0, 0, kKit_PageWidth, kKit_PageHeight};

void Priv_MarkChanged(const Kit_Video_Rect& inRect)
{
    const Kit_Video_Rect clipped{std::max(inRect.left, 0), std::max(inRect.top, 0),
                                 std::min(inRect.right, kKit_PageWidth), std::min(inRect.bottom, kKit_PageHeight)};
    if (clipped.right <= clipped.left || clipped.bottom <= clipped.top)
        return;
    if (sPriv_Changed.right <= sPriv_Changed.left || sPriv_Changed.bottom <= sPriv_Changed.top) {
        sPriv_Changed = clipped;
        return;
    }
    sPriv_Changed = {std::min(sPriv_Changed.left, clipped.left), std::min(sPriv_Changed.top, clipped.top),
                     std::max(sPriv_Changed.right, clipped.right), std::max(sPriv_Changed.bottom, clipped.bottom)};
}

// A 32-bit format the renderer takes for streaming textures, preferring the window's own.
uint32_t Priv_NativeFormat()
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sPriv_Renderer, &info) != 0)
        return SDL_PIXELFORMAT_UNKNOWN;
    const uint32_t windowFormat = SDL_GetWindowPixelFormat(sPriv_Window);
    uint32_t chosen = SDL_PIXELFORMAT_UNKNOWN;
    for (uint32_t i = 0; i < info.num_texture_formats; ++i) {
        const uint32_t format = info.texture_formats[i];
        if (SDL_ISPIXELFORMAT_FOURCC(format) || SDL_BYTESPERPIXEL(format) != 4)
            continue;
        if (format == windowFormat)
            return format;
        if (chosen == SDL_PIXELFORMAT_UNKNOWN)
            chosen = format;
    }
    return chosen;
}

// Each 5-bit channel widened to 8 bits as SDL widens it, so the picture is the one SDL showed.
bool Priv_BuildTable(uint32_t inFormat)
{
    SDL_PixelFormat* format = SDL_AllocFormat(inFormat);
    if (format == nullptr)
        return false;
    sPriv_ToNative.resize(0x8000);
    for (uint32_t pixel = 0; pixel < 0x8000; ++pixel) {
        const auto widen = [](uint32_t inFive) { return static_cast<Uint8>(inFive * 255 / 31); };
        sPriv_ToNative[pixel] =
            SDL_MapRGB(format, widen((pixel >> 10) & 31), widen((pixel >> 5) & 31), widen(pixel & 31));
    }
    SDL_FreeFormat(format);
    return true;
}

bool Priv_CreateTexture()
{
    const uint32_t native = Priv_NativeFormat();
    if (native != SDL_PIXELFORMAT_UNKNOWN && Priv_BuildTable(native)) {
        sPriv_Texture =
            SDL_CreateTexture(sPriv_Renderer, native, SDL_TEXTUREACCESS_STREAMING, kKit_PageWidth, kKit_PageHeight);
        if (sPriv_Texture != nullptr)
            return true;
    }
    sPriv_ToNative.clear();
    sPriv_Texture = SDL_CreateTexture(sPriv_Renderer, SDL_PIXELFORMAT_RGB555, SDL_TEXTUREACCESS_STREAMING,
                                      kKit_PageWidth, kKit_PageHeight);
    return sPriv_Texture != nullptr;
}

// Brings the changed part of the page into the texture: converted through the table straight
// into the locked texture rows, or handed to SDL as RGB 5-5-5.
void Priv_UploadChanged()
{
    const Kit_Video_Rect changed = sPriv_Changed;
    sPriv_Changed = {0, 0, 0, 0};
    if (changed.right <= changed.left || changed.bottom <= changed.top)
        return;
    const SDL_Rect rect{changed.left, changed.top, changed.right - changed.left, changed.bottom - changed.top};
    const uint16_t* source = sPriv_Page.data() + changed.top * kKit_PageWidth + changed.left;
    if (sPriv_ToNative.empty()) {
        SDL_UpdateTexture(sPriv_Texture, &rect, source, kKit_PageWidth * 2);
        return;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(sPriv_Texture, &rect, &pixels, &pitch) != 0)
        return;
    // Every pixel of the locked rectangle is written: locked texture memory starts undefined.
    const uint32_t* table = sPriv_ToNative.data();
    for (int row = 0; row < rect.h; ++row) {
        const uint16_t* from = source + row * kKit_PageWidth;
        uint32_t* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + row * pitch);
        for (int column = 0; column < rect.w; ++column)
            to[column] = table[from[column] & 0x7FFF];
    }
    SDL_UnlockTexture(sPriv_Texture);
}

// The size the window really has on an X server, which can differ from what SDL reports: a
// full-screen request that no window manager carries out leaves the window as it was while
// SDL takes the screen's size. Xlib is SDL's own and already loaded; it is looked up rather
// than linked. False when the size cannot be asked (not X, or no Xlib).
bool Priv_RealWindowSize(int& outW, int& outH)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (sPriv_Window == nullptr || !SDL_GetWindowWMInfo(sPriv_Window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    typedef int (*GetGeometryFn)(Display*, ::Window, ::Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
    static GetGeometryFn getGeometry = nullptr;
    if (getGeometry == nullptr) {
        void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (xlib == nullptr)
            xlib = dlopen("libX11.so.6", RTLD_LAZY);
        if (xlib != nullptr)
            getGeometry = reinterpret_cast<GetGeometryFn>(dlsym(xlib, "XGetGeometry"));
    }
    if (getGeometry == nullptr)
        return false;
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    if (getGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth) == 0)
        return false;
    outW = static_cast<int>(w);
    outH = static_cast<int>(h);
    return true;
}

// Waits a little for the window to take the size SDL reports; false when it never does.
bool Priv_WindowTookReportedSize()
{
    for (int attempt = 0; attempt < 25; ++attempt) {
        SDL_PumpEvents();
        int reportedW = 0, reportedH = 0, realW = 0, realH = 0;
        SDL_GetWindowSize(sPriv_Window, &reportedW, &reportedH);
        if (!Priv_RealWindowSize(realW, realH) || (realW == reportedW && realH == reportedH))
            return true;
        SDL_Delay(10);
    }
    return false;
}

void Priv_LeaveFullScreen()
{
    SDL_SetWindowFullscreen(sPriv_Window, 0);
    SDL_SetWindowSize(sPriv_Window, kKit_PageWidth, kKit_PageHeight);
    sPriv_FullScreen = false;
}

void Priv_Present()
{
    if (sPriv_Renderer == nullptr || sPriv_Texture == nullptr)
        return;
    Priv_UploadChanged();
    int outputW = kKit_PageWidth, outputH = kKit_PageHeight;
    const bool sized = SDL_GetRendererOutputSize(sPriv_Renderer, &outputW, &outputH) == 0;
    const Kit_Video_Rect view = Kit_Video_PageView(outputW, outputH);
    const SDL_Rect dest{view.left, view.top, view.right - view.left, view.bottom - view.top};
    // The black bars beside a picture that does not fill the window; a picture that does
    // covers every pixel, so nothing needs clearing.
    if (!sized || dest.x != 0 || dest.y != 0 || dest.w != outputW || dest.h != outputH) {
        SDL_SetRenderDrawColor(sPriv_Renderer, 0, 0, 0, 255);
        SDL_RenderClear(sPriv_Renderer);
    }
    SDL_RenderCopy(sPriv_Renderer, sPriv_Texture, nullptr, &dest);
    SDL_RenderPresent(sPriv_Renderer);
}
}  // namespace

SDL_Window* Kit_Priv_MainWindow() { return sPriv_Window; }

bool Kit_Video_CreateWindow(const char* title)
{
    if (Kit_IsHeadless()) {
        Kit_Priv_MemoryVideo_OpenWindow();
        return true;
    }
    if (sPriv_Window != nullptr)
        return true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    sPriv_Window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kKit_PageWidth,
                                    kKit_PageHeight, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (sPriv_Window == nullptr)
        return false;
    sPriv_Renderer = SDL_CreateRenderer(sPriv_Window, -1, 0);
    if (sPriv_Renderer == nullptr)
        sPriv_Renderer = SDL_CreateRenderer(sPriv_Window, -1, SDL_RENDERER_SOFTWARE);
    if (sPriv_Renderer == nullptr || !Priv_CreateTexture()) {
        Kit_Video_DestroyWindow();
        return false;
    }
    std::fill(sPriv_Page.begin(), sPriv_Page.end(), 0);
    Priv_MarkChanged({0, 0, kKit_PageWidth, kKit_PageHeight});
    Priv_Present();
    SDL_RaiseWindow(sPriv_Window);
    return true;
}

void Kit_Video_DestroyWindow()
{
    if (sPriv_Texture != nullptr)
        SDL_DestroyTexture(sPriv_Texture);
    if (sPriv_Renderer != nullptr)
        SDL_DestroyRenderer(sPriv_Renderer);
    if (sPriv_Window != nullptr)
        SDL_DestroyWindow(sPriv_Window);
    sPriv_Texture = nullptr;
    sPriv_Renderer = nullptr;
    sPriv_ToNative.clear();
    sPriv_Window = nullptr;
    Kit_Priv_MemoryVideo_CloseWindow();
    sPriv_FullScreen = false;
}

bool Kit_Video_HasWindow() { return sPriv_Window != nullptr || Kit_Priv_MemoryVideo_HasWindow(); }

bool Kit_Video_SetDisplayToSize(int width, int height, bool fullScreen)
{
    if (width != kKit_PageWidth || height != kKit_PageHeight)
        return false;
    if (sPriv_Window == nullptr) {
        const bool memoryWindow = Kit_Priv_MemoryVideo_HasWindow();
        sPriv_FullScreen = fullScreen && memoryWindow;
        return memoryWindow;
    }
    if (!fullScreen) {
        Priv_LeaveFullScreen();
        return true;
    }
    if (SDL_SetWindowFullscreen(sPriv_Window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0 || !Priv_WindowTookReportedSize()) {
        // Full screen was refused or never carried out: back to the window, whose size
        // is then the one the picture is drawn for.
        Priv_LeaveFullScreen();
        return false;
    }
    sPriv_FullScreen = true;
    return true;
}

bool Kit_Video_IsFullScreen() { return sPriv_FullScreen; }

uint16_t* Kit_Video_LockVideoPage(int& outRowBytes)
{
    return Kit_Video_LockVideoPage(outRowBytes, {0, 0, kKit_PageWidth, kKit_PageHeight});
}

uint16_t* Kit_Video_LockVideoPage(int& outRowBytes, const Kit_Video_Rect& inChanged)
{
    Priv_MarkChanged(inChanged);
    outRowBytes = kKit_PageWidth * 2;
    return sPriv_Page.data();
}

void Kit_Video_UpdateAndPageFlip()
{
    Kit_Priv_MemoryVideo_Present(sPriv_Page.data());
    Priv_Present();
}

void Kit_Video_ReleaseVideo()
{
    if (sPriv_Window != nullptr && sPriv_FullScreen)
        Priv_LeaveFullScreen();
    sPriv_FullScreen = false;
}

Kit_Video_Rect Kit_Video_PageView(int outputW, int outputH)
{
    const int64_t w = std::max(outputW, 1), h = std::max(outputH, 1);
    int64_t viewW = w, viewH = w * 3 / 4;
    if (viewH > h) {
        viewH = h;
        viewW = h * 4 / 3;
    }
    viewW = std::max<int64_t>(viewW, 1);
    viewH = std::max<int64_t>(viewH, 1);
    const int left = static_cast<int>((w - viewW) / 2), top = static_cast<int>((h - viewH) / 2);
    return {left, top, left + static_cast<int>(viewW), top + static_cast<int>(viewH)};
}

bool Kit_Video_MapToPage(int windowW, int windowH, int outputW, int outputH, int windowX, int windowY, int& outX,
                         int& outY)
{
    if (windowW < 1 || windowH < 1 || windowX < 0 || windowY < 0 || windowX >= windowW || windowY >= windowH)
        return false;
    // Window points to renderer pixels, then into the page's rectangle.
    const int64_t px = int64_t(windowX) * std::max(outputW, 1) / windowW;
    const int64_t py = int64_t(windowY) * std::max(outputH, 1) / windowH;
    const Kit_Video_Rect view = Kit_Video_PageView(outputW, outputH);
    if (px < view.left || px >= view.right || py < view.top || py >= view.bottom)
        return false;
    outX = static_cast<int>((px - view.left) * kKit_PageWidth / (view.right - view.left));
    outY = static_cast<int>((py - view.top) * kKit_PageHeight / (view.bottom - view.top));
    return true;
}

bool Kit_Video_WindowToPage(int windowX, int windowY, int& outX, int& outY)
{
    if (sPriv_Window == nullptr) {
        outX = windowX;
        outY = windowY;
        return true;
    }
    int winW = 1, winH = 1, outW = 1, outH = 1;
    SDL_GetWindowSize(sPriv_Window, &winW, &winH);
    if (sPriv_Renderer == nullptr || SDL_GetRendererOutputSize(sPriv_Renderer, &outW, &outH) != 0) {
        outW = winW;
        outH = winH;
    }
    return Kit_Video_MapToPage(winW, winH, outW, outH, windowX, windowY, outX, outY);
}

void Kit_Video_PresentAgain()
{
    // The texture may have been lost with the window's surface: bring the whole page.
    Priv_MarkChanged({0, 0, kKit_PageWidth, kKit_PageHeight});
    Priv_Present();
}

bool Kit_Video_ReadBackWindow(std::vector<uint16_t>& outPage)
{
    if (sPriv_Renderer == nullptr)
        return false;
    std::vector<uint32_t> pixels(kKit_PageWidth * kKit_PageHeight);
    const SDL_Rect page{0, 0, kKit_PageWidth, kKit_PageHeight};
    if (SDL_RenderReadPixels(sPriv_Renderer, &page, SDL_PIXELFORMAT_RGB888, pixels.data(), kKit_PageWidth * 4) != 0)
        return false;
    // A widened channel keeps its 5 bits at the top.
    outPage.resize(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i)
        outPage[i] = static_cast<uint16_t>(((pixels[i] >> 9) & 0x7C00) | ((pixels[i] >> 6) & 0x03E0) |
                                           ((pixels[i] >> 3) & 0x001F));
    return true;
}

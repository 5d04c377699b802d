// The kit's window and video page on SDL2: a streaming RGB 5-5-5 texture scaled with
// nearest-neighbour into the window, letterboxed to keep 4:3. Headless, the memory presenter
// of Kit_Video_Headless.cpp stands in for the window.
#include "Kit_Video.h"

#include "Kit_Headless.h"
#include "Kit_System.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace {
SDL_Window* sPriv_Window = nullptr;
SDL_Renderer* sPriv_Renderer = nullptr;
SDL_Texture* sPriv_Texture = nullptr;
bool sPriv_FullScreen = false;
std::vector<uint16_t> sPriv_Page(kKit_PageWidth * kKit_PageHeight, 0);

void Priv_Viewport(int& outX, int& outY, int& outW, int& outH)
{
    int w = kKit_PageWidth, h = kKit_PageHeight;
    if (sPriv_Renderer != nullptr)
        SDL_GetRendererOutputSize(sPriv_Renderer, &w, &h);
    else if (sPriv_Window != nullptr)
        SDL_GetWindowSize(sPriv_Window, &w, &h);
    // The largest 4:3 rectangle centred in the window.
    int viewW = w, viewH = w * 3 / 4;
    if (viewH > h) {
        viewH = h;
        viewW = h * 4 / 3;
    }
    outX = (w - viewW) / 2;
    outY = (h - viewH) / 2;
    outW = std::max(viewW, 1);
    outH = std::max(viewH, 1);
}

void Priv_Present()
{
    if (sPriv_Renderer == nullptr || sPriv_Texture == nullptr)
        return;
    SDL_UpdateTexture(sPriv_Texture, nullptr, sPriv_Page.data(), kKit_PageWidth * 2);
    SDL_SetRenderDrawColor(sPriv_Renderer, 0, 0, 0, 255);
    SDL_RenderClear(sPriv_Renderer);
    SDL_Rect dest;
    Priv_Viewport(dest.x, dest.y, dest.w, dest.h);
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
    if (sPriv_Renderer != nullptr)
        sPriv_Texture = SDL_CreateTexture(sPriv_Renderer, SDL_PIXELFORMAT_RGB555, SDL_TEXTUREACCESS_STREAMING,
                                          kKit_PageWidth, kKit_PageHeight);
    if (sPriv_Renderer == nullptr || sPriv_Texture == nullptr) {
        Kit_Video_DestroyWindow();
        return false;
    }
    std::fill(sPriv_Page.begin(), sPriv_Page.end(), 0);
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
    if (SDL_SetWindowFullscreen(sPriv_Window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return false;
    if (!fullScreen)
        SDL_SetWindowSize(sPriv_Window, width, height);
    sPriv_FullScreen = fullScreen;
    return true;
}

bool Kit_Video_IsFullScreen() { return sPriv_FullScreen; }

uint16_t* Kit_Video_LockVideoPage(int& outRowBytes)
{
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
        SDL_SetWindowFullscreen(sPriv_Window, 0);
    sPriv_FullScreen = false;
}

void Kit_Video_WindowToPage(int windowX, int windowY, int& outX, int& outY)
{
    if (sPriv_Window == nullptr) {
        outX = windowX;
        outY = windowY;
        return;
    }
    int x, y, w, h;
    Priv_Viewport(x, y, w, h);
    // Mouse positions arrive in window points; the viewport is in renderer pixels.
    int winW = 1, winH = 1, outW = 1, outH = 1;
    SDL_GetWindowSize(sPriv_Window, &winW, &winH);
    SDL_GetRendererOutputSize(sPriv_Renderer, &outW, &outH);
    long px = static_cast<long>(windowX) * outW / std::max(winW, 1);
    long py = static_cast<long>(windowY) * outH / std::max(winH, 1);
    outX = static_cast<int>(std::clamp((px - x) * kKit_PageWidth / w, 0L, static_cast<long>(kKit_PageWidth - 1)));
    outY = static_cast<int>(std::clamp((py - y) * kKit_PageHeight / h, 0L, static_cast<long>(kKit_PageHeight - 1)));
}

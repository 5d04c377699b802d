// The kit's window and video page on SDL2: the RGB 5-5-5 page, converted where it changed
// straight into the window's own surface (SDL's framebuffer of the window: on X11 a shared
// memory image, no renderer, no texture and no GL) and only those rectangles sent to the
// screen. A window at the page's size takes the page pixel for pixel; a larger or smaller one
// (resized or full screen) takes it scaled with nearest-neighbour into the largest 4:3
// rectangle, with black bars. Headless, the memory presenter of Kit_Video_Headless.cpp stands
// in for the window.
#include "Kit_Video.h"

#include "Kit_Headless.h"
#include "Kit_Input.h"
#include "Kit_System.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
SDL_Window* sPriv_Window = nullptr;
bool sPriv_FullScreen = false;
std::vector<uint16_t> sPriv_Page(kKit_PageWidth * kKit_PageHeight, 0);

// The largest rectangle, in bytes of a 32-bit surface, whose present is streamed.
constexpr int64_t kPriv_StreamBytes = 512 * 1024;

// The part of the page written since the last present (empty when right <= left).
Kit_Video_Rect sPriv_Changed{0, 0, kKit_PageWidth, kKit_PageHeight};

// Each 5-bit channel widened to 8 bits as v * 255 / 31 (rounded down), the widening the
// picture has always had: a multiply and a shift that the compiler can run on whole vectors
// (the product stays within 16 bits).
constexpr uint32_t Priv_Widen(uint32_t inFive) { return (inFive * 2106u) >> 8; }
constexpr bool Priv_WidenIsExact()
{
    for (uint32_t five = 0; five < 32; ++five)
        if (Priv_Widen(five) != five * 255 / 31)
            return false;
    return true;
}
static_assert(Priv_WidenIsExact());

// How page pixels become pixels of the window's surface.
struct Priv_Format {
    uint32_t format = SDL_PIXELFORMAT_UNKNOWN;
    int bytes = 0;
    // The usual surfaces, 32 bits with 8-bit channels from red at bit 16 down to blue at 0
    // (or the other way round) and any alpha in the top byte, are converted by arithmetic on
    // 16-bit halves, eight pixels to a vector step.
    enum class Way { kRedHigh, kBlueHigh, kShifts, kTable } way = Way::kTable;
    uint16_t topAlpha = 0;
    // Other 8-bit channels: the shifts, and the alpha bits set to opaque.
    int redShift = 0, greenShift = 0, blueShift = 0;
    uint32_t alpha = 0;
    // Any other format: each 5-5-5 value through a table built with SDL_MapRGB.
    std::vector<uint32_t> table;
};

// The window's surface as the page was last drawn into it.
struct Priv_Output {
    SDL_Surface* surface = nullptr;
    int width = 0, height = 0;
    Kit_Video_Rect view{0, 0, 0, 0};
    bool oneToOne = false;
    // Nearest-neighbour, the mapping the mouse uses: view column c shows page column
    // c * 640 / view width, and page column x is shown from view column firstColumn[x] up to
    // firstColumn[x + 1] (the same for rows).
    std::vector<int> columnSource, rowSource, firstColumn, firstRow;
    // The window must be drawn whole (new surface, uncovered or resized window).
    bool drawWhole = true;
};
Priv_Format sPriv_Format;
Priv_Output sPriv_Output;
// One page row in the surface's format, for the scaled drawing.
std::vector<uint32_t> sPriv_Row(kKit_PageWidth);
// A window row of a surface narrower than 32 bits, before it is stored.
std::vector<uint32_t> sPriv_Scaled;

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

bool Priv_SetFormat(const SDL_PixelFormat* inFormat)
{
    Priv_Format& format = sPriv_Format;
    format.format = SDL_PIXELFORMAT_UNKNOWN;
    format.bytes = inFormat->BytesPerPixel;
    if (format.bytes < 2 || format.bytes > 4)
        return false;
    format.redShift = inFormat->Rshift;
    format.greenShift = inFormat->Gshift;
    format.blueShift = inFormat->Bshift;
    format.alpha = inFormat->Amask;
    format.topAlpha = static_cast<uint16_t>(inFormat->Amask >> 16);
    format.table.clear();
    using Way = Priv_Format::Way;
    const bool eightBit = format.bytes == 4 && inFormat->Rloss == 0 && inFormat->Gloss == 0 && inFormat->Bloss == 0;
    const bool alphaOnTop = inFormat->Amask == 0 || inFormat->Amask == 0xFF000000u;
    if (eightBit && alphaOnTop && format.greenShift == 8 && format.redShift == 16 && format.blueShift == 0)
        format.way = Way::kRedHigh;
    else if (eightBit && alphaOnTop && format.greenShift == 8 && format.redShift == 0 && format.blueShift == 16)
        format.way = Way::kBlueHigh;
    else if (eightBit)
        format.way = Way::kShifts;
    else {
        format.way = Way::kTable;
        format.table.resize(0x8000);
        for (uint32_t pixel = 0; pixel < 0x8000; ++pixel)
            format.table[pixel] =
                SDL_MapRGB(inFormat, static_cast<Uint8>(Priv_Widen((pixel >> 10) & 31)),
                           static_cast<Uint8>(Priv_Widen((pixel >> 5) & 31)), static_cast<Uint8>(Priv_Widen(pixel & 31)));
    }
    format.format = inFormat->format;
    return true;
}

// The common layouts: each channel widened in 16-bit lanes, the two halves then joined. On
// x86-64 a second copy for AVX2 (twice the lanes) is chosen at load time where the processor
// has it.
// Not under ThreadSanitizer: the chooser runs while the program is being loaded, before that
// sanitizer's runtime is up, and its instrumented code crashes there.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define KIT_VIDEO_WIDEST_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define KIT_VIDEO_WIDEST_VECTORS
#endif
template <bool inRedHigh>
KIT_VIDEO_WIDEST_VECTORS void Priv_ConvertHalves(const uint16_t* inFrom, uint32_t* outTo, int inCount,
                                                 uint16_t inTopAlpha)
{
    for (int i = 0; i < inCount; ++i) {
        const uint16_t pixel = inFrom[i];
        const auto widen = [](unsigned inFive) { return static_cast<uint16_t>(static_cast<uint16_t>(inFive * 2106u) >> 8); };
        const uint16_t high = widen(inRedHigh ? (pixel >> 10) & 31 : pixel & 31);
        const uint16_t green = widen((pixel >> 5) & 31);
        const uint16_t low = widen(inRedHigh ? pixel & 31 : (pixel >> 10) & 31);
        outTo[i] = (uint32_t(high | inTopAlpha) << 16) | static_cast<uint16_t>((green << 8) | low);
    }
}

// The same conversion written straight to the window's surface with stores that bypass the
// cache: the surface is read next by the window system (on X11 another process, which has just
// read the same lines for the last present), never by this program, so plain stores into a
// small rectangle would first fetch every line back from that reader's cache. A large one has
// mostly left that cache by then, and there plain stores measured cheaper in play (see
// Priv_DrawPage). SSE2, which every x86-64 has: the stores, not the arithmetic, set the pace,
// so wider vectors gain nothing here; elsewhere the plain conversion.
#if defined(__x86_64__)
template <bool inRedHigh>
void Priv_StreamHalves(const uint16_t* inFrom, uint32_t* outTo, int inCount, uint16_t inTopAlpha)
{
    int i = 0;
    const int head = std::min(inCount, static_cast<int>((16 - (reinterpret_cast<uintptr_t>(outTo) & 15)) & 15) / 4);
    if ((reinterpret_cast<uintptr_t>(outTo) & 3) == 0) {
        Priv_ConvertHalves<inRedHigh>(inFrom, outTo, head, inTopAlpha);
        i = head;
    }
    const __m128i five = _mm_set1_epi16(31), widen = _mm_set1_epi16(2106);
    const __m128i alpha = _mm_set1_epi16(static_cast<short>(inTopAlpha));
    for (; i + 8 <= inCount && (reinterpret_cast<uintptr_t>(outTo + i) & 15) == 0; i += 8) {
        const __m128i pixel = _mm_loadu_si128(reinterpret_cast<const __m128i*>(inFrom + i));
        const __m128i red = _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(_mm_srli_epi16(pixel, 10), five), widen), 8);
        const __m128i green = _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(_mm_srli_epi16(pixel, 5), five), widen), 8);
        const __m128i blue = _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(pixel, five), widen), 8);
        const __m128i high = _mm_or_si128(inRedHigh ? red : blue, alpha);
        const __m128i low = _mm_or_si128(_mm_slli_epi16(green, 8), inRedHigh ? blue : red);
        _mm_stream_si128(reinterpret_cast<__m128i*>(outTo + i), _mm_unpacklo_epi16(low, high));
        _mm_stream_si128(reinterpret_cast<__m128i*>(outTo + i + 4), _mm_unpackhi_epi16(low, high));
    }
    Priv_ConvertHalves<inRedHigh>(inFrom + i, outTo + i, inCount - i, inTopAlpha);
}
#endif

// Converts inCount page pixels into surface pixels of 32 bits.
void Priv_Convert32(const uint16_t* inFrom, uint32_t* outTo, int inCount)
{
    const Priv_Format& format = sPriv_Format;
    using Way = Priv_Format::Way;
    switch (format.way) {
    case Way::kRedHigh: Priv_ConvertHalves<true>(inFrom, outTo, inCount, format.topAlpha); return;
    case Way::kBlueHigh: Priv_ConvertHalves<false>(inFrom, outTo, inCount, format.topAlpha); return;
    case Way::kShifts: {
        const int r = format.redShift, g = format.greenShift, b = format.blueShift;
        const uint32_t alpha = format.alpha;
        for (int i = 0; i < inCount; ++i) {
            const uint32_t pixel = inFrom[i];
            outTo[i] = (Priv_Widen((pixel >> 10) & 31) << r) | (Priv_Widen((pixel >> 5) & 31) << g) |
                       (Priv_Widen(pixel & 31) << b) | alpha;
        }
        return;
    }
    case Way::kTable: break;
    }
    const uint32_t* table = format.table.data();
    for (int i = 0; i < inCount; ++i)
        outTo[i] = table[inFrom[i] & 0x7FFF];
}

// Converts inCount page pixels into the window's surface, 32 bits a pixel, streamed or not;
// the caller ends the drawing with Priv_EndStreaming before the surface is sent.
void Priv_Convert32ToSurface(const uint16_t* inFrom, uint32_t* outTo, int inCount, bool inStream)
{
#if defined(__x86_64__)
    if (!inStream) {
        Priv_Convert32(inFrom, outTo, inCount);
        return;
    }
    const Priv_Format& format = sPriv_Format;
    using Way = Priv_Format::Way;
    switch (format.way) {
    case Way::kRedHigh:
        Priv_StreamHalves<true>(inFrom, outTo, inCount, format.topAlpha);
        return;
    case Way::kBlueHigh:
        Priv_StreamHalves<false>(inFrom, outTo, inCount, format.topAlpha);
        return;
    case Way::kShifts:
    case Way::kTable: break;
    }
#else
    (void)inStream;
#endif
    Priv_Convert32(inFrom, outTo, inCount);
}

// Orders the streamed stores before whatever tells the window system to read the surface.
void Priv_EndStreaming()
{
#if defined(__x86_64__)
    _mm_sfence();
#endif
}

// Stores inCount pixels of 32 bits as surface pixels of the format's size.
void Priv_Store(const uint32_t* inFrom, uint8_t* outTo, int inCount)
{
    switch (sPriv_Format.bytes) {
    case 4: std::memcpy(outTo, inFrom, size_t(inCount) * 4); break;
    case 2:
        for (int i = 0; i < inCount; ++i) {
            const uint16_t pixel = static_cast<uint16_t>(inFrom[i]);
            std::memcpy(outTo + i * 2, &pixel, 2);
        }
        break;
    default:
        // Three bytes: the low three of the value as it lies in memory.
        for (int i = 0; i < inCount; ++i)
            std::memcpy(outTo + i * 3, reinterpret_cast<const uint8_t*>(&inFrom[i]) + (SDL_BYTEORDER == SDL_BIG_ENDIAN),
                        3);
        break;
    }
}

// Lays the page over a surface of the given size.
void Priv_SetOutput(SDL_Surface* inSurface)
{
    Priv_Output& out = sPriv_Output;
    out.surface = inSurface;
    out.width = inSurface->w;
    out.height = inSurface->h;
    out.view = Kit_Video_PageView(out.width, out.height);
    const int viewW = out.view.right - out.view.left, viewH = out.view.bottom - out.view.top;
    out.oneToOne = viewW == kKit_PageWidth && viewH == kKit_PageHeight;
    const auto lay = [](int inViewSize, int inPageSize, std::vector<int>& outSource, std::vector<int>& outFirst) {
        outSource.resize(size_t(inViewSize));
        for (int c = 0; c < inViewSize; ++c)
            outSource[size_t(c)] = static_cast<int>(int64_t(c) * inPageSize / inViewSize);
        outFirst.assign(size_t(inPageSize) + 1, inViewSize);
        for (int c = inViewSize - 1; c >= 0; --c)
            outFirst[size_t(outSource[size_t(c)])] = c;
        for (int x = inPageSize - 1; x >= 0; --x)
            outFirst[size_t(x)] = std::min(outFirst[size_t(x)], outFirst[size_t(x) + 1]);
    };
    lay(viewW, kKit_PageWidth, out.columnSource, out.firstColumn);
    lay(viewH, kKit_PageHeight, out.rowSource, out.firstRow);
    out.drawWhole = true;
}

// Draws a rectangle of the page into the surface; returns the window rectangle it covers
// (empty when no window pixel shows it).
SDL_Rect Priv_DrawPage(const Kit_Video_Rect& inRect)
{
    const Priv_Output& out = sPriv_Output;
    const int x0 = out.firstColumn[size_t(inRect.left)], x1 = out.firstColumn[size_t(inRect.right)];
    const int y0 = out.firstRow[size_t(inRect.top)], y1 = out.firstRow[size_t(inRect.bottom)];
    if (x0 >= x1 || y0 >= y1)
        return {0, 0, 0, 0};
    const int bytes = sPriv_Format.bytes;
    const int pitch = out.surface->pitch;
    uint8_t* const origin = static_cast<uint8_t*>(out.surface->pixels) + out.view.top * pitch + out.view.left * bytes;
    if (out.oneToOne) {
        const int count = x1 - x0;
        // Streamed up to half a megabyte of surface (the score bar, text and menu pieces);
        // a larger present (a whole frame of play) with plain stores. Measured on the X server:
        // streaming halved a score-bar present, while a frame of play's whole page cost more
        // streamed than stored plainly.
        const bool stream = int64_t(count) * (y1 - y0) * 4 <= kPriv_StreamBytes;
        for (int y = y0; y < y1; ++y) {
            const uint16_t* from = sPriv_Page.data() + y * kKit_PageWidth + x0;
            uint8_t* to = origin + y * pitch + x0 * bytes;
            if (bytes == 4) {
                Priv_Convert32ToSurface(from, reinterpret_cast<uint32_t*>(to), count, stream);
            } else {
                Priv_Convert32(from, sPriv_Row.data(), count);
                Priv_Store(sPriv_Row.data(), to, count);
            }
        }
    } else {
        // Each page row is converted once; window rows that show the same page row copy the
        // window row made for it.
        const int first = out.columnSource[size_t(x0)], last = out.columnSource[size_t(x1 - 1)];
        const size_t rowBytes = size_t(x1 - x0) * size_t(bytes);
        int madeFrom = -1;
        const uint8_t* made = nullptr;
        for (int y = y0; y < y1; ++y) {
            uint8_t* to = origin + y * pitch + x0 * bytes;
            const int source = out.rowSource[size_t(y)];
            if (source == madeFrom) {
                std::memcpy(to, made, rowBytes);
                continue;
            }
            Priv_Convert32(sPriv_Page.data() + source * kKit_PageWidth + first, sPriv_Row.data() + first,
                           last - first + 1);
            const uint32_t* row = sPriv_Row.data();
            const int* columns = out.columnSource.data();
            if (bytes == 4) {
                uint32_t* to32 = reinterpret_cast<uint32_t*>(to);
                for (int x = x0; x < x1; ++x)
                    to32[x - x0] = row[columns[x]];
            } else {
                sPriv_Scaled.resize(size_t(x1 - x0));
                for (int x = x0; x < x1; ++x)
                    sPriv_Scaled[size_t(x - x0)] = row[columns[x]];
                Priv_Store(sPriv_Scaled.data(), to, x1 - x0);
            }
            madeFrom = source;
            made = to;
        }
    }
    return {out.view.left + x0, out.view.top + y0, x1 - x0, y1 - y0};
}

// The black bars around the view.
void Priv_DrawBars()
{
    const Priv_Output& out = sPriv_Output;
    const uint32_t black = SDL_MapRGB(out.surface->format, 0, 0, 0);
    const Kit_Video_Rect v = out.view;
    const SDL_Rect bars[4] = {{0, 0, out.width, v.top},
                              {0, v.bottom, out.width, out.height - v.bottom},
                              {0, v.top, v.left, v.bottom - v.top},
                              {v.right, v.top, out.width - v.right, v.bottom - v.top}};
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0)
            SDL_FillRect(out.surface, &bar, black);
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

// Brings the window up to date: the changed part of the page, or after a new surface or an
// uncovered window the whole window with its bars, and sends only that to the screen.
void Priv_Present()
{
    if (sPriv_Window == nullptr)
        return;
    const Kit_Video_Rect changed = sPriv_Changed;
    sPriv_Changed = {0, 0, 0, 0};
    // The window's surface is made again when the window's size changed.
    SDL_Surface* surface = SDL_GetWindowSurface(sPriv_Window);
    if (surface == nullptr || surface->pixels == nullptr || surface->w < 1 || surface->h < 1)
        return;
    Priv_Output& out = sPriv_Output;
    if (surface != out.surface || surface->w != out.width || surface->h != out.height ||
        surface->format->format != sPriv_Format.format) {
        if (!Priv_SetFormat(surface->format))
            return;
        Priv_SetOutput(surface);
    }
    const bool whole = out.drawWhole;
    if (!whole && (changed.right <= changed.left || changed.bottom <= changed.top))
        return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return;
    SDL_Rect shown{0, 0, 0, 0};
    if (whole) {
        Priv_DrawBars();
        Priv_DrawPage({0, 0, kKit_PageWidth, kKit_PageHeight});
        out.drawWhole = false;
    } else {
        shown = Priv_DrawPage(changed);
    }
    Priv_EndStreaming();
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    if (whole)
        SDL_UpdateWindowSurface(sPriv_Window);
    else if (shown.w > 0 && shown.h > 0)
        SDL_UpdateWindowSurfaceRects(sPriv_Window, &shown, 1);
}
}  // namespace

SDL_Window* Kit_Priv_MainWindow() { return sPriv_Window; }
void Kit_Priv_NoteDisplayConnection(SDL_Window* inWindow);  // Kit_System.cpp

bool Kit_Video_CreateWindow(const char* title)
{
    if (Kit_IsHeadless()) {
        Kit_Priv_MemoryVideo_OpenWindow();
        return true;
    }
    if (sPriv_Window != nullptr)
        return true;
    // The window's surface is the system's own framebuffer (on X11 a shared-memory image),
    // not the texture of a renderer that SDL would otherwise put under it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    sPriv_Window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kKit_PageWidth,
                                    kKit_PageHeight, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (sPriv_Window == nullptr)
        return false;
    Kit_Priv_NoteDisplayConnection(sPriv_Window);
    SDL_Surface* surface = SDL_GetWindowSurface(sPriv_Window);
    if (surface == nullptr || !Priv_SetFormat(surface->format)) {
        Kit_Video_DestroyWindow();
        return false;
    }
    Priv_SetOutput(surface);
    std::fill(sPriv_Page.begin(), sPriv_Page.end(), 0);
    Priv_MarkChanged({0, 0, kKit_PageWidth, kKit_PageHeight});
    Priv_Present();
    SDL_RaiseWindow(sPriv_Window);
    return true;
}

void Kit_Video_DestroyWindow()
{
    Kit_KeyboardSetGrab(false);
    if (sPriv_Window != nullptr)
        SDL_DestroyWindow(sPriv_Window);
    sPriv_Window = nullptr;
    sPriv_Output = Priv_Output{};
    sPriv_Format = Priv_Format{};
    Kit_Priv_MemoryVideo_CloseWindow();
    sPriv_FullScreen = false;
}

void Kit_Priv_Video_ForgetWindow()
{
    // The window and its surface were the lost display's: nothing of them is freed or called.
    sPriv_Window = nullptr;
    sPriv_Output = Priv_Output{};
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

void Kit_Video_KeepPresentedPages(bool inKeep)
{
    Kit_Priv_MemoryVideo_Keep(inKeep);
    // The copy is brought up to date whole at the next present.
    if (inKeep)
        Priv_MarkChanged({0, 0, kKit_PageWidth, kKit_PageHeight});
}

void Kit_Video_UpdateAndPageFlip()
{
    Kit_Priv_MemoryVideo_Present(sPriv_Page.data(), sPriv_Changed);
    if (sPriv_Window == nullptr) {
        sPriv_Changed = {0, 0, 0, 0};
        return;
    }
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
    SDL_GetWindowSizeInPixels(sPriv_Window, &outW, &outH);
    return Kit_Video_MapToPage(winW, winH, outW, outH, windowX, windowY, outX, outY);
}

void Kit_Video_PresentAgain()
{
    // The window may have lost what it showed: all of it is drawn and sent again.
    sPriv_Output.drawWhole = true;
    Priv_Present();
}

bool Kit_Video_ReadBackWindow(std::vector<uint16_t>& outPixels, int& outWidth, int& outHeight)
{
    const Priv_Output& out = sPriv_Output;
    if (sPriv_Window == nullptr || out.surface == nullptr || SDL_GetWindowSurface(sPriv_Window) != out.surface)
        return false;
    SDL_Surface* surface = out.surface;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return false;
    outWidth = surface->w;
    outHeight = surface->h;
    outPixels.resize(size_t(outWidth) * size_t(outHeight));
    const int bytes = surface->format->BytesPerPixel;
    for (int y = 0; y < outHeight; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < outWidth; ++x) {
            uint32_t pixel = 0;
            std::memcpy(reinterpret_cast<uint8_t*>(&pixel) + (SDL_BYTEORDER == SDL_BIG_ENDIAN ? 4 - bytes : 0),
                        row + x * bytes, size_t(bytes));
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(pixel, surface->format, &r, &g, &b);
            // A widened channel keeps its 5 bits at the top.
            outPixels[size_t(y) * size_t(outWidth) + size_t(x)] =
                static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
        }
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    return true;
}

bool Kit_Video_ReadBackWindow(std::vector<uint16_t>& outPage)
{
    int width = 0, height = 0;
    return Kit_Video_ReadBackWindow(outPage, width, height) && width == kKit_PageWidth && height == kKit_PageHeight;
}

bool Kit_Video_SetWindowSize(int width, int height)
{
    if (sPriv_Window == nullptr || width < 1 || height < 1)
        return false;
    SDL_SetWindowSize(sPriv_Window, width, height);
    for (int attempt = 0; attempt < 50; ++attempt) {
        SDL_PumpEvents();
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(sPriv_Window, &w, &h);
        if (w == width && h == height)
            return true;
        SDL_Delay(10);
    }
    return false;
}

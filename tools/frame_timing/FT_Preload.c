/* Loaded into the program with LD_PRELOAD by frame_timing.sh: at every present (SDL's window
   surface update or a renderer's present, whichever the program uses) it notes the monotonic
   clock, the presenting thread's CPU clock and the CPU the present itself took, one line per
   present in the file named by FT_OUT:
       <monotonic ns> <thread CPU ns after the present> <CPU ns inside the present>
   Lines are written in batches, so a program ended by a signal loses at most the last batch. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { kBatch = 30 };
static int sFile = -1;
static int sOpened = 0;
static char sLines[kBatch * 64];
static size_t sUsed = 0;
static int sCount = 0;

static long long Now(clockid_t inClock)
{
    struct timespec ts;
    clock_gettime(inClock, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

static void Note(long long inCpuBefore)
{
    const long long cpu = Now(CLOCK_THREAD_CPUTIME_ID);
    const long long mono = Now(CLOCK_MONOTONIC);
    if (!sOpened) {
        const char* path = getenv("FT_OUT");
        sOpened = 1;
        if (path != NULL)
            sFile = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    if (sFile < 0)
        return;
    sUsed += (size_t)snprintf(sLines + sUsed, sizeof sLines - sUsed, "%lld %lld %lld\n", mono, cpu, cpu - inCpuBefore);
    if (++sCount == kBatch) {
        if (write(sFile, sLines, sUsed) < 0) {
            close(sFile);
            sFile = -1;
        }
        sUsed = 0;
        sCount = 0;
    }
}

typedef void (*RenderPresentFn)(void*);
typedef int (*UpdateSurfaceFn)(void*);
typedef int (*UpdateRectsFn)(void*, const void*, int);

#define FT_NEXT(name, type) \
    static type next = NULL; \
    if (next == NULL) \
        next = (type)dlsym(RTLD_NEXT, name)

void SDL_RenderPresent(void* inRenderer)
{
    FT_NEXT("SDL_RenderPresent", RenderPresentFn);
    const long long before = Now(CLOCK_THREAD_CPUTIME_ID);
    next(inRenderer);
    Note(before);
}

int SDL_UpdateWindowSurface(void* inWindow)
{
    FT_NEXT("SDL_UpdateWindowSurface", UpdateSurfaceFn);
    const long long before = Now(CLOCK_THREAD_CPUTIME_ID);
    const int result = next(inWindow);
    Note(before);
    return result;
}

int SDL_UpdateWindowSurfaceRects(void* inWindow, const void* inRects, int inCount)
{
    FT_NEXT("SDL_UpdateWindowSurfaceRects", UpdateRectsFn);
    const long long before = Now(CLOCK_THREAD_CPUTIME_ID);
    const int result = next(inWindow, inRects, inCount);
    Note(before);
    return result;
}

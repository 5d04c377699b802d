// Fuzzes the music header parser and the spooler behind it: any tag must be recognised,
// refused or streamed without fault, and streaming never reads outside the tag.
#include "Kit_Audio.h"
#include "SSP_Spool.h"
#include "U_Mem.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    static const bool sOpened = [] {
        Kit_Audio_UseDevice(Kit_AudioDevice::kVirtual);
        SSP_Open();
        return true;
    }();
    (void)sOpened;
    if (inSize > 1 << 20)
        return 0;

    SSP_SoundDescription description;
    if (SSP_Priv_ParseSoundHeader(&description, inData, static_cast<int32_t>(inSize)) == 0 &&
        (description.dataOffset < 0 || description.dataOffset > static_cast<int32_t>(inSize)))
        std::abort();

    // The spooler takes a block of its own, as the game gives it one.
    void* block = U_Mem_Ptr_New(static_cast<int32_t>(inSize), false);
    if (block == nullptr)
        return 0;
    if (inSize > 0)
        std::memcpy(block, inData, inSize);
    if (SSP_LoadMusicPtr(block, 0, static_cast<int32_t>(inSize), 1, nullptr, true, false) == 0) {
        for (int call = 0; call < 2; ++call) {
            Kit_Audio_Virtual_SetMusicPlayPosition(call * 5 * kSSP_BlockSize);
            SSP_Idle();
        }
        int16_t frames[2 * 256];
        Kit_Audio_Virtual_Render(frames, 256);
    }
    SSP_UnloadMusic();
    return 0;
}

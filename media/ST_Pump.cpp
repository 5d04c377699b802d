// The sound library's output on the kit's audio device: the device's audio thread calls the
// mixer for every block it needs, and the device volume is a gain in hundredths of a decibel.
#include "ST_Pump.h"

#include "Kit_Audio.h"
#include "ST_Fixed.h"
#include "ST_Mixer.h"
#include "ST_Platform.h"

#include <algorithm>

namespace {
// Guards every other call in this file. Volume, rate and pump requests check it before touching
// the kit.
bool sPriv_DeviceOpen = false;
}  // namespace

// Opening again while open is a no-op success. The kit reporting no device maps to
// kST_Err_NoDevice.
int16_t _ST_OpenDevice()
{
    if (sPriv_DeviceOpen)
        return kST_Err_None;
    if (!Kit_Audio_Open())
        return kST_Err_NoDevice;
    sPriv_DeviceOpen = true;
    return kST_Err_None;
}

void _ST_CloseDevice()
{
    if (!sPriv_DeviceOpen)
        return;
    // Detaching the mix procedure first means the audio thread no longer calls the mixer before
    // the device goes away.
    Kit_Audio_SetMixProc(nullptr);
    Kit_Audio_Close();
    sPriv_DeviceOpen = false;
}

int16_t _ST_GetCurrentSampleRate(uint32_t* outRate)
{
    // Without an open device the rate is not written.
    if (!sPriv_DeviceOpen)
        return kST_Err_NoDevice;
    *outRate = UInt32_To_UFix32(kKit_Audio_Rate);
    return kST_Err_None;
}

// The duration argument is not used. The kit's audio thread calls _ST_MixerDispatch for every
// block it needs.
int16_t _ST_CreateSoundPump(uint32_t)
{
    if (!sPriv_DeviceOpen)
        return kST_Err_Device;
    Kit_Audio_SetMixProc(_ST_MixerDispatch);
    return kST_Err_None;
}

void _ST_DisposeSoundPump()
{
    if (sPriv_DeviceOpen)
        Kit_Audio_SetMixProc(nullptr);
}

int16_t _ST_GetSystemVolume(uint32_t* outLeft, uint32_t* outRight, uint32_t* outFullScale)
{
    if (!sPriv_DeviceOpen) {
        *outLeft = *outRight = *outFullScale = 0;
        return kST_Err_None;
    }
    // Both channels answer the same value: the kit's effects volume measured up from its silent
    // level.
    const uint32_t volume = static_cast<uint32_t>(Kit_Audio_GetEffectsVolume() - kKit_Audio_VolumeSilent);
    *outLeft = *outRight = volume;
    *outFullScale = kST_Pump_FullScale;
    return kST_Err_None;
}

int16_t _ST_SetSystemVolume(uint32_t inLeft, uint32_t inRight)
{
    if (!sPriv_DeviceOpen)
        return kST_Err_None;
    // Each side is clamped to full scale before averaging, so the sum cannot overflow. Example:
    // left 10000 and right 5000 average 7500, giving a gain of 7500 − 10000 = −2500 hundredths,
    // that is −25 dB.
    const uint32_t average = (std::min(inLeft, kST_Pump_FullScale) + std::min(inRight, kST_Pump_FullScale)) / 2;
    Kit_Audio_SetEffectsVolume(static_cast<int32_t>(average) - static_cast<int32_t>(kST_Pump_FullScale));
    return kST_Err_None;
}

// The sound library's mixer: the voice table under one critical section shared by the output's
// audio thread and the play, halt and query calls, and the integer mixing arithmetic.
#include "ST_Mixer.h"

#include "ST_ADPCM.h"
#include "ST_Fixed.h"
#include "ST_Platform.h"
#include "ST_Pump.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace {
// Used only for the pump interval in milliseconds: at 44,100 Hz it is 1024 x 1000 / 44100 = 23 in
// integer arithmetic.
constexpr uint32_t kPriv_BlockFrames = 1024;  // the block the duration is figured from

bool sPriv_SoundToolOpen = false;
uint32_t sPriv_SampleRate = 0;  // 16.16
int sPriv_VoiceLimit = 0;
int sPriv_NumVoices = 0;
ST_Voice sPriv_Voices[kST_MaxVoices];
// Starts at 1 and advances by 2, so every automatic cookie is odd (1, 3, 5 and so on).
uint32_t sPriv_CookieCounter = 1;
ST_Critical sPriv_CriticalSection;
// The device volume read at open; ST_Close restores both sides, and ST_GetSysVolume reports their
// average.
uint32_t sPriv_SaveLeftVolume = 0;
uint32_t sPriv_SaveRightVolume = 0;
uint32_t sPriv_SaveMaxVolume = 0;
// The record handed to callbacks of codes 1 and 3 (and, unfilled, of code 2).
ST_PlayParams sPriv_CallbackParams;

int32_t Priv_Saturate(int32_t inValue) { return std::clamp(inValue, -32768, 32767); }

// Reports a pitch of 1.0 rather than the voice's own; every callback shares this one static
// record, and the next fill overwrites it.
void Priv_FillCallbackParams(const ST_Voice& inVoice)
{
    sPriv_CallbackParams = ST_PlayParams{inVoice.soundRef, inVoice.cookie, kST_Fixed_One, inVoice.callback,
                                         inVoice.userData, inVoice.priority, inVoice.left, inVoice.right};
}

// 0 matches every voice; any other value matches a voice by cookie or by the address of its sound
// ref.
bool Priv_Matches(const ST_Voice& inVoice, uintptr_t inCookieOrRef)
{
    return inCookieOrRef == 0 || inVoice.cookie == inCookieOrRef ||
           reinterpret_cast<uintptr_t>(inVoice.soundRef) == inCookieOrRef;
}

// Removes voice i: later voices move up, the last entry is cleared.
void _ST_HaltASound(int i)
{
    // Moves sPriv_NumVoices - i - 1 entries, which is none for the last voice; callers looping
    // over the table must step i back to visit the entry that moved into slot i.
    std::memmove(&sPriv_Voices[i], &sPriv_Voices[i + 1], sizeof(ST_Voice) * static_cast<size_t>(sPriv_NumVoices - i - 1));
    --sPriv_NumVoices;
    sPriv_Voices[sPriv_NumVoices] = ST_Voice();
}

// Writes one interpolated frame; false once the block is full.
inline bool Priv_WriteFrame(int16_t*& inOutFrame, int16_t* inEnd, int32_t inLeft, int32_t inRight)
{
    // Adds onto what earlier voices left in the block, saturating each channel separately.
    inOutFrame[0] = static_cast<int16_t>(Priv_Saturate(inOutFrame[0] + inLeft));
    inOutFrame[1] = static_cast<int16_t>(Priv_Saturate(inOutFrame[1] + inRight));
    inOutFrame += 2;
    return inOutFrame != inEnd;
}
}  // namespace

bool ADPCM_Mixer(ST_Voice& inOutVoice, int16_t* inOutFrames, int inNumFrames)
{
    if (inNumFrames <= 0)
        return inOutVoice.numCodes == 0;
    // Output frames per source sample with a 12-bit fraction; the accumulator starts afresh in
    // every block.
    const uint64_t step = inOutVoice.step >> 4;
    uint64_t accumulator = 0;
    uint64_t previous = 0;
    int32_t predicted = inOutVoice.predicted;
    int32_t index = inOutVoice.stepIndex;
    int32_t lastL = inOutVoice.lastLeft;
    int32_t lastR = inOutVoice.lastRight;
    const int32_t left = inOutVoice.left;
    const int32_t right = inOutVoice.right;
    int16_t* frame = inOutFrames;
    int16_t* const end = inOutFrames + 2 * static_cast<std::ptrdiff_t>(inNumFrames);
    bool full = false;

    while (inOutVoice.numCodes > 0 && !full) {
        const uint32_t code = ST_SoundRef_GetCode(inOutVoice.codes, inOutVoice.position);
        --inOutVoice.numCodes;
        ++inOutVoice.position;
        const int32_t value = ST_ADPCM_MixerStep(code, predicted, index);
        accumulator += step;
        // The number of output frames that fall to this sample, taken from whole-frame boundaries
        // crossed since the last output.
        const uint64_t n = (accumulator >> 12) - (previous >> 12);
        if (n == 0)
            continue;  // this sample makes no output
        previous = accumulator;
        // A volume of 128 leaves the value unchanged after the shift by 7.
        const int32_t sampleL = (left * value) >> 7;
        const int32_t sampleR = (right * value) >> 7;
        if (n <= 128) {
            // Spreads n frames from the last output toward this sample: n = 2 gives g = 128 and
            // 256. n = 3 gives g = 85, 170 and 255, so the ramp ends just short of the sample.
            // Above 128, f would be 1 and give 256 frames, which is why the other branch handles
            // that case.
            const int32_t f = 256 / static_cast<int32_t>(n);
            for (int32_t g = f; g <= 256 && !full; g += f)
                full = !Priv_WriteFrame(frame, end, lastL + (((sampleL - lastL) * g) >> 8),
                                        lastR + (((sampleR - lastR) * g) >> 8));
        } else {
            // Very slow playing: n frames evenly spaced, so that the duration stays right.
            for (uint64_t k = 1; k <= n && !full; ++k) {
                // g = k x 256 / n reaches exactly 256 at k = n.
                const int32_t g = static_cast<int32_t>((k * 256) / n);
                full = !Priv_WriteFrame(frame, end, lastL + (((sampleL - lastL) * g) >> 8),
                                        lastR + (((sampleR - lastR) * g) >> 8));
            }
        }
        if (full)
            break;  // the last outputs stay those of the previous sample
        lastL = sampleL;
        lastR = sampleR;
    }
    // The decoder state and last outputs carry over to the next block; the rate accumulator does
    // not.
    inOutVoice.predicted = static_cast<int16_t>(predicted);
    inOutVoice.stepIndex = static_cast<int16_t>(index);
    inOutVoice.lastLeft = lastL;
    inOutVoice.lastRight = lastR;
    return inOutVoice.numCodes == 0;
}

// Voices are mixed first; a second pass then calls back every voice, mixed or not. Each voice is
// copied before _ST_HaltASound shifts the table, and i steps back so the shifted voice is still
// visited. All callbacks run inside the critical section.
void _ST_MixerDispatch(int16_t* outFrames, int inNumFrames)
{
    CriticalEnter(&sPriv_CriticalSection);
    // Four bytes per frame: two 16-bit channels.
    std::memset(outFrames, 0, static_cast<size_t>(std::max(inNumFrames, 0)) * 4);
    // Voices past the limit stay in the table but are not mixed, so their positions do not advance
    // and their finished flag is not set here.
    const int mixed = std::min(sPriv_NumVoices, sPriv_VoiceLimit);
    for (int i = 0; i < mixed; ++i)
        sPriv_Voices[i].finished = ADPCM_Mixer(sPriv_Voices[i], outFrames, inNumFrames);
    for (int i = 0; i < sPriv_NumVoices; ++i) {
        const ST_Voice voice = sPriv_Voices[i];
        if (voice.callback != nullptr) {
            Priv_FillCallbackParams(voice);
            voice.callback(kST_Callback_Mixed, voice.cookie, &sPriv_CallbackParams);
        }
        if (voice.finished) {
            _ST_HaltASound(i);
            --i;
            if (voice.callback != nullptr) {
                Priv_FillCallbackParams(voice);
                voice.callback(kST_Callback_Finished, voice.cookie, &sPriv_CallbackParams);
            }
        }
    }
    CriticalLeave(&sPriv_CriticalSection);
}

int16_t ST_Open(uint16_t inVoices, uint32_t inRate)
{
    // A second open keeps the first rate and voice limit.
    if (sPriv_SoundToolOpen)
        return kST_Err_None;
    int16_t error = PlatformOpen();
    // Each setup step runs only if all earlier ones succeeded; the critical section is created
    // only once.
    if (error == kST_Err_None && !sPriv_CriticalSection.initialised)
        error = CriticalCreate(&sPriv_CriticalSection);
    if (error == kST_Err_None)
        error = SystemSetQuitProc(ST_Close);
    if (error == kST_Err_None)
        error = _ST_OpenDevice();
    if (error != kST_Err_None)
        return error;

    sPriv_VoiceLimit = std::min<int>(inVoices, kST_MaxVoices);
    sPriv_CookieCounter = 1;
    sPriv_NumVoices = 0;
    std::fill(std::begin(sPriv_Voices), std::end(sPriv_Voices), ST_Voice());

    uint32_t deviceRate = 0;
    error = _ST_GetCurrentSampleRate(&deviceRate);
    // The device plays at its own rate: mixing at another would change every pitch.
    if (error == kST_Err_None && inRate != 0 && UFix32_To_UInt32(inRate) != UFix32_To_UInt32(deviceRate))
        error = kST_Err_Device;
    if (error == kST_Err_None) {
        sPriv_SampleRate = inRate != 0 ? inRate : deviceRate;
        error = _ST_CreateSoundPump(kPriv_BlockFrames * 1000 / UFix32_To_UInt32(sPriv_SampleRate));
    }
    if (error != kST_Err_None) {
        // Any failure after the device opened closes it again, and the library stays closed.
        _ST_CloseDevice();
        return error;
    }

    sPriv_SoundToolOpen = true;
    // The table was just cleared, so this halts nothing and calls back no one.
    ST_HaltSound(0);
    error = _ST_GetSystemVolume(&sPriv_SaveLeftVolume, &sPriv_SaveRightVolume, &sPriv_SaveMaxVolume);
    if (error != kST_Err_None)
        return error;
    // Sets both sides to the larger of the saved device volumes.
    ST_SetVolume(static_cast<uint16_t>(sPriv_SaveMaxVolume));
    return kST_Err_None;
}

void ST_Close()
{
    if (!sPriv_SoundToolOpen)
        return;
    // Voices are halted, with their callbacks, before the pump and device go away.
    ST_HaltSound(0);
    _ST_SetSystemVolume(sPriv_SaveLeftVolume, sPriv_SaveRightVolume);
    _ST_DisposeSoundPump();
    _ST_CloseDevice();
    CriticalDispose(&sPriv_CriticalSection);
    sPriv_SoundToolOpen = false;
}

bool ST_IsOpen() { return sPriv_SoundToolOpen; }

void ST_SetVolume(uint16_t inVolume)
{
    if (sPriv_SoundToolOpen)
        _ST_SetSystemVolume(inVolume, inVolume);
}

uint16_t ST_GetSysVolume()
{
    if (!sPriv_SoundToolOpen)
        return 0;
    return static_cast<uint16_t>((sPriv_SaveLeftVolume + sPriv_SaveRightVolume) / 2);
}

uint32_t ST_PlaySoundParam(const ST_PlayParams* inParams)
{
    if (inParams == nullptr || inParams->soundRef == nullptr || !sPriv_SoundToolOpen)
        return 0;
    // Clamped before the lock so the placement search compares against the stored values.
    const uint16_t priority = inParams->priority == 0 ? 1 : inParams->priority;
    const uint16_t left = std::min(inParams->left, kST_FullVolume);
    const uint16_t right = std::min(inParams->right, kST_FullVolume);

    CriticalEnter(&sPriv_CriticalSection);
    // In front of the first voice that the new one matches or beats in both priority and
    // volume, else after the last.
    int place = kST_MaxVoices;
    // Table order runs from strongest to weakest. A voice with priority 3 and volume sum 200 goes
    // in front of the first voice whose priority is at most 3 and whose sum is at most 200. If no
    // such voice exists, it goes into the first empty slot. A full table that it beats nowhere
    // refuses it.
    for (int i = 0; i < kST_MaxVoices; ++i) {
        const ST_Voice& voice = sPriv_Voices[i];
        if (i >= sPriv_NumVoices ||
            (voice.priority <= priority && voice.left + voice.right <= left + right)) {
            place = i;
            break;
        }
    }
    if (place == kST_MaxVoices) {
        CriticalLeave(&sPriv_CriticalSection);
        return 0;
    }
    // With a full table, reducing the count makes the memmove drop the last voice.
    if (sPriv_NumVoices == kST_MaxVoices)
        sPriv_NumVoices = kST_MaxVoices - 1;  // the last voice is lost, without a callback
    std::memmove(&sPriv_Voices[place + 1], &sPriv_Voices[place],
                 sizeof(ST_Voice) * static_cast<size_t>(sPriv_NumVoices - place));

    const ST_SoundRefHeader header = ST_SoundRef_ReadHeader(inParams->soundRef);
    ST_Voice& voice = sPriv_Voices[place];
    voice = ST_Voice();
    voice.soundRef = inParams->soundRef;
    voice.codes = ST_SoundRef_GetCodes(inParams->soundRef);
    voice.numCodes = header.numSamples;
    // Output rate over sound rate: 44,100 over 22,050 is 2.0, so at pitch 1.0 each code yields two
    // output frames.
    voice.rateRatio = UFix32_Divide(sPriv_SampleRate, header.rate);
    voice.step = UFix32_Multiply(voice.rateRatio, inParams->pitch);
    voice.callback = inParams->callback;
    voice.userData = inParams->userData;
    voice.priority = priority;
    voice.left = left;
    voice.right = right;
    // A caller's cookie is used as given, even if another voice already has it.
    if (inParams->cookie != 0) {
        voice.cookie = inParams->cookie;
    } else {
        voice.cookie = sPriv_CookieCounter;
        sPriv_CookieCounter += 2;
    }
    ++sPriv_NumVoices;
    // Read before leaving the section, because the audio thread may move the table afterwards.
    const uint32_t cookie = voice.cookie;
    CriticalLeave(&sPriv_CriticalSection);
    return cookie;
}

int ST_IsSoundPlaying(uintptr_t inCookieOrRef)
{
    CriticalEnter(&sPriv_CriticalSection);
    int count = 0;
    for (int i = 0; i < sPriv_NumVoices; ++i) {
        if (Priv_Matches(sPriv_Voices[i], inCookieOrRef))
            ++count;
    }
    CriticalLeave(&sPriv_CriticalSection);
    return count;
}

// The callback is saved before removal, because _ST_HaltASound moves later voices up and clears
// the last slot; i steps back to revisit the moved voice.
void ST_HaltSound(uintptr_t inCookieOrRef)
{
    CriticalEnter(&sPriv_CriticalSection);
    for (int i = 0; i < sPriv_NumVoices; ++i) {
        if (!Priv_Matches(sPriv_Voices[i], inCookieOrRef))
            continue;
        const ST_Callback callback = sPriv_Voices[i].callback;
        _ST_HaltASound(i);
        --i;
        if (callback != nullptr)
            callback(kST_Callback_Halted, static_cast<uint32_t>(inCookieOrRef), &sPriv_CallbackParams);
    }
    CriticalLeave(&sPriv_CriticalSection);
}

int _ST_GetNumVoices()
{
    CriticalEnter(&sPriv_CriticalSection);
    const int count = sPriv_NumVoices;
    CriticalLeave(&sPriv_CriticalSection);
    return count;
}

// The copy is made under the lock, so it is a consistent snapshot; an out-of-range index answers
// false and leaves outVoice untouched.
bool _ST_CopyVoice(int inIndex, ST_Voice* outVoice)
{
    CriticalEnter(&sPriv_CriticalSection);
    const bool found = inIndex >= 0 && inIndex < sPriv_NumVoices;
    if (found)
        *outVoice = sPriv_Voices[inIndex];
    CriticalLeave(&sPriv_CriticalSection);
    return found;
}

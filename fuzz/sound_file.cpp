// Fuzzes the sound-file readers and the conversion to sound refs: any bytes must be read or
// refused without fault, and a converted sound must mix to its end at any rate and pitch.
#include "ST_Fixed.h"
#include "ST_Mixer.h"
#include "ST_SoundFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    if (inSize > 1 << 20)
        return 0;
    // The readers swap samples in place: they get a copy, as the game gives them.
    std::vector<uint8_t> image(inData, inData + inSize);
    ST_SoundInfo info;
    if (_ST_ParseSoundImage(image.data(), static_cast<uint32_t>(image.size()), &info) != kST_Err_None)
        return 0;
    if (info.data < image.data() || info.data + info.dataSize > image.data() + image.size())
        std::abort();
    ST_SoundRef ref = _ST_SoundRefCreate(&info);
    if (ref == nullptr)
        return 0;
    const ST_SoundRefHeader header = ST_SoundRef_ReadHeader(ref);

    // One voice at a pitch taken from the input, mixed in odd-sized blocks until it ends.
    uint32_t pitch = kST_Fixed_One;
    if (inSize >= 4)
        std::memcpy(&pitch, inData + inSize - 4, 4);
    ST_Voice voice{};
    voice.soundRef = ref;
    voice.codes = ST_SoundRef_GetCodes(ref);
    voice.numCodes = header.numSamples;
    voice.rateRatio = UFix32_Divide(UInt32_To_UFix32(44100), header.rate);
    voice.step = UFix32_Multiply(voice.rateRatio, pitch);
    voice.left = voice.right = kST_FullVolume;
    std::vector<int16_t> block(2 * 333);
    for (int pass = 0; pass < 64; ++pass) {
        if (ADPCM_Mixer(voice, block.data(), 333))
            break;
    }
    ST_SoundRef_Dispose(ref);
    return 0;
}

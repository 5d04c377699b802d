// IMA ADPCM packets for music, coded by the engine's own reference encoder.
#include "T_Ima4.h"

#include "ST_ADPCM.h"

#include <algorithm>

void T_Ima4_EncodePacket(const int16_t* inSamples, int inCount, T_Ima4_State& ioState, F_Bytes& ioOut)
{
    int16_t samples[kF_Ima4_SamplesPerPacket];
    for (int i = 0; i < kF_Ima4_SamplesPerPacket; ++i)
        samples[i] = inCount > 0 ? inSamples[std::min(i, inCount - 1)] : 0;
    // The header holds the first sample rounded to the nearest multiple of 128.
    const int rounded = std::min(32640, std::max(-32768, ((samples[0] + 64 + 32768) & ~0x7F) - 32768));
    const uint32_t header = (static_cast<uint32_t>(rounded) & 0xFF80u) | static_cast<uint32_t>(ioState.index);
    F_Bytes_AppendBE16(ioOut, header);
    // The encoder packs four codes a word, the first in the top nibble; the packet holds two
    // a byte, the first in the low nibble. The 64th code stays 0.
    adpcm_state state{static_cast<int16_t>(rounded), static_cast<int16_t>(ioState.index)};
    uint16_t words[kF_Ima4_SamplesPerPacket / 4] = {};
    adpcm_coder(samples + 1, words, kF_Ima4_SamplesPerPacket - 1, &state);
    ioState.predicted = state.valprev;
    ioState.index = state.index;
    auto code = [&words](int k) { return (words[k >> 2] >> ((3 - (k & 3)) * 4)) & 15; };
    for (int i = 0; i < kF_Ima4_SamplesPerPacket; i += 2)
        ioOut.push_back(static_cast<uint8_t>(code(i) | (code(i + 1) << 4)));
}

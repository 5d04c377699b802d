// IMA ADPCM encoding in the 34-byte packets of AIFC "ima4": a 2-byte big-endian header (the
// predicted value's top nine bits and the step index), then 32 bytes of 4-bit codes, low
// nibble first. The game's music reader outputs the header's value as a packet's first
// sample and decodes the packet's first 63 codes for the other 63, so the encoder writes the
// packets that way: 64 samples a packet, the last code a filler.
#pragma once
#include "F_Bytes.h"
#include "F_SoundChunks.h"

#include <cstdint>
#include <vector>

// Running state of one channel, carried from packet to packet.
struct T_Ima4_State {
    int predicted = 0;
    int index = 0;
};

// Appends one packet for 64 samples (fewer are padded with the last sample).
void T_Ima4_EncodePacket(const int16_t* inSamples, int inCount, T_Ima4_State& ioState, F_Bytes& ioOut);

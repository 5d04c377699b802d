// The scrambler: the byte's bits in reverse order, then the complement mask 0xA5. Bit
// reversal is its own inverse and leaves 0xA5 unchanged, so the whole transform is its own
// inverse; only 0xA5 (no text byte) becomes 0.
#include "F_Scramble.h"

namespace {
constexpr uint8_t kPriv_ScrambleMask = 0xA5;

constexpr uint8_t Priv_ReverseBits(uint8_t b)
{
    uint8_t r = 0;
    for (int i = 0; i < 8; ++i)
        if (b & (1u << i))
            r = static_cast<uint8_t>(r | (0x80u >> i));
    return r;
}

struct Priv_ScrambleTable {
    uint8_t bytes[256];
    constexpr Priv_ScrambleTable() : bytes()
    {
        for (int i = 0; i < 256; ++i)
            bytes[i] = static_cast<uint8_t>(Priv_ReverseBits(static_cast<uint8_t>(i)) ^ kPriv_ScrambleMask);
    }
};
constexpr Priv_ScrambleTable kPriv_Scramble;
}  // namespace

uint8_t F_Scramble_Byte(uint8_t inByte) { return kPriv_Scramble.bytes[inByte]; }

void F_Scramble(void* ioBytes, size_t inLength)
{
    if (ioBytes == nullptr)
        return;
    uint8_t* bytes = static_cast<uint8_t*>(ioBytes);
    for (size_t i = 0; i < inLength; ++i)
        bytes[i] = kPriv_Scramble.bytes[bytes[i]];
}

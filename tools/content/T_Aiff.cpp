// AIFF and AIFC writers (all numbers big-endian). Chunks, each padded to an even length:
//   "FORM" size "AIFF"|"AIFC"
//   "FVER" 4: format version 0xA2805140 (AIFC only)
//   "COMM": channels (2), sample frames (4; for ima4 the number of packets), bits (2),
//           rate as an 80-bit extended number (10), then for AIFC the compression type (4)
//           and its name as a Pascal string padded to an even length
//   "SSND": offset (4) = 0, block size (4) = 0, then the sample data
#include "T_Aiff.h"

#include "T_Ima4.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

constexpr uint32_t kPriv_AifcVersion = 0xA2805140;

// An integer rate as an IEEE 754 80-bit extended number.
void Priv_PutExtended(T_Bytes& ioBytes, uint32_t inRate)
{
    int exponent = 16383 + 31;
    uint64_t mantissa = static_cast<uint64_t>(inRate) << 32;
    if (inRate == 0)
        exponent = 0;
    else
        while ((mantissa & 0x8000000000000000ull) == 0) {
            mantissa <<= 1;
            --exponent;
        }
    T_Bytes_PutBE16(ioBytes, static_cast<uint32_t>(exponent));
    T_Bytes_PutBE32(ioBytes, static_cast<uint32_t>(mantissa >> 32));
    T_Bytes_PutBE32(ioBytes, static_cast<uint32_t>(mantissa & 0xFFFFFFFFu));
}

// Opens a chunk and returns the offset of its size field.
size_t Priv_Begin(T_Bytes& ioBytes, const char* inName)
{
    T_Bytes_PutText(ioBytes, inName);
    const size_t sizeOffset = ioBytes.size();
    T_Bytes_PutBE32(ioBytes, 0);
    return sizeOffset;
}

void Priv_End(T_Bytes& ioBytes, size_t inSizeOffset)
{
    T_Bytes_SetBE32(ioBytes, inSizeOffset, static_cast<uint32_t>(ioBytes.size() - inSizeOffset - 4));
    if (ioBytes.size() % 2 != 0)
        ioBytes.push_back(0);
}

} // namespace

T_Bytes T_Aiff_WriteMono16(int inRate, const std::vector<int16_t>& inSamples)
{
    if (inRate <= 0 || inSamples.empty())
        throw std::runtime_error("empty sound");
    T_Bytes bytes;
    const size_t form = Priv_Begin(bytes, "FORM");
    T_Bytes_PutText(bytes, "AIFF");
    const size_t comm = Priv_Begin(bytes, "COMM");
    T_Bytes_PutBE16(bytes, 1);
    T_Bytes_PutBE32(bytes, static_cast<uint32_t>(inSamples.size()));
    T_Bytes_PutBE16(bytes, 16);
    Priv_PutExtended(bytes, static_cast<uint32_t>(inRate));
    Priv_End(bytes, comm);
    const size_t ssnd = Priv_Begin(bytes, "SSND");
    T_Bytes_PutBE32(bytes, 0);
    T_Bytes_PutBE32(bytes, 0);
    for (int16_t sample : inSamples)
        T_Bytes_PutBE16(bytes, static_cast<uint16_t>(sample));
    Priv_End(bytes, ssnd);
    Priv_End(bytes, form);
    return bytes;
}

T_Bytes T_Aiff_WriteStereoIma4(int inRate, const std::vector<int16_t>& inLeft, const std::vector<int16_t>& inRight)
{
    if (inRate <= 0 || inLeft.empty() || inLeft.size() != inRight.size())
        throw std::runtime_error("music channels differ or are empty");
    const size_t packets = (inLeft.size() + kT_Ima4_SamplesPerPacket - 1) / kT_Ima4_SamplesPerPacket;
    T_Bytes bytes;
    const size_t form = Priv_Begin(bytes, "FORM");
    T_Bytes_PutText(bytes, "AIFC");
    const size_t fver = Priv_Begin(bytes, "FVER");
    T_Bytes_PutBE32(bytes, kPriv_AifcVersion);
    Priv_End(bytes, fver);
    const size_t comm = Priv_Begin(bytes, "COMM");
    T_Bytes_PutBE16(bytes, 2);
    T_Bytes_PutBE32(bytes, static_cast<uint32_t>(packets));
    T_Bytes_PutBE16(bytes, 16);
    Priv_PutExtended(bytes, static_cast<uint32_t>(inRate));
    T_Bytes_PutText(bytes, "ima4");
    const std::string name = "IMA 4:1";
    T_Bytes_PutU8(bytes, static_cast<uint32_t>(name.size()));
    T_Bytes_PutText(bytes, name);
    if ((name.size() + 1) % 2 != 0)
        bytes.push_back(0);
    Priv_End(bytes, comm);
    const size_t ssnd = Priv_Begin(bytes, "SSND");
    T_Bytes_PutBE32(bytes, 0);
    T_Bytes_PutBE32(bytes, 0);
    T_Ima4_State left, right;
    for (size_t p = 0; p < packets; ++p) {
        const size_t first = p * kT_Ima4_SamplesPerPacket;
        const int count = static_cast<int>(std::min<size_t>(kT_Ima4_SamplesPerPacket, inLeft.size() - first));
        T_Ima4_EncodePacket(inLeft.data() + first, count, left, bytes);
        T_Ima4_EncodePacket(inRight.data() + first, count, right, bytes);
    }
    Priv_End(bytes, ssnd);
    Priv_End(bytes, form);
    return bytes;
}

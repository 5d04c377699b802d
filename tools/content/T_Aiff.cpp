// AIFF and AIFC writers (all numbers big-endian; the layouts are named in F_SoundChunks.h).
// Chunks, each padded to an even length:
//   "FORM" size "AIFF"|"AIFC"
//   "FVER" 4: format version (AIFC only)
//   "COMM": channels, sample frames (for ima4 the number of packets), bits, rate as an 80-bit
//           extended number, then for AIFC the compression type and its name
//   "SSND": offset = 0, block size = 0, then the sample data
#include "T_Aiff.h"

#include "F_SoundChunks.h"
#include "T_Ima4.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

void Priv_PutExtended(F_Bytes& ioBytes, uint32_t inRate)
{
    uint8_t extended[kF_Aiff_ExtendedSize];
    F_Sound_WriteExtended(inRate, extended);
    ioBytes.insert(ioBytes.end(), extended, extended + kF_Aiff_ExtendedSize);
}

// Opens a chunk and returns the offset of its size field.
size_t Priv_Begin(F_Bytes& ioBytes, const char (&inID)[5])
{
    F_Bytes_AppendText(ioBytes, inID);
    const size_t sizeOffset = ioBytes.size();
    F_Bytes_AppendBE32(ioBytes, 0);
    return sizeOffset;
}

void Priv_End(F_Bytes& ioBytes, size_t inSizeOffset)
{
    F_Bytes_PutBE32(ioBytes.data() + inSizeOffset, static_cast<uint32_t>(ioBytes.size() - inSizeOffset - 4));
    if (ioBytes.size() % 2 != 0)
        ioBytes.push_back(0);
}

// COMM up to the rate, and SSND's header: what both writers share.
void Priv_PutComm(F_Bytes& ioBytes, int inChannels, size_t inFrames, int inRate)
{
    F_Bytes_AppendBE16(ioBytes, static_cast<uint32_t>(inChannels));
    F_Bytes_AppendBE32(ioBytes, static_cast<uint32_t>(inFrames));
    F_Bytes_AppendBE16(ioBytes, 16);
    Priv_PutExtended(ioBytes, static_cast<uint32_t>(inRate));
}

size_t Priv_BeginSsnd(F_Bytes& ioBytes)
{
    const size_t ssnd = Priv_Begin(ioBytes, kF_Aiff_SSND);
    F_Bytes_AppendBE32(ioBytes, 0);  // offset
    F_Bytes_AppendBE32(ioBytes, 0);  // block size
    return ssnd;
}

} // namespace

F_Bytes T_Aiff_WriteMono16(int inRate, const std::vector<int16_t>& inSamples)
{
    if (inRate <= 0 || inSamples.empty())
        throw std::runtime_error("empty sound");
    F_Bytes bytes;
    const size_t form = Priv_Begin(bytes, kF_Sound_FORM);
    F_Bytes_AppendText(bytes, kF_Sound_AIFF);
    const size_t comm = Priv_Begin(bytes, kF_Aiff_COMM);
    Priv_PutComm(bytes, 1, inSamples.size(), inRate);
    Priv_End(bytes, comm);
    const size_t ssnd = Priv_BeginSsnd(bytes);
    for (int16_t sample : inSamples)
        F_Bytes_AppendBE16(bytes, static_cast<uint16_t>(sample));
    Priv_End(bytes, ssnd);
    Priv_End(bytes, form);
    return bytes;
}

F_Bytes T_Aiff_WriteStereoIma4(int inRate, const std::vector<int16_t>& inLeft, const std::vector<int16_t>& inRight)
{
    if (inRate <= 0 || inLeft.empty() || inLeft.size() != inRight.size())
        throw std::runtime_error("music channels differ or are empty");
    const size_t packets = (inLeft.size() + kF_Ima4_SamplesPerPacket - 1) / kF_Ima4_SamplesPerPacket;
    F_Bytes bytes;
    const size_t form = Priv_Begin(bytes, kF_Sound_FORM);
    F_Bytes_AppendText(bytes, kF_Sound_AIFC);
    const size_t fver = Priv_Begin(bytes, kF_Aiff_FVER);
    F_Bytes_AppendBE32(bytes, kF_Aiff_AifcVersion);
    Priv_End(bytes, fver);
    const size_t comm = Priv_Begin(bytes, kF_Aiff_COMM);
    Priv_PutComm(bytes, 2, packets, inRate);
    F_Bytes_AppendText(bytes, kF_Aiff_CompressionIma4);
    const std::string name = "IMA 4:1";
    F_Bytes_AppendU8(bytes, static_cast<uint32_t>(name.size()));
    F_Bytes_AppendText(bytes, name);
    if ((name.size() + 1) % 2 != 0)
        bytes.push_back(0);
    Priv_End(bytes, comm);
    const size_t ssnd = Priv_BeginSsnd(bytes);
    T_Ima4_State left, right;
    for (size_t p = 0; p < packets; ++p) {
        const size_t first = p * kF_Ima4_SamplesPerPacket;
        const int count = static_cast<int>(std::min<size_t>(kF_Ima4_SamplesPerPacket, inLeft.size() - first));
        T_Ima4_EncodePacket(inLeft.data() + first, count, left, bytes);
        T_Ima4_EncodePacket(inRight.data() + first, count, right, bytes);
    }
    Priv_End(bytes, ssnd);
    Priv_End(bytes, form);
    return bytes;
}

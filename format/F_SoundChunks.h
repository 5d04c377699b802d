// The sound file layouts: AIFF and AIFC (big-endian) and WAVE (little-endian in RIFF form,
// big-endian in RIFX form). A file is a container header (its id, the size of what follows,
// the form type) and then chunks, each an id, a size and data padded to an even length.
// Offsets below are from the start of a chunk's data; ids are compared as their four bytes.
#pragma once
#include <cstdint>
#include <cstring>

// Containers and chunks.
constexpr char kF_Sound_FORM[] = "FORM";
constexpr char kF_Sound_AIFF[] = "AIFF";
constexpr char kF_Sound_AIFC[] = "AIFC";
constexpr char kF_Sound_RIFF[] = "RIFF";
constexpr char kF_Sound_RIFX[] = "RIFX";
constexpr char kF_Sound_WAVE[] = "WAVE";
constexpr uint32_t kF_Sound_ContainerHeaderSize = 12;
constexpr uint32_t kF_Sound_ContainerOffset_Size = 4;
constexpr uint32_t kF_Sound_ContainerOffset_FormType = 8;
constexpr uint32_t kF_Sound_ChunkHeaderSize = 8;
constexpr uint32_t kF_Sound_ChunkOffset_Size = 4;

// AIFC "FVER": the format version.
constexpr char kF_Aiff_FVER[] = "FVER";
constexpr uint32_t kF_Aiff_AifcVersion = 0xA2805140;

// AIFF "COMM": channels (16), sample frames (32; for ima4 the number of packets), bits (16),
// rate (80-bit extended), and in AIFC the compression type and its name (a Pascal string
// padded to an even length).
constexpr char kF_Aiff_COMM[] = "COMM";
constexpr uint32_t kF_Aiff_COMM_Channels = 0;
constexpr uint32_t kF_Aiff_COMM_Frames = 2;
constexpr uint32_t kF_Aiff_COMM_Bits = 6;
constexpr uint32_t kF_Aiff_COMM_Rate = 8;
constexpr uint32_t kF_Aiff_COMM_Compression = 18;
constexpr uint32_t kF_Aiff_COMM_CompressionName = 22;
constexpr uint32_t kF_Aiff_COMM_MinSizeAIFF = 18;
constexpr uint32_t kF_Aiff_COMM_MinSizeAIFC = 22;
constexpr uint32_t kF_Aiff_ExtendedSize = 10;

// AIFC compression types.
constexpr char kF_Aiff_CompressionNone[] = "NONE";
constexpr char kF_Aiff_CompressionIma4[] = "ima4";
constexpr char kF_Aiff_CompressionIma4Swapped[] = "4ami";
constexpr char kF_Aiff_CompressionMace3[] = "MAC3";
constexpr char kF_Aiff_CompressionMace6[] = "MAC6";

// AIFF "SSND": data offset (32), block size (32), then the sample data.
constexpr char kF_Aiff_SSND[] = "SSND";
constexpr uint32_t kF_Aiff_SSND_Offset = 0;
constexpr uint32_t kF_Aiff_SSND_BlockSize = 4;
constexpr uint32_t kF_Aiff_SSND_HeaderSize = 8;

// AIFC ima4 packets, one a channel in turn: a 2-byte header (the predicted value's top nine
// bits and the step index), then 32 bytes of 4-bit codes, low nibble first.
constexpr int32_t kF_Ima4_PacketSize = 34;
constexpr int32_t kF_Ima4_PacketHeaderSize = 2;
constexpr int32_t kF_Ima4_SamplesPerPacket = 64;

// WAVE "fmt ": format tag (16), channels (16), rate (32), bytes per second (32), block align
// (16), bits (16); for ADPCM then an extra size (16) and the samples per block (16).
constexpr char kF_Wave_fmt[] = "fmt ";
constexpr uint32_t kF_Wave_fmt_FormatTag = 0;
constexpr uint32_t kF_Wave_fmt_Channels = 2;
constexpr uint32_t kF_Wave_fmt_Rate = 4;
constexpr uint32_t kF_Wave_fmt_BytesPerSecond = 8;
constexpr uint32_t kF_Wave_fmt_BlockAlign = 12;
constexpr uint32_t kF_Wave_fmt_Bits = 14;
constexpr uint32_t kF_Wave_fmt_SamplesPerBlock = 18;
constexpr uint32_t kF_Wave_fmt_MinSize = 16;
constexpr uint32_t kF_Wave_fmt_MinSizeADPCM = 20;
constexpr uint16_t kF_Wave_FormatPCM = 1;
constexpr uint16_t kF_Wave_FormatADPCM = 2;
constexpr uint16_t kF_Wave_FormatALaw = 6;
constexpr uint16_t kF_Wave_FormatMuLaw = 7;

// WAVE "data": the samples.
constexpr char kF_Wave_data[] = "data";

// Whether the four bytes are the id.
inline bool F_Sound_IsID(const uint8_t* inBytes, const char (&inID)[5]) { return std::memcmp(inBytes, inID, 4) == 0; }

// The 10-byte big-endian IEEE 754 extended number of an AIFF rate.
double F_Sound_ReadExtended(const uint8_t inBytes[kF_Aiff_ExtendedSize]);
// A whole rate as that number.
void F_Sound_WriteExtended(uint32_t inRate, uint8_t outBytes[kF_Aiff_ExtendedSize]);

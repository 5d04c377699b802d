// The CRC-32 and the stored-Zip writer.
#include "F_Zip.h"

#include <zlib.h>

#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PRIV_CRC32_CARRYLESS 1
#else
#define PRIV_CRC32_CARRYLESS 0
#endif

namespace {
constexpr uint32_t kPriv_MaxSize = 0x7FFFFFFF;        // offsets stay positive 32-bit numbers
constexpr size_t kPriv_MaxField = 0xFFFF;             // lengths and counts are 16-bit

#if PRIV_CRC32_CARRYLESS
// The CRC-32 by carry-less multiplication: four 16-byte lanes are folded forward 64 bytes at
// a time, then into one lane, which is folded 16 bytes at a time, and the last 128 bits are
// reduced to 32 by Barrett's method. The constants are powers of x modulo the (bit-reflected)
// polynomial 0xEDB88320: x^(4*128+32) and x^(4*128-32) for the 64-byte fold, x^(128+32) and
// x^(128-32) for the 16-byte fold, x^64 for the step from 128 to 64 bits, then the polynomial
// and its Barrett quotient. Takes the CRC register as it is (not inverted); inSize is at
// least 64 and a multiple of 16.
alignas(16) constexpr uint64_t kPriv_Fold64[2] = {0x0154442BD4, 0x01C6E41596};
alignas(16) constexpr uint64_t kPriv_Fold16[2] = {0x01751997D0, 0x00CCAA009E};
alignas(16) constexpr uint64_t kPriv_Fold128To64[2] = {0x0163CD6124, 0};
alignas(16) constexpr uint64_t kPriv_Barrett[2] = {0x01DB710641, 0x01F7011641};

__attribute__((target("pclmul,sse4.1"))) inline __m128i Priv_Load(const uint8_t* inAt)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(inAt));
}

// One lane carried forward over the distance the constants stand for, onto the next bytes.
__attribute__((target("pclmul,sse4.1"))) inline __m128i Priv_Fold(__m128i inLane, __m128i inConstants,
                                                                  __m128i inNext)
{
    const __m128i low = _mm_clmulepi64_si128(inLane, inConstants, 0x00);
    const __m128i high = _mm_clmulepi64_si128(inLane, inConstants, 0x11);
    return _mm_xor_si128(_mm_xor_si128(high, low), inNext);
}

__attribute__((target("pclmul,sse4.1"))) uint32_t Priv_CRC32_Carryless(const uint8_t* inBytes, size_t inSize,
                                                                          uint32_t inRegister)
{
    __m128i lane0 = _mm_xor_si128(Priv_Load(inBytes), _mm_cvtsi32_si128(static_cast<int>(inRegister)));
    __m128i lane1 = Priv_Load(inBytes + 16);
    __m128i lane2 = Priv_Load(inBytes + 32);
    __m128i lane3 = Priv_Load(inBytes + 48);
    inBytes += 64;
    inSize -= 64;
    __m128i constants = _mm_load_si128(reinterpret_cast<const __m128i*>(kPriv_Fold64));
    for (; inSize >= 64; inBytes += 64, inSize -= 64) {
        lane0 = Priv_Fold(lane0, constants, Priv_Load(inBytes));
        lane1 = Priv_Fold(lane1, constants, Priv_Load(inBytes + 16));
        lane2 = Priv_Fold(lane2, constants, Priv_Load(inBytes + 32));
        lane3 = Priv_Fold(lane3, constants, Priv_Load(inBytes + 48));
    }
    constants = _mm_load_si128(reinterpret_cast<const __m128i*>(kPriv_Fold16));
    __m128i lane = Priv_Fold(lane0, constants, lane1);
    lane = Priv_Fold(lane, constants, lane2);
    lane = Priv_Fold(lane, constants, lane3);
    for (; inSize >= 16; inBytes += 16, inSize -= 16)
        lane = Priv_Fold(lane, constants, Priv_Load(inBytes));

    // 128 bits to 64, then Barrett reduction to 32.
    const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);
    __m128i t = _mm_clmulepi64_si128(lane, constants, 0x10);
    lane = _mm_xor_si128(_mm_srli_si128(lane, 8), t);
    constants = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kPriv_Fold128To64));
    t = _mm_srli_si128(lane, 4);
    lane = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(lane, low32), constants, 0x00), t);
    constants = _mm_load_si128(reinterpret_cast<const __m128i*>(kPriv_Barrett));
    t = _mm_clmulepi64_si128(_mm_and_si128(lane, low32), constants, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), constants, 0x00);
    lane = _mm_xor_si128(lane, t);
    return static_cast<uint32_t>(_mm_extract_epi32(lane, 1));
}

// Asked at the first call, not at load time: no resolver runs before the sanitizers' runtimes.
bool Priv_HasCarrylessMultiply()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    }();
    return has;
}
#endif
}  // namespace

uint32_t F_Zip_CRC32(const uint8_t* inBytes, size_t inSize, uint32_t inCRC)
{
#if PRIV_CRC32_CARRYLESS
    if (inBytes != nullptr && inSize >= 64 && Priv_HasCarrylessMultiply()) {
        const size_t folded = inSize & ~size_t{15};
        inCRC = ~Priv_CRC32_Carryless(inBytes, folded, ~inCRC);
        inBytes += folded;
        inSize -= folded;
        if (inSize == 0)
            return inCRC;
    }
#endif
    // zlib's crc32_z takes any length (its crc32 only an unsigned int's worth).
    return static_cast<uint32_t>(crc32_z(inCRC, inBytes, inSize));
}

bool F_Zip_Writer::AddEntry(const std::string& inName, const uint8_t* inData, size_t inSize)
{
    return AddEntry(F_Zip_Entry(inName, std::string(reinterpret_cast<const char*>(inData), inSize)));
}

bool F_Zip_Writer::AddEntry(const F_Zip_Entry& inEntry)
{
    const std::string& name = inEntry.name;
    const std::string& data = inEntry.data;
    if (name.empty() || name.size() > kPriv_MaxField || inEntry.localExtra.size() > kPriv_MaxField ||
        inEntry.centralExtra.size() > kPriv_MaxField || data.size() > kPriv_MaxSize ||
        fEntries.size() >= kPriv_MaxField)
        return false;
    const size_t localSize = kF_Zip_LocalHeaderSize + name.size() + inEntry.localExtra.size() + data.size();
    if (fBody.size() + localSize > kPriv_MaxSize)
        return false;
    Priv_Entry entry;
    entry.name = name;
    entry.centralExtra = inEntry.centralExtra;
    entry.method = inEntry.method;
    entry.crc = F_Zip_CRC32(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    entry.centralSize = static_cast<uint32_t>(inEntry.claimedSize >= 0 ? inEntry.claimedSize
                                                                       : static_cast<int64_t>(data.size()));
    entry.localHeaderOffset = static_cast<uint32_t>(fBody.size());

    F_Bytes_AppendLE32(fBody, kF_Zip_LocalSignature);
    F_Bytes_AppendLE16(fBody, kF_Zip_VersionStored);
    F_Bytes_AppendLE16(fBody, 0);  // flags
    F_Bytes_AppendLE16(fBody, entry.method);
    F_Bytes_AppendLE16(fBody, kF_Zip_DosTime);
    F_Bytes_AppendLE16(fBody, kF_Zip_DosDate);
    F_Bytes_AppendLE32(fBody, entry.crc);
    F_Bytes_AppendLE32(fBody, static_cast<uint32_t>(data.size()));
    F_Bytes_AppendLE32(fBody, static_cast<uint32_t>(data.size()));
    F_Bytes_AppendLE16(fBody, static_cast<uint32_t>(name.size()));
    F_Bytes_AppendLE16(fBody, static_cast<uint32_t>(inEntry.localExtra.size()));
    F_Bytes_AppendText(fBody, name);
    F_Bytes_AppendText(fBody, inEntry.localExtra);
    F_Bytes_AppendText(fBody, data);
    fEntries.push_back(std::move(entry));
    return true;
}

F_Bytes F_Zip_Writer::Finish(const std::string& inComment, F_Zip_Layout* outLayout) const
{
    F_Bytes archive = fBody;
    const uint32_t directoryOffset = static_cast<uint32_t>(archive.size());
    for (const Priv_Entry& entry : fEntries) {
        F_Bytes_AppendLE32(archive, kF_Zip_CentralSignature);
        F_Bytes_AppendLE16(archive, kF_Zip_VersionStored);  // made by
        F_Bytes_AppendLE16(archive, kF_Zip_VersionStored);  // needed
        F_Bytes_AppendLE16(archive, 0);                     // flags
        F_Bytes_AppendLE16(archive, entry.method);
        F_Bytes_AppendLE16(archive, kF_Zip_DosTime);
        F_Bytes_AppendLE16(archive, kF_Zip_DosDate);
        F_Bytes_AppendLE32(archive, entry.crc);
        F_Bytes_AppendLE32(archive, entry.centralSize);
        F_Bytes_AppendLE32(archive, entry.centralSize);
        F_Bytes_AppendLE16(archive, static_cast<uint32_t>(entry.name.size()));
        F_Bytes_AppendLE16(archive, static_cast<uint32_t>(entry.centralExtra.size()));
        F_Bytes_AppendLE16(archive, 0);  // comment length
        F_Bytes_AppendLE16(archive, 0);  // disk number start
        F_Bytes_AppendLE16(archive, 0);  // internal attributes
        F_Bytes_AppendLE32(archive, 0);  // external attributes
        F_Bytes_AppendLE32(archive, entry.localHeaderOffset);
        F_Bytes_AppendText(archive, entry.name);
        F_Bytes_AppendText(archive, entry.centralExtra);
    }
    const uint32_t endOffset = static_cast<uint32_t>(archive.size());
    const std::string comment = inComment.substr(0, kF_Zip_MaxCommentLength);
    F_Bytes_AppendLE32(archive, kF_Zip_EndSignature);
    F_Bytes_AppendLE16(archive, 0);  // this disk
    F_Bytes_AppendLE16(archive, 0);  // the disk with the directory
    F_Bytes_AppendLE16(archive, static_cast<uint32_t>(fEntries.size()));
    F_Bytes_AppendLE16(archive, static_cast<uint32_t>(fEntries.size()));
    F_Bytes_AppendLE32(archive, endOffset - directoryOffset);
    F_Bytes_AppendLE32(archive, directoryOffset);
    F_Bytes_AppendLE16(archive, static_cast<uint32_t>(comment.size()));
    F_Bytes_AppendText(archive, comment);
    if (outLayout != nullptr)
        *outLayout = F_Zip_Layout{directoryOffset, endOffset};
    return archive;
}

// The sound-file readers: every accepted form and every refusal, the conversions of 8-bit
// samples, IMA4 repacking and the 80-bit rates of AIFF headers.
#include "SoundTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Builds AIFF, AIFC and WAVE images byte by byte, loads each through TestLoadImage and checks the
// sound ref that ST_LoadIndirect returns: its 16.16 rate, its sample count, its tags and its
// packed 4-bit codes. One table covers the accepted forms and another the refusals, and every
// refusal must also leave the ref null. Further tests check three things: 8-bit and 16-bit samples
// in every byte order give the same codes, IMA4 packets are unpacked into the ref's code order,
// and 80-bit extended rates are decoded and held inside the 16.16 rate. kMono16 holds four
// big-endian 16-bit samples that many cases share.
const std::string kMono16 = TestSamples16({100, -200, 3000, -4000}, true);

// Wraps an SSND chunk in a mono, 16-bit, 22,050 Hz AIFF form, so a case only has to vary its sound
// data.
std::string Aiff16(const std::string& inSsnd) { return TestForm("AIFF", TestComm(1, 16, 22050) + inSsnd); }

// Copies all code words of a ref, four 4-bit codes per 16-bit word, rounding up: 5 samples give (5
// + 3) / 4 = 2 words. Comparing two such vectors therefore also compares the unused nibbles of the
// last word.
std::vector<uint16_t> Codes(const TestSoundRefPtr& inRef)
{
    const ST_SoundRefHeader header = ST_SoundRef_ReadHeader(inRef.get());
    const uint16_t* codes = ST_SoundRef_GetCodes(inRef.get());
    return std::vector<uint16_t>(codes, codes + (header.numSamples + 3) / 4);
}
}  // namespace

TEST(SoundFile, ReadsEveryAcceptedForm)
{
    struct Case {
        const char* name;
        std::string image;
        uint32_t rate;
        uint32_t numSamples;
    };
    // Ten 34-byte packets. The expected 640 samples is 10 × 64, the per-packet count that the IMA4
    // test below confirms for a single packet.
    const std::string imaPackets(10 * 34, '\x11');
    const Case cases[] = {
        {"AIFF 16-bit", Aiff16(TestSsnd(kMono16)), 22050, 4},
        {"AIFF 8-bit", TestForm("AIFF", TestComm(1, 8, 11025) + TestSsnd("\x01\x02\x03")), 11025, 3},
        {"AIFF with a data offset", Aiff16(TestSsnd(kMono16, 6)), 22050, 4},
        {"AIFF with other chunks first",
         TestForm("AIFF", TestChunk("NAME", "odd") + TestComm(1, 16, 8000) + TestChunk("ANNO", "x") + TestSsnd(kMono16)),
         8000, 4},
        {"AIFC uncompressed", TestForm("AIFC", TestComm(1, 16, 44100, "NONE") + TestSsnd(kMono16)), 44100, 4},
        {"AIFC IMA4: 10 packets", TestForm("AIFC", TestComm(1, 16, 22050, "ima4") + TestSsnd(imaPackets)), 22050, 640},
        {"RIFF WAVE 16-bit", TestWave(TestFmt(1, 1, 22050, 16) + TestChunk("data", TestSamples16({1, 2, 3, 4, 5}, false), false)),
         22050, 5},
        {"RIFF WAVE 8-bit", TestWave(TestFmt(1, 1, 11025, 8) + TestChunk("data", std::string(12, '\x80'), false)), 11025, 12},
        {"RIFX WAVE 16-bit",
         TestWave(TestFmt(1, 1, 22050, 16, true) + TestChunk("data", TestSamples16({1, 2, 3, 4, 5}, true), true), true),
         22050, 5},
    };
    for (const Case& c : cases) {
        TestSoundRefPtr ref;
        // TestComm writes a frame count of 0, yet the expected sample counts are 4, 3 and so on,
        // so the count comes from the sound data and not from COMM.
        ASSERT_EQ(TestLoadImage(c.image, ref), kST_Err_None) << c.name;
        const ST_SoundRefHeader header = ST_SoundRef_ReadHeader(ref.get());
        // The header rate is 16.16 fixed point, so the whole Hz value is shifted left by 16: 22050
        // (0x5622) must read back as 0x56220000.
        EXPECT_EQ(header.rate, c.rate << 16) << c.name;
        EXPECT_EQ(header.numSamples, c.numSamples) << c.name;
        // Whatever the container, the ref must start with the tag asnd and hold AMIm at its format
        // offset.
        EXPECT_EQ(std::memcmp(ref.get(), "asnd", 4), 0) << c.name;
        EXPECT_EQ(std::memcmp(ref.get() + kST_SoundRef_Offset_Format, "AMIm", 4), 0) << c.name;
    }
}

TEST(SoundFile, RefusesWithTheRightCode)
{
    struct Case {
        const char* name;
        std::string image;
        int16_t error;
    };
    std::string cutContainer = Aiff16(TestSsnd(kMono16));
    // Dropping the last byte leaves the FORM size claiming one byte more than the image holds.
    cutContainer.resize(cutContainer.size() - 1);
    std::string ssndPastContainer = TestForm("AIFF", TestComm(1, 16, 22050) + TestChunk("SSND", std::string(16, '\0')));
    // With a big-endian size, the field occupies the four bytes just before the 16 data bytes, so
    // size - 17 is its low byte.
    ssndPastContainer[ssndPastContainer.size() - 17] = 40;  // the SSND size now runs past the end
    // Read off the table: a short, unknown or truncated container gives NotSoundImage; a known
    // container with missing, too small or inconsistent chunks gives DamagedImage; readable but
    // unsupported channels, bit depths or compression give CannotPlay. The WAVE cases with format
    // tag 2 and with a 14-byte fmt expect DamagedImage.
    const Case cases[] = {
        {"too short", "FORM", kST_Err_NotSoundImage},
        {"neither FORM nor RIFF", std::string(32, 'x'), kST_Err_NotSoundImage},
        {"another FORM type", TestForm("8SVX", TestComm(1, 16, 22050)), kST_Err_NotSoundImage},
        {"container larger than the data", cutContainer, kST_Err_NotSoundImage},
        {"RIFF but not WAVE", "RIFF" + TestLE32(4) + "AVI ", kST_Err_NotSoundImage},
        {"no COMM", TestForm("AIFF", TestSsnd(kMono16)), kST_Err_DamagedImage},
        {"COMM too small", TestForm("AIFF", TestChunk("COMM", std::string(16, '\0')) + TestSsnd(kMono16)),
         kST_Err_DamagedImage},
        {"AIFC COMM without a compression type", TestForm("AIFC", TestComm(1, 16, 22050) + TestSsnd(kMono16)),
         kST_Err_DamagedImage},
        {"no SSND", TestForm("AIFF", TestComm(1, 16, 22050)), kST_Err_DamagedImage},
        {"SSND of 8 bytes", TestForm("AIFF", TestComm(1, 16, 22050) + TestChunk("SSND", std::string(8, '\0'))),
         kST_Err_DamagedImage},
        {"SSND past the container", ssndPastContainer, kST_Err_DamagedImage},
        {"SSND offset past its chunk",
         TestForm("AIFF", TestComm(1, 16, 22050) + TestChunk("SSND", TestBE32(0x7FFFFFF0) + TestBE32(0) + kMono16)),
         kST_Err_DamagedImage},
        {"stereo AIFF", TestForm("AIFF", TestComm(2, 16, 22050) + TestSsnd(kMono16)), kST_Err_CannotPlay},
        {"AIFC MAC3", TestForm("AIFC", TestComm(1, 8, 22050, "MAC3") + TestSsnd(kMono16)), kST_Err_CannotPlay},
        {"24-bit samples", TestForm("AIFF", TestComm(1, 24, 22050) + TestSsnd(kMono16)), kST_Err_CannotPlay},
        {"WAVE format tag 2", TestWave(TestFmt(2, 1, 22050, 4) + TestChunk("data", std::string(20, '\0'), false)),
         kST_Err_DamagedImage},
        {"WAVE without data", TestWave(TestFmt(1, 1, 22050, 16)), kST_Err_DamagedImage},
        {"WAVE data of 9 bytes", TestWave(TestFmt(1, 1, 22050, 8) + TestChunk("data", std::string(9, '\0'), false)),
         kST_Err_DamagedImage},
        {"WAVE fmt of 14 bytes",
         TestWave(TestChunk("fmt ", std::string(14, '\0'), false) + TestChunk("data", std::string(20, '\0'), false)),
         kST_Err_DamagedImage},
        {"stereo WAVE", TestWave(TestFmt(1, 2, 22050, 16) + TestChunk("data", std::string(20, '\0'), false)),
         kST_Err_CannotPlay},
    };
    for (const Case& c : cases) {
        TestSoundRefPtr ref;
        EXPECT_EQ(TestLoadImage(c.image, ref), c.error) << c.name;
        // A refusal must leave nothing for the caller to dispose.
        EXPECT_EQ(ref, nullptr) << c.name;
    }
}

TEST(SoundFile, EightBitSamplesBecomeTheByteInBothHalves)
{
    // Unsigned WAVE bytes 128 and 255 are the signed bytes 0 and 127: 0 and 0x7F7F. Signed
    // AIFF bytes are taken as they are.
    const std::vector<int16_t> wide = {0, 0x7F7F, 0x7F7F, static_cast<int16_t>(0x8080), 0, 0x0101, 0, 0x7F7F, 0, 0};
    TestSoundRefPtr expected;
    ASSERT_EQ(TestLoadImage(TestWave(TestFmt(1, 1, 11025, 16) +
                                     TestChunk("data", TestSamples16(wide, false), false)),
                            expected),
              kST_Err_None);
    TestSoundRefPtr unsignedBytes;
    ASSERT_EQ(TestLoadImage(TestWave(TestFmt(1, 1, 11025, 8) +
                                     TestChunk("data", std::string("\x80\xFF\xFF\x00\x80\x81\x80\xFF\x80\x80", 10), false)),
                            unsignedBytes),
              kST_Err_None);
    TestSoundRefPtr signedBytes;
    ASSERT_EQ(TestLoadImage(TestForm("AIFF", TestComm(1, 8, 11025) +
                                                 TestSsnd(std::string("\x00\x7F\x7F\x80\x00\x01\x00\x7F\x00\x00", 10))),
                            signedBytes),
              kST_Err_None);
    // Equal codes show that both 8-bit paths feed the encoder the same 16-bit stream as the 16-bit
    // reference.
    EXPECT_EQ(Codes(unsignedBytes), Codes(expected));
    EXPECT_EQ(Codes(signedBytes), Codes(expected));
}

TEST(SoundFile, SixteenBitSamplesAreEncodedAlikeInEveryByteOrder)
{
    // The list includes both extremes, so a wrongly ordered byte in any of the three images
    // changes the codes.
    const std::vector<int16_t> samples = {0, 1000, 20000, -32768, 32767, -5};
    TestSoundRefPtr aiff;
    TestSoundRefPtr riff;
    TestSoundRefPtr rifx;
    ASSERT_EQ(TestLoadImage(Aiff16(TestSsnd(TestSamples16(samples, true))), aiff), kST_Err_None);
    ASSERT_EQ(TestLoadImage(TestWave(TestFmt(1, 1, 22050, 16) + TestChunk("data", TestSamples16(samples, false), false)),
                            riff),
              kST_Err_None);
    ASSERT_EQ(TestLoadImage(TestWave(TestFmt(1, 1, 22050, 16, true) + TestChunk("data", TestSamples16(samples, true), true),
                                     true),
                            rifx),
              kST_Err_None);
    // All three byte orders must give identical codes. The check that follows reads the first
    // word, whose top byte holds the first two codes, because codes are packed most significant
    // nibble first (TestMakeSoundRef packs them the same way).
    EXPECT_EQ(Codes(aiff), Codes(riff));
    EXPECT_EQ(Codes(rifx), Codes(riff));
    // The reference encoder from 0 and index 0: sample 0 gives code 0, then 1000 gives code 7.
    EXPECT_EQ(Codes(riff)[0] >> 8, 0x07);
}

TEST(SoundFile, IMA4PacketsLoseTheirHeadersAndTurnTheirNibbles)
{
    // One packet: a 2-byte header, then bytes 0x21 0x43 ... hold the codes 1, 2, 3, 4, ...
    std::string packet = "\xAB\xCD";
    // Byte i holds code 2i + 1 in its low nibble and 2i + 2 in its high nibble, each wrapped to 4
    // bits: i = 0 gives 0x21, and i = 7 gives (16 & 15) << 4 | 15 = 0x0F.
    for (int i = 0; i < 32; ++i)
        packet += static_cast<char>(((2 * i + 2) & 15) << 4 | ((2 * i + 1) & 15));
    TestSoundRefPtr ref;
    ASSERT_EQ(TestLoadImage(TestForm("AIFC", TestComm(1, 16, 22050, "ima4") + TestSsnd(packet)), ref), kST_Err_None);
    const uint16_t* codes = ST_SoundRef_GetCodes(ref.get());
    // The 2-byte packet header is dropped and the 32 data bytes give 64 codes. Low nibbles come
    // first, so code k is (k + 1) & 15, which wraps to 0 at k = 15.
    ASSERT_EQ(ST_SoundRef_ReadHeader(ref.get()).numSamples, 64u);
    for (uint32_t k = 0; k < 64; ++k)
        EXPECT_EQ(ST_SoundRef_GetCode(codes, k), (k + 1) & 15) << k;
}

TEST(SoundFile, ExtendedRates)
{
    struct Case {
        std::string bytes;
        double value;
    };
    const Case cases[] = {
        {TestExtended(44100), 44100.0},
        {TestExtended(22050), 22050.0},
        {TestExtended(11025), 11025.0},
        {TestExtended(1), 1.0},
        {std::string(10, '\0'), 0.0},
        // 22,254.545... of old machines: exponent 0x400D, mantissa 0xADDD1745D145826B.
        {"\x40\x0D\xAD\xDD\x17\x45\xD1\x45\x82\x6B", 22254.54545454},
        {std::string("\xC0\x0E\xAC\x44\0\0\0\0\0\0", 10), -44100.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ConvertFromIeeeExtended(reinterpret_cast<const uint8_t*>(c.bytes.data())), c.value);
    // An exponent of all ones with a zero mantissa must decode to infinity.
    EXPECT_TRUE(std::isinf(ConvertFromIeeeExtended(reinterpret_cast<const uint8_t*>("\x7F\xFF\0\0\0\0\0\0\0\0"))));

    // The 16.16 rate of a sound is truncated, and rates out of range are held inside it.
    struct RateCase {
        std::string extended;
        uint32_t rate;
    };
    // The first rate truncates 22,254.545... to 0x56EE.8BA2, with 0x56EE = 22254. The negative
    // rate is held at 0, and infinity is held at the largest 16.16 value.
    const RateCase rates[] = {
        {"\x40\x0D\xAD\xDD\x17\x45\xD1\x45\x82\x6B", 0x56EE8BA2},
        {std::string("\xC0\x0E\xAC\x44\0\0\0\0\0\0", 10), 0},
        {std::string("\x7F\xFF\0\0\0\0\0\0\0\0", 10), 0xFFFFFFFF},
    };
    for (const RateCase& r : rates) {
        // A hand-built COMM chunk (one channel, a frame count of 0, 16 bits) puts the raw 10 rate
        // bytes in unchanged instead of passing through TestExtended.
        const std::string comm = TestChunk("COMM", TestBE16(1) + TestBE32(0) + TestBE16(16) + r.extended);
        TestSoundRefPtr ref;
        ASSERT_EQ(TestLoadImage(TestForm("AIFF", comm + TestSsnd(kMono16)), ref), kST_Err_None);
        EXPECT_EQ(ST_SoundRef_ReadHeader(ref.get()).rate, r.rate);
    }
}

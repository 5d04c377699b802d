// The tagged-text parser: key search in file order, the typed value readers, the
// destructive token split used by the list readers and text formats, and error reports.
#include "U_Token.h"

#include "U_App.h"
#include "U_Pixel16.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// Typed values are read from at most this many characters.
constexpr int kPriv_MaxNumberText = 31;

// The three statics are the parse state shared by every reader: set-up fills them and Priv_Report
// reads them. The name buffer is zero-filled and given at most 31 characters, so it is always
// terminated.
char sPriv_ParseFileName[32] = "";
bool sPriv_ParseErrorFound = false;
bool sPriv_ReportParseErrors = false;

// With reporting off, nothing is logged and the error flag is not set either, so
// U_Token_WereErrorsFoundInParsing stays false for a quiet parse. The position logged is the
// search start the caller passed, not where the fault lies in the text.
void Priv_Report(const char* inMessage, int inPosition, const char* inKey)
{
    if (!sPriv_ReportParseErrors)
        return;
    sPriv_ParseErrorFound = true;
    U_App_Log("\n    FILE PARSING ERROR:  \"%s\"", inMessage);
    U_App_Log("    Error found at position %i in file:  \"%s\"", inPosition, sPriv_ParseFileName);
    U_App_Log("    Key string:  \"%s\"\n", inKey != nullptr ? inKey : "");
}

// Whether a search may start at text + position: inside the text or at its terminator.
bool Priv_PositionInText(const char* inText, int inPosition)
{
    // memchr over the first inPosition bytes finds no zero only when the terminator lies at or
    // after the position. For "ab" (terminator at 2), position 2 scans "ab" and passes, position 3
    // scans "ab" plus the zero and fails, and position 0 scans nothing and passes.
    return inPosition >= 0 && std::memchr(inText, 0, static_cast<size_t>(inPosition)) == nullptr;
}

// The first characters of a value (at most 31) as a terminated text.
void Priv_CopyValue(const char* inValue, int inLength, char outText[kPriv_MaxNumberText + 1])
{
    // Clamps to 31 characters and zero-fills all 32 bytes, so the copy is terminated even though
    // the value in the text is not. A 40-character value keeps only its first 31.
    const int length = inLength < kPriv_MaxNumberText ? inLength : kPriv_MaxNumberText;
    std::memset(outText, 0, kPriv_MaxNumberText + 1);
    std::memcpy(outText, inValue, static_cast<size_t>(length));
}

// Only Found carries the three offsets; each other result maps to one report in Priv_ReportFind.
enum Priv_FindResult { kPriv_Found, kPriv_NoKey, kPriv_NoStart, kPriv_NoEnd };

// The token split: from the key, the first start marker ends the key's piece; the value
// begins after it and after any end markers that follow at once, and runs to the next end
// marker. Markers are sets of delimiter characters, as for the standard token split.
Priv_FindResult Priv_Find(const char* inText, int inPosition, const char* inKey, const char* inStartMarker,
                          const char* inEndMarker, size_t& outStartMarker, size_t& outValue, size_t& outValueEnd)
{
    // Trace for text "NAME = [abc]", key "NAME", start "[" and end "]": the key is at 0, and no
    // start-marker character begins it. The first '[' is at 7, the value starts at 8, no ']'
    // follows at once, and the end ']' is at 11. "NAME []" fails with NoEnd, since skipping the
    // ']' leaves the value at the terminator. A start-marker character inside the key itself is
    // taken as the start.
    const char* key = std::strstr(inText + inPosition, inKey);
    if (key == nullptr)
        return kPriv_NoKey;
    const char* piece = key + std::strspn(key, inStartMarker);
    const char* start = piece + std::strcspn(piece, inStartMarker);
    if (*start == 0 || *inStartMarker == 0)
        return kPriv_NoStart;
    const char* value = start + 1;
    value += std::strspn(value, inEndMarker);
    const char* end = value + std::strcspn(value, inEndMarker);
    if (*value == 0 || *end == 0 || *inEndMarker == 0)
        return kPriv_NoEnd;
    outStartMarker = static_cast<size_t>(start - inText);
    outValue = static_cast<size_t>(value - inText);
    outValueEnd = static_cast<size_t>(end - inText);
    return kPriv_Found;
}

// Null pointers or a position past the terminator make the callers return NULL with no report.
bool Priv_Arguments(const char* inText, int inPosition, const char* inKey, const char* inStartMarker,
                    const char* inEndMarker)
{
    return inText != nullptr && inKey != nullptr && inStartMarker != nullptr && inEndMarker != nullptr &&
           Priv_PositionInText(inText, inPosition);
}

void Priv_ReportFind(Priv_FindResult inResult, int inPosition, const char* inKey)
{
    if (inResult == kPriv_NoKey)
        Priv_Report("Couldn't find KEY.", inPosition, inKey);
    else if (inResult == kPriv_NoStart)
        Priv_Report("Couldn't find START marker", inPosition, inKey);
    else if (inResult == kPriv_NoEnd)
        Priv_Report("Couldn't find END marker", inPosition, inKey);
}
}  // namespace

// Must run before each file's parse, since it clears the error flag left by the previous file. A
// name longer than 31 characters is cut; the buffer is zeroed first, so strncpy's copy stays
// terminated.
void U_Token_SetUpForParsing(const char* inFileName, bool inReportErrors)
{
    sPriv_ParseErrorFound = false;
    sPriv_ReportParseErrors = inReportErrors;
    std::memset(sPriv_ParseFileName, 0, sizeof(sPriv_ParseFileName));
    if (inFileName != nullptr)
        std::strncpy(sPriv_ParseFileName, inFileName, sizeof(sPriv_ParseFileName) - 1);
}

// Stays true from the first reported error until the next set-up.
bool U_Token_WereErrorsFoundInParsing() { return sPriv_ParseErrorFound; }

// Goes through the same switch, so it too logs and sets the flag only when reporting is on.
void U_Token_ReportError(const char* inMessage, int inPosition, const char* inKey)
{
    Priv_Report(inMessage, inPosition, inKey);
}

// Unlike Priv_Find, markers here are whole strings matched with strstr, and the start marker is
// sought only after the full key. The key is the first occurrence of its characters from the
// position, even inside a longer word. A missing key returns NULL with no report, since the typed
// readers report it; missing markers are reported here. On failure the position is unchanged.
// Trace: "W<12> H<7>", key "H", position 0 gives the key at 6, start at 7, value at 8 and end at
// 9, so it returns length 1 and position 9.
const char* U_Token_GetPtrAndLength(const char* inText, const char* inKey, int& inOutPosition, int& outLength,
                                    const char* inStartMarker, const char* inEndMarker)
{
    if (!Priv_Arguments(inText, inOutPosition, inKey, inStartMarker, inEndMarker) || *inStartMarker == 0 ||
        *inEndMarker == 0)
        return nullptr;
    const char* key = std::strstr(inText + inOutPosition, inKey);
    if (key == nullptr)
        return nullptr;
    const char* start = std::strstr(key + std::strlen(inKey), inStartMarker);
    if (start == nullptr) {
        Priv_Report("Couldn't find START marker", inOutPosition, inKey);
        return nullptr;
    }
    const char* value = start + std::strlen(inStartMarker);
    const char* end = std::strstr(value, inEndMarker);
    if (end == nullptr) {
        Priv_Report("Couldn't find END marker", inOutPosition, inKey);
        return nullptr;
    }
    outLength = static_cast<int>(end - value);
    inOutPosition = static_cast<int>(end - inText);
    return value;
}

// The ID is the value's raw bytes, copied without a terminator, and its length must equal
// sizeof(G_GameObject_ID). A missing marker is reported twice: once by U_Token_GetPtrAndLength and
// once here as a missing key.
void U_Token_GetID(const char* inText, int& inOutPosition, const char* inKey, G_GameObject_ID& outID)
{
    // The start position is saved because the search moves inOutPosition on success, and the
    // length report must still name where the search began.
    const int position = inOutPosition;
    int length = 0;
    const char* value = U_Token_GetPtrAndLength(inText, inKey, inOutPosition, length, "<", ">");
    if (value == nullptr)
        Priv_Report("Couldn't find KEY for an ID", position, inKey);
    else if (length != static_cast<int>(sizeof(G_GameObject_ID)))
        Priv_Report("Invalid ID Length (must be 4 characters long)", position, inKey);
    else
        std::memcpy(&outID, value, sizeof(G_GameObject_ID));
}

// An empty "<>" is reported. A value that does not scan as a number ("<abc>") leaves outValue
// unchanged with no report. Only the first 31 characters are scanned under ScanInt's %i rules, so
// "<0x10>" gives 16.
void U_Token_GetInt(const char* inText, int& inOutPosition, const char* inKey, int& outValue)
{
    const int position = inOutPosition;
    int length = 0;
    const char* value = U_Token_GetPtrAndLength(inText, inKey, inOutPosition, length, "<", ">");
    if (value == nullptr) {
        Priv_Report("Couldn't find KEY for an Integer", position, inKey);
        return;
    }
    if (length == 0) {
        Priv_Report("Invalid Integer Length (must be 1 or more characters)", position, inKey);
        return;
    }
    char text[kPriv_MaxNumberText + 1];
    Priv_CopyValue(value, length, text);
    U_Token_ScanInt(text, outValue);
}

// Same steps as U_Token_GetInt, but with strtof's forms: "<2.5>" gives 2.5 and "<1e3>" gives 1000.
void U_Token_GetFloat(const char* inText, int& inOutPosition, const char* inKey, float& outValue)
{
    const int position = inOutPosition;
    int length = 0;
    const char* value = U_Token_GetPtrAndLength(inText, inKey, inOutPosition, length, "<", ">");
    if (value == nullptr) {
        Priv_Report("Couldn't find KEY for a Float", position, inKey);
        return;
    }
    if (length == 0) {
        Priv_Report("Invalid Floating Point Length (must be 1 or more characters)", position, inKey);
        return;
    }
    char text[kPriv_MaxNumberText + 1];
    Priv_CopyValue(value, length, text);
    U_Token_ScanFloat(text, outValue);
}

// Unlike the number readers, a found non-empty value always writes outValue. Only the exact,
// case-sensitive text "TRUE" gives true; "true", "1" or " TRUE" give false.
void U_Token_GetBoolean(const char* inText, int& inOutPosition, const char* inKey, bool& outValue)
{
    const int position = inOutPosition;
    int length = 0;
    const char* value = U_Token_GetPtrAndLength(inText, inKey, inOutPosition, length, "<", ">");
    if (value == nullptr) {
        Priv_Report("Couldn't find KEY for a Boolean", position, inKey);
        return;
    }
    if (length == 0) {
        Priv_Report("Invalid Boolean Length (must be 1 or more characters)", position, inKey);
        return;
    }
    char text[kPriv_MaxNumberText + 1];
    Priv_CopyValue(value, length, text);
    outValue = std::strcmp(text, "TRUE") == 0;
}

// Makes no reports of its own beyond the marker ones from the search, and an empty value gives an
// empty text. The copy holds at most inSize - 1 characters after zero-filling, so inSize 8 and
// "HELLO WORLD" give "HELLO W". A null buffer or an inSize below 1 leaves the buffer alone, though
// the position has already moved.
void U_Token_GetString(const char* inText, int& inOutPosition, const char* inKey, char* outValue, int inSize)
{
    int length = 0;
    const char* value = U_Token_GetPtrAndLength(inText, inKey, inOutPosition, length, "<", ">");
    if (value == nullptr || outValue == nullptr || inSize < 1)
        return;
    std::memset(outValue, 0, static_cast<size_t>(inSize));
    std::memcpy(outValue, value, static_cast<size_t>(length < inSize - 1 ? length : inSize - 1));
}

// Every failure ends in the single "Invalid COLOR." report with outPixel unchanged: a missing key,
// a missing marker, or text the pixel conversion rejects. An empty value is passed to the
// conversion rather than rejected.
void U_Token_GetColor(const char* inText, int& inOutPosition, const char* inKey, uint16_t& outPixel)
{
    const int position = inOutPosition;
    int length = 0;
    const char* value = U_Token_GetPtrAndLength(inText, inKey, inOutPosition, length, "<", ">");
    char text[kPriv_MaxNumberText + 1];
    U_Pixel16 pixel = 0;
    if (value != nullptr) {
        Priv_CopyValue(value, length, text);
        if (U_Pixel16_HTMLStringToPixel16(text, &pixel)) {
            outPixel = pixel;
            return;
        }
    }
    Priv_Report("Invalid COLOR.", position, inKey);
}

// The rectangle is zeroed before any search, so a failed read yields all zeros, not the previous
// rectangle.
void U_Token_GetRect(const char* inText, int& inOutPosition, const char* inKey, U_Rect& outRect)
{
    outRect = U_Rect{0, 0, 0, 0};
    const int position = inOutPosition;
    int length = 0;
    const char* value = U_Token_GetPtrAndLength(inText, inKey, inOutPosition, length, "<", ">");
    if (value == nullptr) {
        Priv_Report("Couldn't find KEY for a RECT", position, inKey);
        return;
    }
    if (length == 0) {
        Priv_Report("Invalid length for a RECT.", position, inKey);
        return;
    }
    // The value is copied into a std::string because it is not terminated at its end marker;
    // unlike the number readers, this has no 31-character limit.
    U_Token_ScanRect(std::string(value, static_cast<size_t>(length)).c_str(), outRect);
}

// Reports a missing key too, unlike U_Token_GetPtrAndLength, and outPosition is the value's first
// character rather than the end marker. Markers are character sets, as in Priv_Find.
const char* U_Token_Find(const char* inText, int inPosition, const char* inKey, int& outPosition, int& outLength,
                         const char* inStartMarker, const char* inEndMarker)
{
    if (!Priv_Arguments(inText, inPosition, inKey, inStartMarker, inEndMarker))
        return nullptr;
    size_t start = 0, value = 0, end = 0;
    const Priv_FindResult result = Priv_Find(inText, inPosition, inKey, inStartMarker, inEndMarker, start, value, end);
    if (result != kPriv_Found) {
        Priv_ReportFind(result, inPosition, inKey);
        return nullptr;
    }
    outPosition = static_cast<int>(value);
    outLength = static_cast<int>(end - value);
    return inText + value;
}

char* U_Token_Get(char* inOutText, int inPosition, const char* inKey, int& outPosition, const char* inStartMarker,
                  const char* inEndMarker)
{
    if (!Priv_Arguments(inOutText, inPosition, inKey, inStartMarker, inEndMarker))
        return nullptr;
    size_t start = 0, value = 0, end = 0;
    const Priv_FindResult result =
        Priv_Find(inOutText, inPosition, inKey, inStartMarker, inEndMarker, start, value, end);
    if (result != kPriv_Found) {
        Priv_ReportFind(result, inPosition, inKey);
        return nullptr;
    }
    // Zeroing the start marker ends the text there. Strstr from any earlier position stops at it,
    // and Priv_PositionInText rejects any later one, so a second search in the same buffer sees
    // only the text before this value's marker. For "A<1> B<2>" with key "B", the '<' at 6 and the
    // '>' at 8 become zeros and "2" is returned at offset 7.
    inOutText[start] = 0;
    inOutText[end] = 0;
    outPosition = static_cast<int>(value);
    return inOutText + value;
}

// The missing-key log is written whatever the report switch says; with reporting on, the same miss
// is reported again through Priv_ReportFind.
char* U_Token_Get(char* inOutText, const char* inKey, const char* inStartMarker, const char* inEndMarker)
{
    if (inOutText != nullptr && inKey != nullptr && std::strstr(inOutText, inKey) == nullptr)
        U_App_Log("ERROR: Token - Couldn't find search string (%s)", inKey);
    int position = 0;
    return U_Token_Get(inOutText, 0, inKey, position, inStartMarker, inEndMarker);
}

// Base 0 gives the %i forms: "0x1F" is 31 and "017" is 15. Leading blanks are skipped and text
// after the digits is ignored, so "12abc" gives 12. errno is restored so that an overflow's ERANGE
// does not reach callers.
bool U_Token_ScanInt(const char* inText, int& outValue)
{
    if (inText == nullptr)
        return false;
    char* end = nullptr;
    const int savedErrno = errno;
    // Where long holds 64 bits, "4294967297" scans whole and keeps only its low 32 bits, giving 1.
    const long value = std::strtol(inText, &end, 0);
    errno = savedErrno;
    if (end == inText)
        return false;
    // As the standard scan stores it: the low 32 bits.
    outValue = static_cast<int>(static_cast<uint32_t>(static_cast<unsigned long>(value)));
    return true;
}

// strtof also takes exponents, "inf" and "nan". An overflow gives HUGE_VALF, with errno restored
// as for integers.
bool U_Token_ScanFloat(const char* inText, float& outValue)
{
    if (inText == nullptr)
        return false;
    char* end = nullptr;
    const int savedErrno = errno;
    const float value = std::strtof(inText, &end);
    errno = savedErrno;
    if (end == inText)
        return false;
    outValue = value;
    return true;
}

// Pieces fill left, top, right and bottom in turn. A piece that does not scan still uses up its
// field, which keeps what it held, so "1,x,3,4" writes 1, 3 and 4 and leaves top alone. Empty
// pieces are skipped, so "1,,2" sets left 1 and top 2. A fifth piece is ignored, and fields never
// reached are not written.
void U_Token_ScanRect(const char* inText, U_Rect& outRect)
{
    int32_t* const fields[4] = {&outRect.left, &outRect.top, &outRect.right, &outRect.bottom};
    int field = 0;
    const char* piece = inText;
    while (piece != nullptr && field < 4) {
        // Empty pieces between commas are skipped, as by the standard token split.
        piece += std::strspn(piece, ",");
        if (*piece == 0)
            break;
        const size_t length = std::strcspn(piece, ",");
        const std::string number(piece, length);
        int value = 0;
        if (U_Token_ScanInt(number.c_str(), value))
            *fields[field] = value;
        ++field;
        piece += length;
    }
}

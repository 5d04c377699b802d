// The tagged-text parser and the list tags built on it.
#include "PakTestSupport.h"

#include "U_Pak.h"
#include "U_Token.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using TokenTest = PakTest;

// Each case pairs a text with a reader that checks what it left in its output, and with whether
// the parse should be flagged as an error. Outputs start from sentinels, so an untouched value is
// visible.
TEST_F(TokenTest, TypedReadersReadTheirValueForms)
{
    struct Case {
        const char* text;
        std::function<bool(const char*, int&)> readsAsExpected;
        bool error;
    };
    // The reader accepts base prefixes: "010" reads as octal 8 and "0x1F" as 31. Spaces inside the
    // markers and a missing space before "<" are accepted. "abc" leaves -99 without a flag, while
    // empty markers, a missing "<" or a missing key are flagged.
    auto intIs = [](int expected) {
        return [expected](const char* text, int& position) {
            int value = -99;
            U_Token_GetInt(text, position, "#v_INT", value);
            return value == expected;
        };
    };
    auto floatIs = [](float expected) {
        return [expected](const char* text, int& position) {
            float value = -99.0f;
            U_Token_GetFloat(text, position, "#v_FLOAT", value);
            return value == expected;
        };
    };
    // Only the exact text TRUE yields true. "true" and "TRUE " both overwrite a true value with
    // false, and empty markers leave it unchanged but flagged.
    auto boolIs = [](bool expected, bool before) {
        return [expected, before](const char* text, int& position) {
            bool value = before;
            U_Token_GetBoolean(text, position, "#v_BOOL", value);
            return value == expected;
        };
    };
    // An ID must have exactly four characters; three or five are flagged.
    auto idIs = [](const char* expected) {
        return [expected](const char* text, int& position) {
            G_GameObject_ID value = kG_GameObject_ID_None;
            U_Token_GetID(text, position, "#v_ID", value);
            return value == G_GameObject_ConvertStringToID(expected);
        };
    };
    // Each 8-bit channel keeps its top 5 bits, packed red, green, blue into 15 bits. For example,
    // FF0000 gives 31 << 10 = 0x7C00, and lowercase hex is read too. Five digits are flagged and
    // leave 0xFFFF.
    auto colorIs = [](uint16_t expected) {
        return [expected](const char* text, int& position) {
            uint16_t value = 0xFFFF;
            U_Token_GetColor(text, position, "#v_COLOR", value);
            return value == expected;
        };
    };
    // The text lists left, top, right, bottom, while U_Rect is compared in its field order top,
    // left, bottom, right. In "-5,,6, 7 ,8" the empty field is skipped and spaces are allowed. On
    // failure the rect is zeroed, unlike the int reader, which leaves its value.
    auto rectIs = [](U_Rect expected) {
        return [expected](const char* text, int& position) {
            U_Rect value{-1, -1, -1, -1};
            U_Token_GetRect(text, position, "#v_RECT", value);
            return std::memcmp(&value, &expected, sizeof(U_Rect)) == 0;
        };
    };
    // The size includes the terminator: 9 bytes keep "Spitfire". A text with a different key
    // leaves the buffer as it was and, unlike the int reader, is not flagged.
    auto stringIs = [](const char* expected, int size) {
        return [expected, size](const char* text, int& position) {
            char value[16];
            std::strcpy(value, "unchanged");
            U_Token_GetString(text, position, "#v_STR", value, size);
            return std::strcmp(value, expected) == 0;
        };
    };
    const Case cases[] = {
        {"#v_INT <010>", intIs(8), false},
        {"#v_INT <0x1F>", intIs(31), false},
        {"#v_INT<  -42>", intIs(-42), false},
        {"#v_INT<12345678901234567890123456789012345>", intIs(-1), false},  // 31 characters, cut to 32 bits
        {"#v_INT<abc>", intIs(-99), false},
        {"#v_INT<>", intIs(-99), true},
        {"#v_INT 5", intIs(-99), true},
        {"no key here", intIs(-99), true},
        {"#v_FLOAT<2.5>", floatIs(2.5f), false},
        {"#v_FLOAT<-1e3>", floatIs(-1000.0f), false},
        {"#v_FLOAT<>", floatIs(-99.0f), true},
        {"#v_BOOL<TRUE>", boolIs(true, false), false},
        {"#v_BOOL<true>", boolIs(false, true), false},
        {"#v_BOOL<TRUE >", boolIs(false, true), false},
        {"#v_BOOL<>", boolIs(true, true), true},
        {"#v_ID<abcd>", idIs("abcd"), false},
        {"#v_ID<abc>", idIs("none"), true},
        {"#v_ID<abcde>", idIs("none"), true},
        {"#v_COLOR<FF0000>", colorIs(0x7C00), false},
        {"#v_COLOR<00ff00>", colorIs(0x03E0), false},
        {"#v_COLOR<12345>", colorIs(0xFFFF), true},
        {"#v_RECT<10, 20, 110, 220>", rectIs({20, 10, 220, 110}), false},
        {"#v_RECT<-5,,6, 7 ,8>", rectIs({6, -5, 8, 7}), false},
        {"#v_RECT<>", rectIs({0, 0, 0, 0}), true},
        {"#v_RECT", rectIs({0, 0, 0, 0}), true},
        {"#v_STR<Spitfire Mk II>", stringIs("Spitfire", 9), false},
        {"#v_STR<>", stringIs("", 16), false},
        {"#v_NAME<x>", stringIs("unchanged", 16), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Set-up names the file for reports and clears the error flag, so each case's flag
        // reflects that case alone.
        U_Token_SetUpForParsing("Values[vals].unit", true);
        int position = 0;
        EXPECT_TRUE(c.readsAsExpected(c.text, position));
        EXPECT_EQ(U_Token_WereErrorsFoundInParsing(), c.error);
    }
    // Without reports nothing is flagged.
    U_Token_SetUpForParsing(nullptr, false);
    // Parsing set up with reports off and no file name: a missing key neither raises the flag nor
    // writes to the log.
    int position = 0;
    int value = 0;
    U_Token_GetInt("nothing", position, "#count_INT", value);
    EXPECT_FALSE(U_Token_WereErrorsFoundInParsing());

    // The ID case at position 0 must have written a report naming the message, the position, the
    // file and the key.
    const std::string log = Log();
    EXPECT_NE(log.find("\n    FILE PARSING ERROR:  \"Invalid ID Length (must be 4 characters long)\"\n"
                       "    Error found at position 0 in file:  \"Values[vals].unit\"\n"
                       "    Key string:  \"#v_ID\"\n"),
              std::string::npos);
    EXPECT_EQ(log.find("#count_INT"), std::string::npos);
}

// Each reader searches from position onward and moves position forward.
TEST_F(TokenTest, KeysAreFoundInFileOrder)
{
    const char* text = "#name_STR <Wasp>\n#count_INT <3>\n#speed_FLOAT <1.5>";
    U_Token_SetUpForParsing("Order[ordr].unit", true);
    int position = 0;
    int count = 0;
    char name[32] = "none";
    float speed = 0.0f;
    U_Token_GetInt(text, position, "#count_INT", count);
    // After a read, position rests on the value's closing ">"; this is one past the '3'.
    EXPECT_EQ(position, static_cast<int>(std::strstr(text, "3>") - text) + 1);
    // The search starts after the count, so the earlier name is not found and its buffer keeps
    // "none".
    U_Token_GetString(text, position, "#name_STR", name, sizeof(name));
    U_Token_GetFloat(text, position, "#speed_FLOAT", speed);
    EXPECT_EQ(count, 3);
    EXPECT_STREQ(name, "none") << "the name came before the count";
    EXPECT_EQ(speed, 1.5f);

    // Positions outside the text find nothing.
    for (int outside : {-1, 1000}) {
        // A start of -1 or one beyond the text makes the reader neither read nor move the
        // position.
        int at = outside;
        U_Token_GetInt(text, at, "#count_INT", count);
        EXPECT_EQ(at, outside);
    }
}

// U_Token_Get terminates the value inside a writable copy and returns a pointer into it.
// U_Token_Find leaves the text intact and returns a pointer and a length. For each case both must
// agree on the value and its offset.
TEST_F(TokenTest, DestructiveSearchSplitsAtTheMarkers)
{
    struct Case {
        const char* text;
        int position;
        const char* value;  // nullptr: no value
        const char* report;
    };
    const Case cases[] = {
        {"#1 <first>\r\n#2 <second>", 0, "first", nullptr},
        {"#1 <first>\r\n#2 <second>", 5, "second", nullptr},
        {"#<>\r\n#<next>", 0, "\r\n#<next", nullptr},  // the split skips the ">" right after "<"
        {"#<a#b>\r\n#<c>", 2, "c", nullptr},  // searching on from inside "a#b"
        {"#1 first", 0, nullptr, "Couldn't find START marker"},
        {"#1 <first", 0, nullptr, "Couldn't find END marker"},
        {"#1 <>>>", 0, nullptr, "Couldn't find END marker"},
        {"no entries", 0, nullptr, "Couldn't find KEY."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        U_Token_SetUpForParsing("List[list].id", true);
        // U_Token_Get writes into its text, so it gets a copy, while Find is given the original
        // literal.
        std::string copy = c.text;
        int offset = -1;
        const char* value = U_Token_Get(copy.data(), c.position, "#", offset, "<", ">");
        int findOffset = -1, length = 0;
        const char* found = U_Token_Find(c.text, c.position, "#", findOffset, length, "<", ">");
        if (c.value == nullptr) {
            EXPECT_EQ(value, nullptr);
            EXPECT_EQ(found, nullptr);
            EXPECT_NE(Log().find(c.report), std::string::npos);
            continue;
        }
        ASSERT_NE(value, nullptr);
        EXPECT_STREQ(value, c.value);
        // The returned pointer lies inside the copy at the reported offset.
        EXPECT_EQ(value, copy.data() + offset);
        EXPECT_EQ(std::string(found, static_cast<size_t>(length)), c.value);
        EXPECT_EQ(findOffset, offset);
        EXPECT_FALSE(U_Token_WereErrorsFoundInParsing());
    }
    // The overload without a position searches from the start; a missing key logs its key text.
    std::string text = "#colour <FF00FF>";
    EXPECT_STREQ(U_Token_Get(text.data(), "#colour", "<", ">"), "FF00FF");
    EXPECT_EQ(U_Token_Get(text.data(), "#size", "<", ">"), nullptr);
    EXPECT_NE(Log().find("ERROR: Token - Couldn't find search string (#size)"), std::string::npos);
}

using PakListTest = PakTest;

// String lists split only at '\r', so the '\n' of a CRLF stays at the front of the next line.
// "one\r\ntwo\r\n\r\nfour" gives "one", "\ntwo", "\n" and "\nfour". A size of 3 keeps "be", and an
// index past the end returns false and leaves the buffer.
TEST_F(PakListTest, StringListsAreSplitAtCarriageReturns)
{
    WriteLocal("stli", "Crlf[crlf].txt", PakTest_Scramble("one\r\ntwo\r\n\r\nfour"));
    WriteLocal("stli", "Two[two2].txt", PakTest_Scramble("alpha\rbeta"));
    WriteLocal("stli", "Pak Check[pali].txt", PakTest_Scramble("x"));
    // The files are written before the index is built, so the lists can be found.
    U_Pak_BuildTagIndex(false, false);
    struct Case {
        const char* list;
        unsigned index;
        int size;
        const char* text;  // nullptr: no such line
    };
    const Case cases[] = {
        {"crlf", 0, 32, "one"},
        {"crlf", 1, 32, "\ntwo"},
        {"crlf", 2, 32, "\n"},
        {"crlf", 3, 32, "\nfour"},
        {"two2", 0, 32, "alpha"},
        {"two2", 1, 3, "be"},
        {"two2", 2, 32, nullptr},
        {"two2", 3, 32, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + std::to_string(c.index));
        char text[32];
        std::strcpy(text, "as it was");
        EXPECT_EQ(U_Pak_GetString(G_GameObject_ConvertStringToID(c.list), c.index, text, c.size), c.text != nullptr);
        EXPECT_STREQ(text, c.text != nullptr ? c.text : "as it was");
    }
    // Rebuilding the index picks up the new list. Its empty first line counts as not found.
    WriteLocal("stli", "Empty Line[empl].txt", PakTest_Scramble("\rsecond"));
    U_Pak_BuildTagIndex(false, false);
    char text[32] = "as it was";
    EXPECT_FALSE(U_Pak_GetString(G_GameObject_MakeID("empl"), 0, text, sizeof(text)));
    EXPECT_STREQ(text, "as it was");
    // An unknown list ends the program with exit code 1 and a box naming the tag.
    EXPECT_EXIT(U_Pak_GetString(G_GameObject_MakeID("miss"), 0, text, sizeof(text)), ::testing::ExitedWithCode(1),
                "Couldn't load a stli.\\)\nTagID:  'miss'");
}

// Entries are numbered by their order in the file, not by their key text. For example, "#bad" is
// index 1 of col1. Text between the key and "<", such as "sprite", is passed over.
TEST_F(PakListTest, EntryListsAnswerByIndex)
{
    WriteLocal("edli", "Ids[ids1].id", PakTest_Scramble("#0 sprite <abcd>\r\n#1 <wxyz>\r\n"));
    WriteLocal("edli", "Bad Ids[ids2].id", PakTest_Scramble("#0 <abcd>\r\n#1 <abc>\r\n"));
    WriteLocal("reli", "Rects[rec1].rect", PakTest_Scramble("#0 <10, 20, 110, 220>\r\n#1 <1,2,3,4>"));
    WriteLocal("coli", "Colors[col1].co", PakTest_Scramble("#red <FF0000>\r\n#bad <red>\r\n#grey <808080>"));
    U_Pak_BuildTagIndex(false, false);

    EXPECT_EQ(U_Pak_GetObjectID(G_GameObject_MakeID("ids1"), 0), G_GameObject_MakeID("abcd"));
    EXPECT_EQ(U_Pak_GetObjectID(G_GameObject_MakeID("ids1"), 1), G_GameObject_MakeID("wxyz"));
    // An index past the last ID returns kG_GameObject_ID_None rather than ending the program.
    EXPECT_EQ(U_Pak_GetObjectID(G_GameObject_MakeID("ids1"), 2), kG_GameObject_ID_None);
    U_Rect rect{};
    U_Pak_GetRect(G_GameObject_MakeID("rec1"), 0, rect);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.bottom, 220);
    EXPECT_EQ(rect.right, 110);
    U_Pak_GetRect(G_GameObject_MakeID("rec1"), 1, rect);
    EXPECT_EQ(rect.right, 3);
    EXPECT_EQ(U_Pak_GetColor(G_GameObject_MakeID("col1"), 0), 0x7C00);
    // An entry that is not hex gives color 0 without ending the program. 808080 gives 16 per
    // channel, so 0x4000 + 0x200 + 0x10 = 0x4210.
    EXPECT_EQ(U_Pak_GetColor(G_GameObject_MakeID("col1"), 1), 0);
    EXPECT_EQ(U_Pak_GetColor(G_GameObject_MakeID("col1"), 2), 0x4210);

    // A three-character ID, a missing rect and a missing color each end the program with exit code
    // 1, which is why they run as death tests.
    EXPECT_EXIT(U_Pak_GetObjectID(G_GameObject_MakeID("ids2"), 1), ::testing::ExitedWithCode(1),
                "BOX Data Error:.*std::strlen\\(token\\) is_eq sizeof\\(G_GameObject_ID\\)");
    EXPECT_EXIT(U_Pak_GetRect(G_GameObject_MakeID("rec1"), 2, rect), ::testing::ExitedWithCode(1),
                "Couldn't load a Rect.\\)\nTagID:  'rec1'\nIndex:  2");
    EXPECT_EXIT(U_Pak_GetColor(G_GameObject_MakeID("col1"), 3), ::testing::ExitedWithCode(1),
                "Couldn't load a Color.\\)\nTagID:  'col1'\nIndex:  3");
}

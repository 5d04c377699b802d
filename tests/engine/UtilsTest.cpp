// Identifiers, the random generator, the scrambler, strings and the linked list.
#include "G_GameObject_ID.h"
#include "U_LinkedList.h"
#include "U_Utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(Random, FirstDrawsFromStateOneAndEqualBoundsDrawNothing)
{
    // Seeding with 1 pins the sequence: these are the first five draws over 0..32767, so any
    // change in the generator's arithmetic shows here.
    U_Utils_RandomSeed(1);
    const int expected[] = {16838, 5758, 10113, 17515, 31051};
    for (int value : expected)
        EXPECT_EQ(U_Utils_RandomInt(0, 32767), value);

    U_Utils_RandomSeed(1);
    // Equal bounds give the bound and leave the state at 1, as the state checks show; the next
    // real draw over 0..9 therefore still comes from the seed and gives 8.
    EXPECT_EQ(U_Utils_RandomInt(5, 5), 5);
    EXPECT_EQ(U_Utils_RandomGetState(), 1u);
    EXPECT_EQ(U_Utils_RandomFloat(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(U_Utils_RandomGetState(), 1u);
    EXPECT_EQ(U_Utils_RandomInt(0, 9), 8);
}

TEST(Random, FloatSpansTheRangeInEitherOrder)
{
    // From seed 1 the first raw draw is 16838, so the result is 16838 * 10 / 32767, about 5.139.
    U_Utils_RandomSeed(1);
    // 16838 * (10 - 0) / 32767 + 0
    EXPECT_FLOAT_EQ(U_Utils_RandomFloat(0.0f, 10.0f), static_cast<float>(16838 * 10.0 / 32767.0));
    U_Utils_RandomSeed(1);
    // Reversed bounds: draw * (b - a) / 32767 + min(a, b) lies between 2b - a and b.
    const float reversed = U_Utils_RandomFloat(10.0f, 0.0f);
    // Reversed, b - a is -10 and the minimum is 0, giving about -5.139, which falls within -10..0
    // rather than 0..10; the range checks pin that behaviour.
    EXPECT_FLOAT_EQ(reversed, static_cast<float>(16838 * -10.0 / 32767.0));
    EXPECT_GE(reversed, -10.0f);
    EXPECT_LE(reversed, 0.0f);
}

TEST(Scrambler, IsItsOwnInverseAndNeverMakesTextZero)
{
    // Every byte value is checked: scrambling twice must give the byte back, and tab, line feed,
    // carriage return and printable ASCII must never scramble to zero, so scrambled text holds no
    // early terminator.
    for (int b = 0; b < 256; ++b) {
        const uint8_t once = U_Utils_EncryptByte(static_cast<uint8_t>(b));
        EXPECT_EQ(U_Utils_EncryptByte(once), b) << b;
        const bool text = b == 9 || b == 10 || b == 13 || (b >= 32 && b <= 126);
        if (text) {
            EXPECT_NE(once, 0) << b;
        }
    }
    // sizeof includes the terminating zero, so the whole array, terminator and all, is scrambled
    // and then restored.
    char bytes[] = "#<TRUE>\r\n";
    char copy[sizeof(bytes)];
    std::memcpy(copy, bytes, sizeof(bytes));
    U_Utils_String_Encrypt(copy, sizeof(copy));
    // One pass must change the bytes and a second pass must restore them exactly.
    EXPECT_NE(std::memcmp(copy, bytes, sizeof(bytes)), 0);
    U_Utils_String_Encrypt(copy, sizeof(copy));
    EXPECT_EQ(std::memcmp(copy, bytes, sizeof(bytes)), 0);
}

TEST(Identifiers, ConvertBothWays)
{
    EXPECT_EQ(kG_GameObject_ID_None, 0x656E6F6Eu);
    // Only the first four characters count; a string shorter than four gives the none ID.
    EXPECT_EQ(G_GameObject_ConvertStringToID("abcdef"), G_GameObject_MakeID("abcd"));
    EXPECT_EQ(G_GameObject_ConvertStringToID("abc"), kG_GameObject_ID_None);
    // Four characters and a terminator.
    char text[5];
    G_GameObject_GetStringID(G_GameObject_MakeID("pali"), text);
    EXPECT_STREQ(text, "pali");
    G_GameObject_GetStringID(0x00006261u, text);  // a zero byte ends the text early
    EXPECT_STREQ(text, "ab");
}

TEST(Strings, TextsFromDataTakeOneArgumentAndNothingElse)
{
    struct Case {
        const char* format;
        const char* expected;
    };
    // Only the first %s takes the argument; %% becomes one %, while other conversions and a
    // trailing lone % are copied as they stand.
    const Case cases[] = {
        {"Loading Sprites%s", "Loading Sprites<x>"},
        {"%s and %s", "<x> and %s"},  // only the first takes the argument
        {"100%% done %d %n", "100% done %d %n"},
        {"%", "%"},
        {"no argument", "no argument"},
    };
    for (const Case& c : cases) {
        char out[64];
        U_Utils_String_FormatOneText(c.format, "<x>", out, sizeof(out));
        EXPECT_STREQ(out, c.expected) << c.format;
    }
    char small[6];
    // The result is cut to the buffer: six bytes hold five characters and the terminator, so
    // "argument" becomes "argum".
    U_Utils_String_FormatOneText("%s tail", "argument", small, sizeof(small));
    EXPECT_STREQ(small, "argum");
}

TEST(Strings, SafeCopyAlwaysTerminates)
{
    char buffer[256];
    std::memset(buffer, 'x', sizeof(buffer));
    const std::string longText(400, 'a');
    // The 256-byte buffer starts full of 'x'; a limit of 255 must still write a terminator after
    // 255 copied characters and return the destination.
    ASSERT_EQ(U_Utils_String_Safe_strncpy(buffer, longText.c_str(), 255), buffer);
    EXPECT_EQ(std::strlen(buffer), 255u);
    // A null destination or a zero size gives nullptr.
    EXPECT_EQ(U_Utils_String_Safe_strncpy(nullptr, "a", 3), nullptr);
    EXPECT_EQ(U_Utils_String_Safe_strncpy(buffer, "a", 0), nullptr);

    // 0xE9 lies outside ASCII; ToUpper must change only the ASCII letters and leave that byte as
    // it is.
    char upper[] = "File Error \xE9";
    U_Utils_String_ToUpper(upper);
    EXPECT_STREQ(upper, "FILE ERROR \xE9");
}

namespace {
// Removes, while iterating by count, the elements whose index the predicate picks, and
// returns the objects visited and the objects left.
struct RemovalRun {
    std::vector<int> visited;
    std::vector<int> left;
};

// Each link points at values[i], which outlives every use of the list inside the function; one
// U_LinkRef walks the list and deletes through itself, so the visited order shows whether a
// deletion disturbs the walk.
RemovalRun RunRemoval(int count, bool (*remove)(int index, int count))
{
    std::vector<int> values(count);
    U_LinkedList list;
    for (int i = 0; i < count; ++i) {
        values[i] = i;
        list.CreateAndAddLink(&values[i]);
    }
    RemovalRun run;
    U_LinkRef ref;
    // n is read before any deletion, so the walk takes one step per original link; a walk that
    // skipped or repeated an element after a delete would show in visited.
    const int32_t n = list.GetNumLinks();
    for (int32_t i = 0; i < n; ++i) {
        int* value = static_cast<int*>(list.GetNextLinkObject(ref));
        run.visited.push_back(*value);
        if (remove(*value, count)) {
            // Deleting through ref lets the list keep the iterator in step, so the next
            // GetNextLinkObject continues with the following element.
            EXPECT_EQ(list.DeleteLink(ref.link, ref), kU_LinkedList_Err_None);
        }
    }
    // What is left is read by index, in list order.
    for (int32_t i = 0; i < list.GetNumLinks(); ++i)
        run.left.push_back(*static_cast<int*>(list.GetNthLinkObject(i)));
    return run;
}
}  // namespace

TEST(LinkedList, RemovalWhileIteratingVisitsEveryElementOnce)
{
    struct Case {
        const char* name;
        bool (*remove)(int, int);
        std::vector<int> left;
    };
    // Each predicate gets an element's value, which equals its index, and the count; left lists
    // what must remain, in order.
    const Case cases[] = {
        {"none", [](int, int) { return false; }, {0, 1, 2, 3, 4}},
        {"all", [](int, int) { return true; }, {}},
        {"head", [](int i, int) { return i == 0; }, {1, 2, 3, 4}},
        {"tail", [](int i, int n) { return i == n - 1; }, {0, 1, 2, 3}},
        {"alternate", [](int i, int) { return i % 2 == 0; }, {1, 3}},
    };
    for (const Case& c : cases) {
        const RemovalRun run = RunRemoval(5, c.remove);
        // Whatever is removed, all five elements must be visited in order.
        EXPECT_EQ(run.visited, (std::vector<int>{0, 1, 2, 3, 4})) << c.name;
        EXPECT_EQ(run.left, c.left) << c.name;
    }
}

TEST(LinkedList, EdgesOfTheContract)
{
    int a = 1, b = 2;
    U_LinkedList list;
    // On an empty list DeleteFirstLink gives nullptr, and deleting a null link reports NoLink.
    EXPECT_EQ(list.DeleteFirstLink(), nullptr);
    EXPECT_EQ(list.DeleteLink(nullptr), kU_LinkedList_Err_NoLink);
    list.CreateAndAddLink(&a);
    // b goes in front of a, so index 0 is b and only 0 and 1 are valid indexes.
    list.CreateAndAddLinkAtStart(&b);
    EXPECT_EQ(list.GetNthLinkObject(0), &b);
    EXPECT_EQ(list.GetNthLinkObject(2), nullptr);
    EXPECT_EQ(list.GetNthLinkObject(-1), nullptr);
    // The list itself was never added as an object, so it is not found.
    EXPECT_EQ(list.FindAndDeleteLink(&list), kU_LinkedList_Err_NotInList);
    // DeleteFirstLink returns the object it removed, b, which leaves a as the only link.
    EXPECT_EQ(list.DeleteFirstLink(), &b);
    // Deleting the only link through the iterator leaves an empty list and a fresh iterator.
    U_LinkRef ref;
    list.GetNextLinkObject(ref);
    list.DeleteLink(ref.link, ref);
    EXPECT_EQ(list.GetNumLinks(), 0);
    EXPECT_EQ(ref.link, nullptr);
    EXPECT_EQ(ref.object, nullptr);
}

// The credits: how the list splits into pages, and the screen run on the game's own credits
// with scripted clicks and keys.
#include "FrontEndWorld.h"
#include "G_Credits.h"
#include "G_Res_Perm.h"
#include "U_Utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
// Every page of a list, read as the screen reads them: "T:" marks a title line.
struct PagesOf {
    // Each entry is one line of the page, with "T:" put in front of lines the reader marked as
    // titles.
    std::vector<std::string> lines;  // the page's lines
    // The page's display time from G_Credits_ReadPage; a page line with no number keeps the
    // previous value.
    int32_t ticks;
    // True when the reader reports another page after this one.
    bool more;
};

// Calls G_Credits_ReadPage over the list, one page at a time, until it reports no more pages, and
// returns every page in order.
std::vector<PagesOf> ReadAll(const std::vector<std::string>& inList)
{
    // A line past the end of the list, or an empty line, makes the reader return false, and the
    // credits end there.
    const G_Credits_LineReader reader = [&](unsigned inIndex, char* outText, int inSize) {
        if (inIndex >= inList.size() || inList[inIndex].empty())
            return false;
        U_Utils_String_Safe_strncpy(outText, inList[inIndex].c_str(), inSize - 1);
        return true;
    };
    std::vector<PagesOf> pages;
    unsigned next = 0;
    int32_t ticks = 0;
    // The cap of ten pages stops the loop if a broken reader never clears more.
    for (bool more = true; more && pages.size() < 10;) {
        // The previous page's time is passed in, so a page line that does not parse keeps it.
        const G_Credits_Page page = G_Credits_ReadPage(reader, next, ticks);
        PagesOf read{{}, page.pageTicks, page.more};
        for (const G_Credits_Page::Line& line : page.lines)
            read.lines.push_back((line.title ? "T:" : "") + line.text);
        pages.push_back(read);
        next = page.nextLine;
        ticks = page.pageTicks;
        more = page.more;
    }
    return pages;
}

void ExpectPages(const std::vector<PagesOf>& inRead, const std::vector<PagesOf>& inExpected)
{
    // ASSERT rather than EXPECT, so the loop below never indexes past the shorter vector.
    ASSERT_EQ(inRead.size(), inExpected.size());
    for (size_t i = 0; i < inRead.size(); ++i) {
        EXPECT_EQ(inRead[i].lines, inExpected[i].lines) << "page " << i;
        EXPECT_EQ(inRead[i].ticks, inExpected[i].ticks) << "page " << i;
        EXPECT_EQ(inRead[i].more, inExpected[i].more) << "page " << i;
    }
}
}  // namespace

TEST(CreditsPages, SplitAtPageLinesAndEndAtTheFirstEmptyLine)
{
    struct Case {
        const char* what;
        std::vector<std::string> list;
        std::vector<PagesOf> pages;
    };
    // Each case gives the expected pages as lines, ticks and more. In the first case, Hello and
    // World fill page one at 300 ticks. Again then ends the list on page two, which keeps 300
    // ticks and has more set to false. An empty list still gives one empty page with 0 ticks.
    const Case cases[] = {
        {"a title, a body line, a page line and one more line",
         {"<title>Hello", "World", "<page 300>", "Again"},
         {{{"T:Hello", "World"}, 300, true}, {{"Again"}, 300, false}}},
        {"a blank line ends the credits after its page",
         {"One", "", "Two", "<page 5>"},
         {{{"One"}, 0, false}}},
        {"text before the title tag is not shown",
         {"ignored<title>Shown", "<page 10>", "Body"},
         {{{"T:Shown"}, 10, true}, {{"Body"}, 10, false}}},
        {"a page line without a number keeps the previous time; %i forms read",
         {"A", "<page 100>", "B", "<page >", "C", "<page x>", "D", "<page 0x3C>"},
         {{{"A"}, 100, true}, {{"B"}, 100, true}, {{"C"}, 100, true}, {{"D"}, 60, true}, {{}, 60, false}}},
        {"a trailing page line leaves an empty last page",
         {"A", "<page 60>"},
         {{{"A"}, 60, true}, {{}, 60, false}}},
        {"an empty list", {}, {{{}, 0, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectPages(ReadAll(c.list), c.pages);
    }
}

class CreditsScreen : public FrontEndWorld {};

TEST_F(CreditsScreen, NDuringTheFadeIsAnsweredWithANewGame)
{
    // The 'n' arrives 100 ticks ahead, before the first page has finished fading in. Display must
    // return true, use up the script and start the click sound.
    Kit_Input_SetScript({Char(Now() + 100, 'n')});  // while the first page fades in
    EXPECT_TRUE(G_Credits_Display(kG_Res_TagID_StringList_Credits));
    EXPECT_TRUE(Kit_Input_ScriptFinished());
    EXPECT_TRUE(SoundStarted(kPerm_Sound_Click));
}

TEST_F(CreditsScreen, AnyOtherKeyOrAClickOnlyCloses)
{
    // Both a plain 'x' key and a mouse click, each 200 ticks ahead, make Display return false.
    for (const std::vector<Kit_ScriptEvent>& script : {std::vector<Kit_ScriptEvent>{Char(Now() + 200, 'x')}, Click(Now() + 200)}) {
        Kit_Input_SetScript(script);
        EXPECT_FALSE(G_Credits_Display(kG_Res_TagID_StringList_Credits));
        EXPECT_TRUE(Kit_Input_ScriptFinished());
    }
}

TEST_F(CreditsScreen, RunsThroughEveryPageAndEndsByItself)
{
    const uint32_t start = Now();
    // With no input scripted, the screen runs to its end. A page is taken at 250 and at 700 ticks
    // after the start, so one capture falls on each of two pages.
    CapturePagesAt({start + 250, start + 700});
    EXPECT_FALSE(G_Credits_Display(kG_Res_TagID_StringList_Credits));
    ASSERT_EQ(CapturedPages().size(), 2u);
    EXPECT_NE(CapturedPages()[0], CapturedPages()[1]);  // two different pages were shown
    // The pages are only written to disk when the shot folder variable is set.
    SavePage(CapturedPages()[0], "credits-page1");
    SavePage(CapturedPages()[1], "credits-page2");
}

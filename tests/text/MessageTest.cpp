// On-screen messages: where each line stands, live values, a full list, aging and fading,
// and the texts as stored.
#include "G_Message.h"
#include "TextFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
int gLiveValue = 0;
int LiveValue() { return gLiveValue; }
int OtherValue() { return -5; }

struct Line {
    std::string text;
    int32_t y;
    bool operator==(const Line&) const = default;
};

std::vector<Line> Lines()
{
    std::vector<Line> lines;
    G_Text_Settings s;
    for (int32_t i = 0; G_Message_GetLineSettings(i, &s); ++i)
        lines.push_back({s.text, s.y});
    return lines;
}
}  // namespace

// The plain, error and live formats stand at y 100, 200 and 300, each with a strip.
class MessageTest : public TextWorld {
protected:
    void SetUp() override
    {
        Start({}, {{35, "#Loc_Y_INT <100> #ColorStrip_Do_BOOL <TRUE>"},
                   {36, "#Loc_Y_INT <200> #ColorStrip_Do_BOOL <TRUE>"},
                   {37, "#Loc_Y_INT <300> #ColorStrip_Do_BOOL <TRUE>"}});
        gLiveValue = 42;
    }
};

TEST_F(MessageTest, PinnedLinesFirstThenTheNewestDownward)
{
    // Line step 12: unpinned messages fill the lines from the bottom, so the newest stands
    // right under the pinned ones.
    G_Message_New("first", kG_Message_Type_Plain, false, nullptr);
    G_Message_New("second", kG_Message_Type_Error, false, nullptr);
    G_Message_New("third", kG_Message_Type_Plain, false, nullptr);
    EXPECT_EQ(Lines(), (std::vector<Line>{{"first", 124}, {"second", 212}, {"third", 100}}));

    G_Message_New("Live: ", kG_Message_Type_LiveValue, false, LiveValue);
    EXPECT_EQ(Lines(), (std::vector<Line>{{"Live: 42", 300}, {"first", 136}, {"second", 224}, {"third", 112}}));
    gLiveValue = 7;  // the value is read each time the line is drawn
    EXPECT_EQ(Lines().front(), (Line{"Live: 7", 300}));

    G_Text_Settings s;
    ASSERT_TRUE(G_Message_GetLineSettings(1, &s));
    EXPECT_EQ(s.renderLayer, 15);
    EXPECT_FALSE(s.drawNow);
    EXPECT_TRUE(s.clipToGameArea);
    EXPECT_EQ(s.blendAmount, 0);
    EXPECT_EQ(s.colorStrip_BlendAmount, 16);
    EXPECT_TRUE(s.colorStrip_Do);
}

TEST_F(MessageTest, PostingALiveCallbackAgainUnpinsItEvenWhenTheListIsFull)
{
    G_Message_New("Live: ", kG_Message_Type_LiveValue, false, LiveValue);
    G_Message_New("Other: ", kG_Message_Type_LiveValue, false, OtherValue);
    G_Message_New("a", kG_Message_Type_Plain, false, nullptr);
    G_Message_New("b", kG_Message_Type_Plain, false, nullptr);
    G_Message_New("dropped", kG_Message_Type_Plain, false, nullptr);  // four is the most
    EXPECT_EQ(G_Message_GetNumMessages(), 4);

    G_Message_New("ignored", kG_Message_Type_Plain, false, LiveValue);
    EXPECT_EQ(G_Message_GetNumMessages(), 4);
    // The unpinned line shows no value and takes its place among the unpinned ones.
    EXPECT_EQ(Lines(), (std::vector<Line>{{"Other: -5", 300}, {"Live: ", 336}, {"a", 124}, {"b", 112}}));

    // It ages from the time it was posted, so it starts fading at once.
    G_Message_Process(11);
    G_Text_Settings s;
    ASSERT_TRUE(G_Message_GetLineSettings(1, &s));
    EXPECT_EQ(s.blendAmount, 8);
    ASSERT_TRUE(G_Message_GetLineSettings(0, &s));
    EXPECT_EQ(s.blendAmount, 0);  // still pinned
}

TEST_F(MessageTest, MessagesFadeOutAndLeaveOneAFrame)
{
    struct Frame {
        unsigned long time;
        int32_t count;
        int32_t fade;       // of the first message left
        bool strip;
    };
    // Lifetime 10 frames, then 8 more blend per frame; a fade above 16 puts the strip's
    // blend past 32, which switches it off while the text still shows.
    const Frame frames[] = {
        {10, 2, 0, true}, {11, 2, 8, true}, {12, 2, 16, true}, {13, 2, 24, false},
        {14, 1, 24, false}, {15, 0, 0, false},
    };
    G_Message_New("a", kG_Message_Type_Plain, false, nullptr);
    G_Message_New("b", kG_Message_Type_Plain, false, nullptr);
    for (const Frame& f : frames) {
        G_Message_Process(f.time);
        EXPECT_EQ(G_Message_GetNumMessages(), f.count) << f.time;
        G_Text_Settings s;
        if (f.count > 0 && G_Message_GetLineSettings(0, &s)) {
            EXPECT_EQ(s.blendAmount, f.fade) << f.time;
            EXPECT_EQ(s.colorStrip_Do, f.strip) << f.time;
            EXPECT_EQ(s.text, std::string(f.count == 2 ? "a" : "b")) << f.time;
        }
    }

    // A reset empties the list and sets the time back to 0, the start time of new messages.
    G_Message_New("c", kG_Message_Type_Plain, false, nullptr);
    G_Message_ResetAtLevelStart();
    EXPECT_EQ(G_Message_GetNumMessages(), 0);
    G_Message_New("d", kG_Message_Type_Plain, false, nullptr);
    G_Message_Process(11);
    G_Text_Settings s;
    ASSERT_TRUE(G_Message_GetLineSettings(0, &s));
    EXPECT_EQ(s.blendAmount, 8);
}

TEST_F(MessageTest, TextsAsStored)
{
    const std::string seventy(70, 'x');
    G_Message_New(seventy.c_str(), kG_Message_Type_Plain, false, nullptr);
    G_Message_New("Mixed Case", kG_Message_Type_Plain, true, nullptr);
    G_Message_New("", kG_Message_Type_Plain, false, nullptr);
    G_Message_New(nullptr, kG_Message_Type_Plain, false, nullptr);
    G_Message_New("no such format", static_cast<G_Message_Type>(3), false, nullptr);
    EXPECT_EQ(G_Message_GetNumMessages(), 3);
    G_Text_Settings s;
    ASSERT_TRUE(G_Message_GetLineSettings(0, &s));
    EXPECT_EQ(std::string(s.text), std::string(63, 'x'));
    ASSERT_TRUE(G_Message_GetLineSettings(1, &s));
    EXPECT_STREQ(s.text, "MIXED CASE");
    EXPECT_FALSE(G_Message_GetLineSettings(2, &s));  // a type beyond the three is not drawn
    G_Message_BuildDrawList();
}

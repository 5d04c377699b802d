// Pictures of every level, to look at: with CORVANE_SHOT_DIR naming a folder, the scripted
// pilot flies each level in a craft that hits cannot harm and the screen is written there as
// PPM pictures at four points: soon after the start, when the view has climbed half the
// terrain, during the guardian's fight (the scroll held near the top of the terrain), and at the
// level end once the tally and the money counter have had their say.
// Without the folder the test is skipped: nothing is written.
#include "F_LevelOrder.h"
#include "G_Bgnd.h"
#include "G_Game.h"
#include "G_Level.h"
#include "Kit_Video.h"
#include "Playthrough.h"
#include "TestScreen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Game frames after the start for the first picture.
constexpr int kShotAtStart = 300;
// Game frames into the guardian's hold of the scroll for the last picture (or the hold's last
// frame, when it ends sooner).
constexpr int kShotIntoGuardian = 240;
// The guardian waits this near the top of the terrain: a hold of the scroll with the view's
// top at or above this row is its fight.
constexpr int kGuardianRows = 480;
// Game frames after the level end for the picture of its lines.
constexpr int kShotIntoLevelEnd = 900;

std::vector<uint16_t> Page()
{
    const uint16_t* page = Kit_Video_LastPresented();
    return std::vector<uint16_t>(page, page + kKit_PageWidth * kKit_PageHeight);
}

class LevelPictures : public Playthrough, public ::testing::WithParamInterface<int> {};

TEST_P(LevelPictures, StartMiddleAndGuardian)
{
    const char* folder = std::getenv("CORVANE_SHOT_DIR");
    if (folder == nullptr || *folder == 0)
        GTEST_SKIP() << "CORVANE_SHOT_DIR names no folder";
    const int number = GetParam();
    Start(Kit_AudioDevice::kNone, false);

    const auto level = static_cast<G_GameObject_ID>(G_Level_GetLevelIDFor1BasedLevelListNumber(number));
    ASSERT_NE(level, kG_GameObject_ID_None);

    std::vector<uint16_t> start, middle, guardian, end;
    int firstTop = -1;
    int holdFrames = 0;
    int reached = 0;
    TestGameRequest request = PlaythroughPilotRequest(level, number);
    // Called after each processed frame: the page presented is the previous frame's.
    request.afterFrame = [&](int inFrames) {
        const int top = G_Bgnd_GetUpdateRectTop();
        if (firstTop < 0)
            firstTop = top;
        if (inFrames == kShotAtStart + 1)
            start = Page();
        if (middle.empty() && top <= firstTop / 2)
            middle = Page();
        if (G_Bgnd_IsVerticalScrollingPaused() && !G_Bgnd_IsLevelEndReached() && top <= kGuardianRows &&
            ++holdFrames <= kShotIntoGuardian + 1)
            guardian = Page();
        if (reached == 0 && G_Game_IsWaitingForLevelToEnd()) {
            reached = inFrames;
            G_Game_SetFrameCap(inFrames + kShotIntoLevelEnd + 1);
        }
        if (reached > 0 && G_Game_IsWaitingForLevelToEnd() && inFrames <= reached + kShotIntoLevelEnd + 1)
            end = Page();
    };
    TestRunGame(request);
    EXPECT_GT(reached, 0) << "the pilot did not reach the level end";

    char name[32];
    std::snprintf(name, sizeof name, "lv%02d", number);
    const std::pair<const char*, const std::vector<uint16_t>*> shots[] = {
        {"start", &start}, {"middle", &middle}, {"boss", &guardian}, {"end", &end}};
    for (const auto& [when, page] : shots) {
        EXPECT_FALSE(page->empty()) << name << " " << when << ": no picture taken";
        if (!page->empty()) {
            EXPECT_TRUE(TestWritePagePpm(std::string(folder) + "/" + name + "-" + when + ".ppm", *page))
                << name << " " << when;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPictures, ::testing::Range(1, kF_LevelOrder_NumLevels + 1),
                         PlaythroughLevelName);

}  // namespace

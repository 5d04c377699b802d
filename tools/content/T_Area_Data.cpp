// Content area: the permanent data lists. The 220 numbers and 22 rectangles each carry the
// value their readers need; the string lists hold the game's own texts; the object list names
// the craft and units that the arsenal areas make.
#include "T_Areas.h"

#include "F_TagTypes.h"
#include "G_Res_Perm.h"
#include "T_Layout.h"
#include "T_Objects.h"
#include "T_TagText.h"

#include <stdexcept>

namespace {

// Every resource that Priv_Add writes goes into this one pack, so all eight lists from T_Area_Data
// end up side by side under the same pack name.
const char* kPriv_Pack = "Interface";

// One slot of the permanent number list: index is the slot the value lands in, name is the label
// text after the index, and value is the number written there.
struct Priv_Number {
    int index;
    const char* name;
    double value;
};

// Indexed by the resource registry's own names (bare numbers only where no reader has a name
// for the entry).
std::vector<Priv_Number> Priv_Numbers()
{
    // The casts are needed because the layout helpers return int and Priv_Number is
    // brace-initialised. Brace-initialising a double from a non-constant int is a narrowing error.
    // Element numbers follow the element order used by Priv_RectList: 1 ship, 3 to 5 weapons, 6
    // shield bar and 7 power bar. Player 0 is player 1.
    auto barX = [](int player, int element) { return static_cast<double>(T_Layout_BarCentreX(player, element)); };
    auto barY = [](int player, int element) { return static_cast<double>(T_Layout_BarCentreY(player, element)); };
    // Entry order here does not matter, because Priv_NumberList places each entry by its index.
    // Bare numbers such as 116 or 191 are literal slot indices and obey the same range and
    // duplicate checks as the named constants.
    return {
        {kPerm_Float_GameOverDelay, "Game over delay frames", 300},
        {kPerm_Float_FleeLineNorthY, "Flee line north y", -120},
        {kPerm_Float_FleeLineSouthY, "Flee line south y", 600},
        {kPerm_Float_FleeLineWestX, "Flee line west x", -120},
        {kPerm_Float_FleeLineEastX, "Flee line east x", 536},
        {kPerm_Float_LevelMusicDelay, "Level music delay frames", 2},
        {kPerm_Float_TextShadowOffsetX, "Text shadow x offset", 2},
        {kPerm_Float_TextShadowOffsetY, "Text shadow y offset", 2},
        {kPerm_Float_TextShadowBlend, "Text shadow blend", 18},
        {kPerm_Float_ConsoleIdleTime, "Console idle frames", 1200},
        {kPerm_Float_ConsoleFadeStep, "Console fade step", 2},
        {kPerm_Float_MessageMaxCount, "Most messages", 6},
        {kPerm_Float_MessageLifetime, "Message lifetime frames", 150},
        {kPerm_Float_MessageFadeStep, "Message fade step", 1},
        {kPerm_Float_MessageLineStep, "Message line step", 18},
        {kPerm_Float_TargetFrameRate, "Target frame rate", 60},
        {kPerm_Float_FrameLimitTicks, "Frame rate limit ticks", 1},
        {kPerm_Float_SlowPeriodsForDetail, "Slow seconds before less detail", 5},
        {kPerm_Float_MusicSpoolBufferSize, "Music spool buffer size", 131072},
        {kPerm_Float_SoundChannels, "Sound channels", 8},
        {kPerm_Float_PreviewX, "Level preview x", kT_Layout_PreviewX0},
        {kPerm_Float_PreviewY, "Level preview y", kT_Layout_PreviewY0},
        {kPerm_Float_PreviewStepX, "Level preview x step", kT_Layout_PreviewStepX},
        {kPerm_Float_PreviewStepY, "Level preview y step", kT_Layout_PreviewStepY},
        {kPerm_Float_CaptionDelay, "Locked caption frames", 90},
        {kPerm_Float_ZoomSelectStep, "Selection zoom step", 0.025},
        {kPerm_Float_ZoomSelectLimit, "Selection zoom limit", 1.2},
        {kPerm_Float_ZoomLockedStep, "Refusal zoom step", 0.02},
        {kPerm_Float_ZoomLockedLimit, "Refusal zoom limit", 1.08},
        {kPerm_Float_AirShadowOffsetX, "Airborne shadow x", 24},
        {kPerm_Float_AirShadowOffsetY, "Airborne shadow y", 32},
        {kPerm_Float_GroundShadowOffsetX, "Ground shadow x", 6},
        {kPerm_Float_GroundShadowOffsetY, "Ground shadow y", 8},
        {kPerm_Float_FrontBufferWidth, "Front buffer width", kT_Layout_ScreenWidth},
        {kPerm_Float_FrontBufferHeight, "Front buffer height", kT_Layout_ScreenHeight},
        {kPerm_Float_PlayAreaWidth, "Play area width", kT_Layout_PlayWidth},
        {kPerm_Float_PlayAreaHeight, "Play area height", kT_Layout_PlayHeight},
        {kPerm_Float_BufferDepth, "Buffer depth", 16},
        {kPerm_Float_ScoreBarWidth, "Score bar width", kT_Layout_ScoreBarWidth},
        {kPerm_Float_ScoreBarHeight, "Score bar height", kT_Layout_ScoreBarHeight},
        {kPerm_Float_BorderWidth, "View border", 0},
        {kPerm_Float_ButtonFlashTicks, "Menu button flash ticks", 10},
        {kPerm_Float_MenuButtonY, "Menu buttons y", kT_Layout_MenuButtonsY0},
        {kPerm_Float_MenuButtonStepY, "Menu buttons y step", kT_Layout_MenuButtonsStep},
        {kPerm_Float_ProgressLineStepY, "Loading line step", kT_Layout_LoadingStep},
        {kPerm_Float_ProgressLineTicks, "Loading line ticks", 8},
        {kPerm_Float_LogoTicksWithoutSound, "Publisher logo ticks without sound", 150},
        {kPerm_Float_NoticeLifetime, "Notice frames", 150},
        {kPerm_Float_NoticeFadeInStep, "Notice fade in step", 4},
        {kPerm_Float_NoticeFadeOutStep, "Notice fade out step", 2},
        {kPerm_Float_CreditsFirstLineY, "Credits y", kT_Layout_CreditsY0},
        {kPerm_Float_CreditsLineStep, "Credits line step", kT_Layout_CreditsStep},
        {kPerm_Float_HighScoreRowStep, "High score row step", kT_Layout_ScoresRowStep},
        {kPerm_Float_HighScoreFirstRowY, "High score first row y", kT_Layout_ScoresRowY0},
        {kPerm_Float_HighScoreShowTicks, "High score table ticks", 1200},
        {kPerm_Float_NameConfirmTicks, "Name shown after entry ticks", 120},
        {kPerm_Float_HighScoreIconX, "High score icon x", kT_Layout_ScoresIconX},
        {kPerm_Float_HighScoreIconOffsetY, "High score icon y offset", 9},
        {kPerm_Float_CursorIdleTicks, "Name cursor key delay ticks", 20},
        {kPerm_Float_CursorBlinkTicks, "Name cursor blink ticks", 16},
        {kPerm_Float_GridFrame, "Grid frame", 0},
        {kPerm_Float_GridFrameAlternate, "Grid alternate frame", 1},
        {kPerm_Float_PreviousButtonX, "Previous button x", kT_Layout_SelectPrevX},
        {kPerm_Float_PreviousButtonY, "Previous button y", kT_Layout_SelectButtonsY},
        {kPerm_Float_SelectButtonX, "Select button x", kT_Layout_SelectGoX},
        {kPerm_Float_SelectButtonY, "Select button y", kT_Layout_SelectButtonsY},
        {kPerm_Float_NextButtonX, "Next button x", kT_Layout_SelectNextX},
        {kPerm_Float_NextButtonY, "Next button y", kT_Layout_SelectButtonsY},
        {kPerm_Float_PreviousButtonFrame, "Previous button frame", 0},
        {kPerm_Float_SelectButtonFrameUnlocked, "Select button frame", 1},
        {kPerm_Float_SelectButtonFrameLocked, "Locked select button frame", 2},
        {kPerm_Float_NextButtonFrame, "Next button frame", 3},
        {kPerm_Float_ButtonHoverScale, "Hovered button scale", 1.1},
        {kPerm_Float_ScoreBarShipPlayer1X, "Player 1 ship x", barX(0, 1)},
        {kPerm_Float_ScoreBarShipPlayer1Y, "Player 1 ship y", barY(0, 1)},
        {kPerm_Float_ScoreBarShipPlayer2X, "Player 2 ship x", barX(1, 1)},
        {kPerm_Float_ScoreBarShipPlayer2Y, "Player 2 ship y", barY(1, 1)},
        {116, "Player 1 shield bar x", barX(0, 6)},
        {117, "Player 1 shield bar y", barY(0, 6)},
        {118, "Player 2 shield bar x", barX(1, 6)},
        {119, "Player 2 shield bar y", barY(1, 6)},
        {kPerm_Float_ShieldBarRiseStep, "Shield bar rise", 1.5},
        {kPerm_Float_ShieldBarFallStep, "Shield bar fall", 3},
        {122, "Player 1 power bar x", barX(0, 7)},
        {123, "Player 1 power bar y", barY(0, 7)},
        {124, "Player 2 power bar x", barX(1, 7)},
        {125, "Player 2 power bar y", barY(1, 7)},
        {kPerm_Float_PowerBarRiseStep, "Power bar rise", 2},
        {kPerm_Float_PowerBarFallStep, "Power bar fall", 1},
        {kPerm_Float_WeaponIconsPlayer1, "Player 1 weapon 1 x", barX(0, 3)},
        {129, "Player 1 weapon 1 y", barY(0, 3)},
        {130, "Player 1 weapon 2 x", barX(0, 4)},
        {131, "Player 1 weapon 2 y", barY(0, 4)},
        {132, "Player 1 weapon 3 x", barX(0, 5)},
        {133, "Player 1 weapon 3 y", barY(0, 5)},
        {kPerm_Float_WeaponIconsPlayer2, "Player 2 weapon 1 x", barX(1, 3)},
        {135, "Player 2 weapon 1 y", barY(1, 3)},
        {136, "Player 2 weapon 2 x", barX(1, 4)},
        {137, "Player 2 weapon 2 y", barY(1, 4)},
        {138, "Player 2 weapon 3 x", barX(1, 5)},
        {139, "Player 2 weapon 3 y", barY(1, 5)},
        {kPerm_Float_WeaponIconBlendOthers, "Next weapons blend", 12},
        {kPerm_Float_WeaponIconBlendCurrent, "Current weapon blend", 0},
        {kPerm_Float_WeaponIconScaleOthers, "Next weapons scale", 0.75},
        {kPerm_Float_MaxLivesShown, "Most lives shown", 9},
        {kPerm_Float_ParticleDrag, "Spark drag", 0.94},
        {kPerm_Float_ParticleShadeStep, "Spark shade step", 0.15},
        {kPerm_Float_ParticleDarkFactor, "Spark dark factor", 0.55},
        {kPerm_Float_ParticleStep, "Spark fade step", 1},
        {kPerm_Float_CrosshairFadeRate, "Crosshair fade rate", 6},
        {kPerm_Float_GroundVolleyBaseShots, "Ground volley shots", 2},
        {kPerm_Float_GroundVolleyMaxShots, "Most ground volley shots", 5},
        {153, "Terrain rows per frame", 1},
        {kPerm_Float_TextFadeStepTicks, "Text fade step ticks", 1},
        {kPerm_Float_PlayerContactDamage, "Touch damage", 8},
        {kPerm_Float_SpawnOnHitInterval, "Hit spawn interval frames", 30},
        {kPerm_Float_AppearVisibility, "Player visibility", 100},
        {kPerm_Float_AppearVisibilityTarget, "Player visibility target", 100},
        {kPerm_Float_AppearVisibilityRate, "Player visibility rate", 0},
        {kPerm_Float_BankingFrameDelay, "Banking frame interval", 4},
        {kPerm_Float_HitInterval, "Hit interval frames", 0},
        {kPerm_Float_MoneyValueGrowsWithLevel, "Money value grows by level", 1},
        {kPerm_Float_MoneyValuePerUnit, "Money value per unit", 10},
        {kPerm_Float_MoneyCounterStartDelay, "Money counter start frames", 30},
        {kPerm_Float_MoneyCounterStepDelay, "Money counter step frames", 24},
        {kPerm_Float_MoneyCounterEndDelay, "Money counter end frames", 60},
        {kPerm_Float_MoneyCounterFinishDelay, "Money counter done frames", 60},
        {kPerm_Float_MoneyCounterTickInterval, "Money counter tick frames", 2},
        {kPerm_Float_MoneyCounterFadeSteps, "Money counter fade in step", 2},
        // Each player's mark stands before the player's own money-counter line.
        {kPerm_Float_MoneyCounterUnitX, "Money counter unit x", 40},
        {kPerm_Float_MoneyCounterUnitY, "Money counter unit y", 310},
        {kPerm_Float_MoneyCounterSecondLineOffset, "Money counter second line", 26},
        {kPerm_Float_ExtraLifeGrowth, "Extra life step growth", 5000},
        {kPerm_Float_PlayerTopLimit, "Craft top limit", 60},
        {kPerm_Float_DefenceBonusPerLevel, "Defence bonus per level", 500},
        {kPerm_Float_CrosshairOffsetStepDown, "Crosshair reach step", 6},
        {kPerm_Float_CrosshairOffsetStepBack, "Crosshair return step", -10},
        {kPerm_Float_CrosshairOffsetMax, "Crosshair reach", 180},
        {kPerm_Float_TallyBandWidth, "Accuracy band width", 10},
        {kPerm_Float_TallyBandValuePerfect, "Accuracy bonus perfect", 5000},
        {kPerm_Float_TallyBandValue1, "Accuracy bonus band 1", 2500},
        {191, "Accuracy bonus band 2", 1500},
        {192, "Accuracy bonus band 3", 1000},
        {193, "Accuracy bonus band 4", 500},
        {kPerm_Float_TallyBandValue5, "Accuracy bonus band 5", 0},
        {kPerm_Float_TallyTextDelay, "Tally delay frames", 90},
        {kPerm_Float_TallyTextDelayAllLevels, "Tally delay all levels frames", 240},
        {kPerm_Float_TallyStepDelay, "Tally step frames", 30},
        {kPerm_Float_TallyTickInterval, "Tally tick frames", 2},
        {kPerm_Float_TallySmallestTick, "Smallest tick", 10},
        {kPerm_Float_TallyTickFraction, "Tick share of bonus", 0.02},
        {kPerm_Float_TallyPauseAfterCount, "Tally pause frames", 60},
        {kPerm_Float_TallyFadeOutTime, "Tally fade out frames", 60},
        {kPerm_Float_TallyFadeInSpeed, "Tally fade in step", 2},
        {kPerm_Float_TallyFadeOutSpeed, "Tally fade out step", 2},
        {kPerm_Float_PerfectRewardPoints, "Perfect reward points", 10000},
        {kPerm_Float_PerfectTextShownFrames, "Perfect text shown frames", 30},
        {kPerm_Float_PerfectTextHiddenFrames, "Perfect text hidden frames", 15},
        {kPerm_Float_PerfectRewardFlashes, "Perfect reward flashes", 5},
        {kPerm_Float_DropBand1Limit, "Drop band 1", 4},
        {210, "Drop band 2", 14},
        {211, "Drop band 3", 26},
        {212, "Drop band 4", 38},
        {213, "Drop band 5", 50},
        {214, "Drop band 6", 60},
        {215, "Drop band 7", 70},
        {216, "Drop band 8", 80},
        {kPerm_Float_DropBand9Limit, "Drop band 9", 90},
        {kPerm_Float_RewardBandLimit, "Reward drop band", 2},
        {kPerm_Float_LateDropBandsLevel, "Late drop bands level", 4},
    };
}

// The list is exactly as long as the registry's count of permanent floats, so any index at or past
// that count is rejected rather than growing the list.
constexpr int kPriv_NumNumbers = kG_Res_NumPermFloats;

// Builds the float list in two passes. The first fills every slot with a placeholder, which leaves
// no gaps for the indices that Priv_Numbers never names. The second overwrites the placeholders
// from Priv_Numbers. For example, slot 116 starts as "116 Unused" with value "0" and becomes "116
// Player 1 shield bar x" with the player 0, element 6 bar centre x.
std::string Priv_NumberList()
{
    std::vector<T_TagText_Entry> entries;
    for (int i = 0; i < kPriv_NumNumbers; ++i)
        entries.push_back({std::to_string(i) + " Unused", "0"});
    // Marks the slots already written, so a second entry for the same index is caught instead of
    // silently replacing the first.
    std::vector<bool> seen(kPriv_NumNumbers, false);
    for (const Priv_Number& number : Priv_Numbers()) {
        // The range test comes before seen is indexed; thanks to short-circuit evaluation, a
        // negative or too-large index throws without reading outside the vector. A duplicate index
        // throws the same error.
        if (number.index < 0 || number.index >= kPriv_NumNumbers || seen[static_cast<size_t>(number.index)])
            throw std::runtime_error("permanent number given twice or out of range");
        seen[static_cast<size_t>(number.index)] = true;
        // The label always begins with the slot's own index, so the text stays in step with the
        // position even when the entry came from a named constant.
        entries[static_cast<size_t>(number.index)] = {std::to_string(number.index) + " " + number.name,
                                                      T_TagText_Number(number.value)};
    }
    // Entries are passed in slot order, 0 upward, with the placeholders still in place for unnamed
    // slots.
    return T_TagText_Entries(entries);
}

// Builds the 22 interface rectangles. Slots 0 to 15 are the score-bar elements, numbered player *
// 8 + element. Slots 16, 17 and 21 are empty, and 18 to 20 are the three level-selection buttons.
std::string Priv_RectList()
{
    // The position in this array is the element number passed to T_Layout_BarElement. The same
    // numbers are used by barX and barY in Priv_Numbers, so renaming or reordering here must match
    // both.
    const char* elementNames[8] = {"score", "ship", "lives", "weapon 1", "weapon 2", "weapon 3", "shield bar",
                                   "power bar"};
    std::vector<T_TagText_Entry> entries;
    for (int player = 0; player < 2; ++player)
        for (int element = 0; element < 8; ++element) {
            // The rectangle comes straight from the layout. For example, player 1, element 7 gives
            // slot 1 * 8 + 7 = 15, labelled "15 Player 2 power bar".
            const T_Layout_Rect r = T_Layout_BarElement(player, element);
            // The label's number is computed from the loop, so it always equals the entry's
            // position in the list for these sixteen rows.
            entries.push_back({std::to_string(player * 8 + element) + " Player " + std::to_string(player + 1) +
                                   " " + elementNames[element],
                               T_TagText_Rect(r.left, r.top, r.right, r.bottom)});
        }
    // The empty rectangles hold slots 16 and 17 so that the hand-numbered button entries land at
    // positions 18 to 20. Their label numbers are written literally, so adding or removing a row
    // here shifts positions without changing the labels.
    entries.push_back({"16 Unused", T_TagText_Rect(0, 0, 0, 0)});
    entries.push_back({"17 Unused", T_TagText_Rect(0, 0, 0, 0)});
    // The buttons are centred vertically on kT_Layout_SelectButtonsY, the same y the number list
    // gives them. Bottom is top plus the full height, so an odd height is not lost to the halving.
    // For example, a height of 41 gives top y - 20 and bottom y + 21.
    const int top = kT_Layout_SelectButtonsY - kT_Layout_SelectButtonHeight / 2;
    const int bottom = top + kT_Layout_SelectButtonHeight;
    // Horizontal edges are the centre x plus or minus half the width, using integer halving. An
    // odd arrow width of 41 therefore gives x - 20 to x + 20.
    entries.push_back({"18 Previous level button", T_TagText_Rect(kT_Layout_SelectPrevX - kT_Layout_ArrowWidth / 2, top,
                                                                   kT_Layout_SelectPrevX + kT_Layout_ArrowWidth / 2, bottom)});
    // Uses the same top and bottom as the arrows, but with the select button's own width around
    // its centre x.
    entries.push_back({"19 Select level button", T_TagText_Rect(kT_Layout_SelectGoX - kT_Layout_GoWidth / 2, top,
                                                                 kT_Layout_SelectGoX + kT_Layout_GoWidth / 2, bottom)});
    entries.push_back({"20 Next level button", T_TagText_Rect(kT_Layout_SelectNextX - kT_Layout_ArrowWidth / 2, top,
                                                               kT_Layout_SelectNextX + kT_Layout_ArrowWidth / 2, bottom)});
    // A trailing empty rectangle fills slot 21, making 22 entries in all.
    entries.push_back({"21 Unused", T_TagText_Rect(0, 0, 0, 0)});
    return T_TagText_Entries(entries);
}

// The object identifiers: player craft, pick-ups, splashes, notices, drops and multipliers.
std::string Priv_ObjectList()
{
    // names holds 40 labels. The loop below reads names and kT_Objects_Permanent by the same index
    // up to kG_Res_NumPermObjectIDs, so both must have at least that many entries.
    const char* names[40] = {"Player 1 craft", "Player 2 craft", "Money 50", "Money 10", "Money 5", "Money 1",
                             "Water splash tiny", "Water splash small", "Water splash medium", "Water splash large",
                             "Level 1 notice", "Level 2 notice", "Level 3 notice", "Level 4 notice",
                             "Level 5 notice", "Level 6 notice", "Level 7 notice", "Level 8 notice",
                             "Level 9 notice", "Level 10 notice", "Level 11 notice", "Level 12 notice",
                             "Level end notice", "All levels completed notice", "Game over notice",
                             "Random bonus 1", "Random bonus 2", "Random bonus 3", "Random bonus 4",
                             "Random bonus 5", "Random bonus 6", "Random bonus 7", "Random bonus 8",
                             "Random bonus 9", "Random bonus 10", "Multiplier x2", "Multiplier x3",
                             "Multiplier x4", "Multiplier x5", "Multiplier x10"};
    std::vector<T_TagText_Entry> entries;
    for (int i = 0; i < kG_Res_NumPermObjectIDs; ++i)
        entries.push_back({std::to_string(i) + " " + names[i], kT_Objects_Permanent[i]});
    return T_TagText_Entries(entries);
}

// The 37 game strings (each at most 127 characters, none empty).
std::vector<std::string> Priv_GameStrings()
{
    // The position in this list is the string's index. T_Area_Data checks that the count equals
    // kG_Res_NumPermGameStrings and that every line is non-empty and at most 127 characters. A
    // change to the count or to a line's length therefore fails the build of this area rather than
    // passing through.
    return {
        "PAUSED",                                   // 0 pause notice
        "Player One",                               // 1
        "Player Two",                               // 2
        "Game Over",                                // 3
        "SECTOR LOCKED",                            // 4 locked caption in level selection
        "Choose Your Starting Sector",              // 5
        "Sector",                                   // 6
        "_",                                        // 7 name-entry cursor
        "Enter Your Name",                          // 8
        "FILM  -  Click or Press Esc to Leave",      // 9 film caption
        "PERFECT CAMPAIGN!  Bonus Awarded",         // 10 perfect reward
        "Ground Accuracy: ",                        // 11
        "    Bonus per Craft: ",                    // 12 the bonus goes to every craft
        "0",                                        // 13 the bonus when it is none
        "Salvage: ",                                // 14 money counter
        " x ",                                      // 15
        " = ",                                      // 16
        "Detail Reduced",                           // 17
        "Detail Restored",                          // 18
        "Frame Rate Limited",                       // 19
        "Frame Rate Unlimited",                     // 20
        "Sound Effects Off",                        // 21
        "Sound Effects: ",                          // 22
        "%",                                        // 23
        "Extra Life",                               // 24
        "Shields Critical",                         // 25
        "Weapon Overload",                          // 26
        "Bonus Multiplier",                         // 27
        "Sector Clear",                             // 28
        "All Sectors Clear",                        // 29
        "Get Ready",                                // 30
        "Player One Joins",                         // 31
        "Player Two Joins",                         // 32
        "Cheats Enabled",                           // 33
        "Cheat Refused",                            // 34
        "Demonstration",                            // 35
        "Last Film",                                // 36
    };
}

// The 28 interface strings. Lines 6, 8, 10, 12 and 14 are also used as formats: no "%".
std::vector<std::string> Priv_InterfaceStrings()
{
    // The position is again the index. T_Area_Data requires exactly 28 lines, each non-empty and
    // at most 255 characters, and at most 7 characters at index 16.
    return {
        "Visit corvane.example",                    // 0 web button label
        "Credits",                                  // 1 credits button label
        "Main Menu",                                // 2
        "Press N for a New Game",                   // 3
        "Loading",                                  // 4
        "Ready for Launch",                         // 5 loading complete
        "Loading Sprites:  ",                       // 6
        "Sprites Loaded",                           // 7
        "Loading Sounds:  ",                        // 8
        "Sounds Loaded",                            // 9
        "Loading Units:  ",                         // 10
        "Units Loaded",                             // 11
        "Loading Weapons:  ",                       // 12
        "Weapons Loaded",                           // 13
        "Loading Craft:  ",                         // 14
        "Craft Loaded",                             // 15
        "> ",                                       // 16 console prompt (at most 7 characters)
        "Console",                                  // 17
        "Unknown Command",                          // 18
        "https://www.corvane.example/",             // 19 web address
        "Preferences",                              // 20
        "High Scores",                              // 21
        "Demonstration",                            // 22
        "Quit",                                     // 23
        "Reset High Scores",                        // 24 reset question title
        "Reset the high-score table to its starting scores?", // 25 reset question
        "Reset",                                    // 26
        "Cancel",                                   // 27
    };
}

// The lines in angle brackets are stored as ordinary strings like the rest. Nothing in this
// function reads or checks them, and Priv_CheckLines is not applied to the credits.
std::vector<std::string> Priv_Credits()
{
    // The order of the lines is kept as written in the resulting string list.
    return {
        "<title>CORVANE",
        "A vertical-scrolling shoot-'em-up",
        "for one or two players",
        "<page 300>",
        "<title>Made By",
        "The Corvane project",
        "<page 270>",
        "<title>Pictures, Sounds and Music",
        "Drawn, synthesised and composed",
        "by the Corvane content generator",
        "<page 300>",
        "<title>Lettering",
        "Based on DejaVu Sans Bold",
        "from the DejaVu font family",
        "<page 270>",
        "<title>Thanks For Playing",
        "<page 240>",
    };
}

// Wraps ioPacks.Add for this pack. The type tag, ID and display name are passed through unchanged.
// The text goes through T_TagText_Scrambled first, so every list this area writes is added in that
// form.
void Priv_Add(T_Packs& ioPacks, F_ID inType, const char* inID, const char* inName, const std::string& inText)
{
    ioPacks.Add(kPriv_Pack, inType, inID, inName, T_TagText_Scrambled(inText));
}

// Checks the count first and then each line in order. It stops at the first fault and names the
// list and the offending line. For example, 36 game strings against an expected 37 throws "game
// strings: wrong number of lines" before any line is looked at.
void Priv_CheckLines(const std::vector<std::string>& inLines, size_t inCount, size_t inMaxLength, const char* inWhat)
{
    if (inLines.size() != inCount)
        throw std::runtime_error(std::string(inWhat) + ": wrong number of lines");
    // An empty line and a line longer than inMaxLength give the same error. A line of exactly
    // inMaxLength characters passes.
    for (const std::string& line : inLines)
        if (line.empty() || line.size() > inMaxLength)
            throw std::runtime_error(std::string(inWhat) + ": a line is empty or too long: " + line);
}

} // namespace

// Writes the eight permanent data lists. All string checks run before the first Add, so a bad game
// or interface string throws with nothing from this function added to the packs.
void T_Area_Data(T_Packs& ioPacks)
{
    // The two lists are built once and kept, so the copies that are checked are the same ones that
    // are written below.
    const std::vector<std::string> gameStrings = Priv_GameStrings();
    const std::vector<std::string> interfaceStrings = Priv_InterfaceStrings();
    // The game-string count comes from the resource registry, while the interface count of 28 is
    // fixed here. The limits differ: 127 characters for game strings and 255 for interface
    // strings.
    Priv_CheckLines(gameStrings, kG_Res_NumPermGameStrings, 127, "game strings");
    Priv_CheckLines(interfaceStrings, 28, 255, "interface strings");
    // Index 16 is checked again with the tighter 7-character limit after passing the general 255
    // limit. Its own comment in Priv_InterfaceStrings names it the console prompt.
    if (interfaceStrings[16].size() > 7)
        throw std::runtime_error("the console prompt holds at most 7 characters");

    // The adds run in this order. Priv_NumberList and Priv_RectList run only as their Add is
    // reached, so a throw from the number list happens after the "pali" list has already been
    // added.
    Priv_Add(ioPacks, kF_TagType_StringList, "pali", "Pak Check",
             T_TagText_StringList({"Corvane resource packs"}));
    // Priv_NumberList throws on a duplicate or out-of-range slot, so a bad entry in Priv_Numbers
    // stops this area here.
    Priv_Add(ioPacks, kF_TagType_FloatList, "gafl", "Game Numbers", Priv_NumberList());
    // The rectangle list takes its score-bar rectangles from T_Layout_BarElement and its button
    // rectangles from the layout constants, the same sources the number list uses for positions.
    Priv_Add(ioPacks, kF_TagType_RectList, "inre", "Interface Rects", Priv_RectList());
    // The colour list is built inline with a single entry at index 0.
    Priv_Add(ioPacks, kF_TagType_ColorList, "gaco", "Game Colors",
             T_TagText_Entries({{"0 Game colour", T_TagText_Color(255, 178, 52)}}));
    // The object list draws its identifiers from kT_Objects_Permanent, so its values follow that
    // table, not the names array.
    Priv_Add(ioPacks, kF_TagType_IDList, "gaob", "Game Objects", Priv_ObjectList());
    // The game and interface strings written here are the lists already checked above, not fresh
    // calls.
    Priv_Add(ioPacks, kF_TagType_StringList, "pgsl", "Game Strings", T_TagText_StringList(gameStrings));
    Priv_Add(ioPacks, kF_TagType_StringList, "inte", "Interface Strings", T_TagText_StringList(interfaceStrings));
    // The credits are built at this point and written unchecked, in the order Priv_Credits returns
    // them.
    Priv_Add(ioPacks, kF_TagType_StringList, "cred", "Credits", T_TagText_StringList(Priv_Credits()));
}

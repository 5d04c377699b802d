// The game loop: game start, level start, the fixed frame order, level change, the draw lists
// and the results.
#include "G_Game.h"

#include "G_Bgnd.h"
#include "G_Console.h"
#include "G_Debris.h"
#include "G_EntityGroup.h"
#include "G_Film.h"
#include "G_GameInterface.h"
#include "G_Game_Commands.h"
#include "G_Input.h"
#include "G_Level.h"
#include "G_Message.h"
#include "G_MotionBlur.h"
#include "G_Notice.h"
#include "G_Particle.h"
#include "G_Player.h"
#include "G_Res.h"
#include "G_ScoreBar.h"
#include "G_Text.h"
#include "G_UnitDefinitions.h"
#include "G_WeaponDefinitions.h"
#include "U_App.h"
#include "U_Display.h"
#include "U_Error.h"
#include "U_LinkedList.h"
#include "U_Math.h"
#include "U_Music.h"
#include "U_Pak.h"
#include "U_Sound.h"
#include "U_Sprite.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace {
// Text setting and render layer of the caption drawn over each film frame.
constexpr int32_t kPriv_TextSetting_FilmCaption = 38;
constexpr int32_t kPriv_CaptionLayer = 15;
constexpr int32_t kPriv_GridLayer = 15;
// Priority and volume of the start sound played when a live game moves on to its next level.
constexpr U_Sound_Priority kPriv_LevelChangeSoundPriority = 75;
constexpr int kPriv_LevelChangeSoundVolume = 100;

// The state of the one running game, read by the query functions below. Priv_ResetForNewGame
// replaces it wholesale at each game start and keeps only shadowsOption.
struct Priv_Info {
    G_Player* playerPtrs[kG_Game_NumPlayers] = {nullptr, nullptr};
    // Holds the main loop in G_Game_Play. Level end, game over, escape, the frame cap and a film's
    // end clear it.
    bool isPlaying = false;
    // Set by Priv_LevelEnd once the tally and every in-game player's money counter have finished;
    // Priv_CheckForLevelChange acts on it.
    bool levelEndDone = false;
    bool gameOver = false;
    // Set when a level's tally reaches 100 %. Priv_StartLevel moves it into rewardThisLevel for
    // the level that follows.
    bool rewardNextLevel = false;
    bool rewardThisLevel = false;
    bool allLevelsCompleted = false;
    // Counts Priv_StartLevel calls: the first loads levelID itself, each later one the next number
    // in the level list.
    int32_t levelsStarted = 0;
    int32_t currentLevelNumber = 0;
    G_GameObject_ID levelID = kG_GameObject_ID_None;
    int32_t gameTime = 0;
    G_Game_Mode mode = kG_Game_Mode_Live;
    G_Game_Type gameType = kG_Game_Type_OnePlayer;
    bool shadowsOption = true;
    bool tallyStarted = false;
    // Game time at which the game-over notice was spawned; the game stops
    // kPerm_Float_GameOverDelay frames later.
    int32_t gameOverTime = 0;
    bool levelMusicStarted = false;
    bool waitingForLevelEnd = false;
    // Ground targets seen and destroyed this level, reset at each level start; their ratio is the
    // tally's accuracy.
    int32_t groundTargets = 0;
    int32_t groundDestroyed = 0;
    // Levels whose tally showed exactly 100 %; when this equals the level-list count, the perfect
    // reward is flashed.
    int32_t perfectLevels = 0;
};

Priv_Info sPriv_Info;
// Makes Priv_ResetForNewGame register the commands on the first game only.
bool sPriv_FirstCallDone = false;
// Survives from game to game: the next demonstration film to play.
int32_t sPriv_DemoCounter = 0;

// Optional callbacks: effectsProcess runs inside each processed frame, and frameProcessed runs
// after it with that frame's game time.
G_Game_FrameHooks sPriv_Hooks = {};
// Negative means live games seed from the tick count; zero or more seeds them with this value
// instead.
int64_t sPriv_SeedOverride = -1;

// What the player queries answer while no game has players (set by tests of other modules).
struct Priv_TestPlayer {
    bool active;
    U_Utils_Vector loc;
    int score;
};
Priv_TestPlayer sPriv_TestPlayers[kG_Game_NumPlayers] = {};
// Zero or less lets games run on; a positive value stops a game after that many processed frames.
int32_t sPriv_FrameCap = 0;

// What one running game holds besides the state record.
struct Priv_Run {
    // Owned by G_Game_Play, which creates and deletes it; the players record into it or play back
    // from it each frame.
    G_Film* film = nullptr;
    // Header of the level being played; G_Game_Play reads its music once game time reaches the
    // level-music delay.
    G_Level header = {};
    // Latches true on the first frame player 0 is active and stays true for the rest of the game.
    bool p1Appeared = false;
    bool gameOverNoticeShown = false;
    int32_t framesProcessed = 0;
};

void Priv_DeletePlayers()
{
    // The players' registration with the entities is cleared before they are deleted. With the
    // pointers already null nothing is deleted, so this runs at both game start and game end.
    G_Player_RegisterWithEntities(nullptr, nullptr);
    for (G_Player*& player : sPriv_Info.playerPtrs) {
        delete player;
        player = nullptr;
    }
}

void Priv_RequestSpawnAtCentre(G_GameObject_ID inUnit)
{
    // Requests one spawn of the unit at the centre of the play area, for example at (320, 240) on
    // a 640 by 480 area; "none" spawns nothing.
    if (inUnit == kG_GameObject_ID_None)
        return;
    G_EG_SpawnRequest request = kG_EG_DefaultSpawnRequest;
    request.id = inUnit;
    request.loc = {G_Res_GetPermFloat(kPerm_Float_PlayAreaWidth) / 2.0f,
                   G_Res_GetPermFloat(kPerm_Float_PlayAreaHeight) / 2.0f};
    G_EG_RequestSpawn(&request, nullptr, nullptr);
}

void Priv_ResizeBackgroundToFrontBuffer()
{
    // Sets the background buffer to the front buffer's width, height and depth, read from the
    // permanent data.
    gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Background)
        ->Resize(G_Res_GetPermInt(kPerm_Float_FrontBufferWidth), G_Res_GetPermInt(kPerm_Float_FrontBufferHeight),
                 G_Res_GetPermInt(kPerm_Float_BufferDepth));
}

}  // namespace

// ---- The level-end tally: the ground accuracy of the level turned into a bonus that is
// counted into both players' scores, step by step on game time, with its line of text.

namespace {
constexpr int kPriv_TextSetting_Tally = 53;
constexpr int32_t kPriv_TallyLayer = 15;
constexpr U_Sound_Priority kPriv_TallySoundPriority = 50;
constexpr U_Sound_Priority kPriv_PerfectRewardSoundPriority = 100;
constexpr int kPriv_TallySoundVolume = 100;
// Blend value at which tally text is not drawn; 0 draws it fully and values in between draw it
// partly.
constexpr int64_t kPriv_TallyInvisible = 32;
// The bands below 100 %, from the nearest.
constexpr int kPriv_TallyBands = kPerm_Float_TallyBandValue5 - kPerm_Float_TallyBandValue1 + 1;

// The tally's state machine: state 0 is idle, states 1 to 8 count the bonus, and 9 and 10 flash
// the perfect reward.
G_Game_Tally sPriv_Tally = {};

enum Priv_TallyLine { kPriv_Line_Label, kPriv_Line_Percent, kPriv_Line_BonusLabel, kPriv_Line_Bonus, kPriv_Line_NoBonus };

// The tally line up to the part given; every part is cut to the line's size.
void Priv_TallyText(Priv_TallyLine inLine)
{
    // The line is rewritten whole each time rather than appended. With percent 87 it reads the
    // accuracy string followed by 87%, then gains the bonus string and the remaining bonus as
    // later parts are asked for.
    G_Game_Tally& tally = sPriv_Tally;
    const char* accuracy = G_Res_GetPermGameString(kPerm_GameString_TallyAccuracy);
    const char* bonus = G_Res_GetPermGameString(kPerm_GameString_TallyBonus);
    const int percent = tally.percent;
    switch (inLine) {
    case kPriv_Line_Label:
        std::snprintf(tally.text, sizeof tally.text, "%s", accuracy);
        break;
    case kPriv_Line_Percent:
        std::snprintf(tally.text, sizeof tally.text, "%s%i%%", accuracy, percent);
        break;
    case kPriv_Line_BonusLabel:
        std::snprintf(tally.text, sizeof tally.text, "%s%i%%%s", accuracy, percent, bonus);
        break;
    case kPriv_Line_Bonus:
        std::snprintf(tally.text, sizeof tally.text, "%s%i%%%s%i", accuracy, percent, bonus,
                      static_cast<int>(tally.bonus));
        break;
    case kPriv_Line_NoBonus:
        std::snprintf(tally.text, sizeof tally.text, "%s%i%%%s%s", accuracy, percent, bonus,
                      G_Res_GetPermGameString(kPerm_GameString_TallyNoBonus));
        break;
    }
}

void Priv_TallyPerfectText()
{
    std::snprintf(sPriv_Tally.text, sizeof sPriv_Tally.text, "%s",
                  G_Res_GetPermGameString(kPerm_GameString_TallyPerfectReward));
}

void Priv_TallySound(int inPermSound, U_Sound_Priority inPriority = kPriv_TallySoundPriority)
{
    // Plays a permanent sound, not looped, at the tally volume; the perfect reward passes a higher
    // priority.
    U_Sound_Play(G_Res_GetPermSoundID(inPermSound), inPriority, kPriv_TallySoundVolume, false);
}

void Priv_TallyEnter(int32_t inState, int inTime)
{
    // Each state's delays count from stateStart, so every change of state goes through here.
    sPriv_Tally.state = inState;
    sPriv_Tally.stateStart = inTime;
}

bool Priv_TallyWaited(int inTime, int inPermDelay)
{
    return G_WepHandler_IsPast(inTime, sPriv_Tally.stateStart, G_Res_GetPermInt(inPermDelay));
}

// Moves the text's blend by a step of the data, kept in 0..32 whatever the step.
void Priv_TallyFade(int inPermStep, bool inOut)
{
    // Fading in lowers the blend and fading out raises it. From 32 with a step of 5, fading in
    // gives 27, 22 and so on down to 2, then 0 on the seventh frame.
    const int64_t step = G_Res_GetPermInt(inPermStep);
    const int64_t blend = int64_t(sPriv_Tally.textBlend) + (inOut ? step : -step);
    sPriv_Tally.textBlend = static_cast<uint32_t>(std::clamp<int64_t>(blend, 0, kPriv_TallyInvisible));
}

// Both player records, whether or not both play.
void Priv_TallyAdjustScores(int inPoints, bool inRaw)
{
    // Each call goes through G_Game_Player_AdjustScore, so with no player objects the test records
    // are adjusted instead.
    G_Game_Player_AdjustScore(kG_Game_PlayerNum_0, inPoints, inRaw);
    G_Game_Player_AdjustScore(kG_Game_PlayerNum_1, inPoints, inRaw);
}
}  // namespace

void G_Game_Priv_GroundAccuracy_Reset() { sPriv_Info.groundTargets = sPriv_Info.groundDestroyed = 0; }

void G_Game_Priv_LevelEndBonus_Reset()
{
    // Leaves state 0 with the text invisible, so the tally neither processes nor draws until
    // started.
    sPriv_Tally = G_Game_Tally{};
    sPriv_Tally.textBlend = kPriv_TallyInvisible;
}

void G_Game_Priv_LevelEndBonus_Start(int inGameTime)
{
    G_Game_Tally& tally = sPriv_Tally;
    tally.state = 1;
    tally.stateStart = tally.lastTick = inGameTime;
    // No targets counts as 0 %, not 100 %, so a level without ground targets earns the last band
    // and no reward.
    const double p = sPriv_Info.groundTargets >= 1
                         ? double(sPriv_Info.groundDestroyed) / double(sPriv_Info.groundTargets) * 100.0
                         : 0.0;
    tally.percent = U_Utils_TruncateToInt(p);
    const double step = G_Res_GetPermInt(kPerm_Float_TallyBandWidth);
    int band = kPerm_Float_TallyBandValue5;
    if (p >= 100.0) {
        band = kPerm_Float_TallyBandValuePerfect;
        sPriv_Info.rewardNextLevel = true;
    } else {
        // Band k is the first whose floor of 100 − k × width is not above the accuracy. With width
        // 10 and 87.5 %, 90 fails and 80 holds, so k = 2 and the second band is used. Below the
        // last floor tested, the last band stays.
        for (int k = 1; k <= kPriv_TallyBands - 1; ++k)
            if (p >= 100.0 - k * step) {
                band = kPerm_Float_TallyBandValue1 + k - 1;
                break;
            }
    }
    // The band's value is multiplied by the 1-based level number, so later levels pay more for the
    // same accuracy.
    tally.bonus = G_Player_ClampAdd(0, int64_t(G_Res_GetPermInt(band)) * sPriv_Info.currentLevelNumber);
    tally.tickAmount = 0;
    if (tally.bonus > 0) {
        // Each tick counts a fraction of the bonus, but at least the data's smallest tick and at
        // least 1. With a bonus of 1000, a fraction of 0.1 and a smallest tick of 50, a tick
        // counts 100, ten ticks in all.
        const int32_t share =
            U_Utils_TruncateToInt(G_Res_GetPermFloat(kPerm_Float_TallyTickFraction) * double(tally.bonus));
        // Every tick counts something, or the level would never end.
        tally.tickAmount = std::max({G_Res_GetPermInt(kPerm_Float_TallySmallestTick), share, 1});
    }
    Priv_TallyText(kPriv_Line_Label);
    tally.perfectRewardActive = false;
    tally.perfectRewardCount = 0;
}

bool G_Game_Priv_LevelEndBonus_Process(int inGameTime)
{
    // Called once a frame after Start. It returns true once there is nothing more to show, which
    // Priv_LevelEnd takes as the cue to run the money counters. That happens at once in state 0,
    // at the end of the fade-out in state 8 unless every level in the list was perfect, and in
    // state 10 once the reward flashes are over.
    G_Game_Tally& tally = sPriv_Tally;
    const int t = inGameTime;
    switch (tally.state) {
    case 0:
        return true;
    case 1:
        // After the last level, the text waits longer before it fades in.
        if (Priv_TallyWaited(t, sPriv_Info.allLevelsCompleted ? kPerm_Float_TallyTextDelayAllLevels
                                                              : kPerm_Float_TallyTextDelay)) {
            Priv_TallyEnter(2, t);
            Priv_TallySound(kPerm_Sound_TallyTick);
        }
        break;
    case 2:
        Priv_TallyFade(kPerm_Float_TallyFadeInSpeed, false);
        if (Priv_TallyWaited(t, kPerm_Float_TallyStepDelay)) {
            Priv_TallyEnter(3, t);
            Priv_TallySound(kPerm_Sound_TallyTick);
            Priv_TallyText(kPriv_Line_Percent);
        }
        break;
    case 3:
        if (Priv_TallyWaited(t, kPerm_Float_TallyStepDelay)) {
            Priv_TallyEnter(4, t);
            Priv_TallyText(kPriv_Line_BonusLabel);
            Priv_TallySound(kPerm_Sound_TallyTick);
        }
        break;
    case 4:
        if (Priv_TallyWaited(t, kPerm_Float_TallyStepDelay)) {
            Priv_TallyEnter(5, t);
            // Only exactly 100 counts as perfect; the truncated percent is 99 for any accuracy
            // from 99 up to below 100.
            if (tally.percent == 100) {
                ++sPriv_Info.perfectLevels;
                Priv_TallySound(kPerm_Sound_TallyPerfectLevel);
            } else {
                Priv_TallySound(tally.bonus == 0 ? kPerm_Sound_TallyNoBonus : kPerm_Sound_TallyTick);
            }
        }
        break;
    case 5:
        // Rewritten every frame of this state, showing either the bonus figure or the no-bonus
        // string.
        Priv_TallyText(tally.bonus == 0 ? kPriv_Line_NoBonus : kPriv_Line_Bonus);
        if (Priv_TallyWaited(t, kPerm_Float_TallyStepDelay))
            Priv_TallyEnter(6, t);
        break;
    case 6:
        // At most one tick a frame.
        if (tally.bonus <= 0) {
            Priv_TallyEnter(7, t);
        } else if (G_WepHandler_IsPast(t, tally.lastTick, G_Res_GetPermInt(kPerm_Float_TallyTickInterval))) {
            tally.lastTick = t;
            // The remaining bonus drops by a tick, not below zero, while both scores gain the
            // whole tick. The counting moves on to state 7 once nothing remains.
            tally.bonus = tally.bonus > tally.tickAmount ? tally.bonus - tally.tickAmount : 0;
            Priv_TallyAdjustScores(tally.tickAmount, false);
            Priv_TallySound(kPerm_Sound_TallyTick);
            Priv_TallyText(kPriv_Line_Bonus);
        }
        break;
    case 7:
        if (Priv_TallyWaited(t, kPerm_Float_TallyPauseAfterCount))
            Priv_TallyEnter(8, t);
        break;
    case 8:
        if (tally.textBlend < kPriv_TallyInvisible)
            Priv_TallyFade(kPerm_Float_TallyFadeOutSpeed, true);
        if (!Priv_TallyWaited(t, kPerm_Float_TallyFadeOutTime))
            break;
        // Any level short of perfect in this game ends the tally here; only a full run of perfect
        // levels goes on to the reward.
        if (sPriv_Info.perfectLevels != G_Level_GetNumInLevelList())
            return true;
        tally.perfectRewardActive = true;
        tally.perfectRewardCount = 0;
        Priv_TallyEnter(9, t);
        // Blend 0 shows the reward text at once, without a fade.
        tally.textBlend = 0;
        Priv_TallyPerfectText();
        Priv_TallySound(kPerm_Sound_TallyPerfectReward, kPriv_PerfectRewardSoundPriority);
        break;
    case 9:
        if (Priv_TallyWaited(t, kPerm_Float_PerfectTextShownFrames)) {
            Priv_TallyEnter(10, t);
            // Hidden for the pause between flashes; the emptied text keeps anything from showing.
            tally.textBlend = kPriv_TallyInvisible;
            tally.text[0] = '\0';
        }
        break;
    case 10:
        if (!tally.perfectRewardActive)
            return true;
        // After each hidden spell, both scores gain the reward points raw. The text shows again
        // until the data's number of flashes has been paid.
        if (Priv_TallyWaited(t, kPerm_Float_PerfectTextHiddenFrames)) {
            ++tally.perfectRewardCount;
            Priv_TallyAdjustScores(G_Res_GetPermInt(kPerm_Float_PerfectRewardPoints), true);
            if (tally.perfectRewardCount >= G_Res_GetPermInt(kPerm_Float_PerfectRewardFlashes)) {
                tally.perfectRewardActive = false;
            } else {
                Priv_TallyEnter(9, t);
                tally.textBlend = 0;
                Priv_TallyPerfectText();
            }
        }
        break;
    default:
        break;
    }
    return false;
}

void G_Game_Priv_LevelEndBonus_BuildDrawList()
{
    // Adds nothing while idle or fully faded; otherwise draws one line of the permanent tally
    // setting at the current blend.
    if (sPriv_Tally.state == 0 || sPriv_Tally.textBlend >= kPriv_TallyInvisible)
        return;
    G_Text_Settings line;
    G_Text_GetPermTextSetting(kPriv_TextSetting_Tally, &line);
    line.blendAmount = static_cast<int32_t>(sPriv_Tally.textBlend);
    std::snprintf(line.text, sizeof line.text, "%s", sPriv_Tally.text);
    line.renderLayer = kPriv_TallyLayer;
    line.clipToGameArea = true;
    line.drawNow = false;
    G_Text_Draw(&line, nullptr);
}

namespace {

// The next demonstration film: the film tags whose file name holds the marker, in index
// order, one further each time, starting again after the last. "none" when there is none.
G_GameObject_ID Priv_FindDemoFilm(int32_t inWanted)
{
    // The name buffer is terminated by force in case the index fills it. With demos at index
    // positions 2 and 5, a wanted value of 1 returns the one at position 5.
    int32_t count = 0;
    G_GameObject_ID id = kG_GameObject_ID_None;
    char name[32];
    for (int32_t j = 0; U_Pak_Tag_GetNextID(j, kU_Pak_TagType_Film, id, name); ++j) {
        name[sizeof name - 1] = '\0';
        if (std::strstr(name, kG_Film_DemoMarker) == nullptr)
            continue;
        if (count == inWanted)
            return id;
        ++count;
    }
    return kG_GameObject_ID_None;
}

// Loads the film asked for and starts its playback; false when it cannot be played.
bool Priv_StartFilm(int32_t inSelector, G_Film* inOutFilm, long* outLevel)
{
    // Any selector other than kG_Game_Film_NextDemo plays the last saved film. The demo counter
    // moves on before loading, so a demo that fails to load is passed over next time; with no
    // demos at all, the load of "none" fails.
    G_GameObject_ID filmID = kG_Film_TagID_Last;
    if (inSelector == kG_Game_Film_NextDemo) {
        filmID = Priv_FindDemoFilm(sPriv_DemoCounter);
        if (filmID == kG_GameObject_ID_None) {
            sPriv_DemoCounter = 0;
            filmID = Priv_FindDemoFilm(sPriv_DemoCounter);
        }
        if (filmID != kG_GameObject_ID_None)
            ++sPriv_DemoCounter;
    }
    if (!inOutFilm->Load(static_cast<long>(filmID)))
        return false;
    G_Game_Type type;
    long seed;
    // The level, type and seed come from the film, and the checks below run on them before any
    // game state is changed.
    inOutFilm->StartPlayback(outLevel, &type, &seed);
    // Films come from data a player can replace: one for a level this program cannot play
    // does not start.
    const auto level = static_cast<G_GameObject_ID>(*outLevel);
    if (type != kG_Game_Type_OnePlayer && type != kG_Game_Type_TwoPlayer) {
        U_App_Log("\nFILM FAILURE:  The film's game type (%i) is neither one nor two players.\n",
                  static_cast<int>(type));
        return false;
    }
    if (!U_Pak_Tag_IsInIndex(kU_Pak_TagType_Level, level) || G_Level_Get1BasedNumForLevelID(*outLevel) < 1) {
        // Four identifier characters and the terminator.
        char text[5];
        G_GameObject_GetStringID(level, text);
        U_App_Log("\nFILM FAILURE:  The film's level '%s' is not in the level list.\n", text);
        return false;
    }
    sPriv_Info.gameType = type;
    // Seeding with the recorded seed gives the replayed inputs the same random numbers the
    // recorded game had.
    U_Utils_RandomSeed(static_cast<uint32_t>(seed));
    return true;
}

void Priv_StartLevel(Priv_Run& inOutRun)
{
    // Starts the level named by levelID on the first call and the next level in the list on later
    // ones. Past the end of the list it stops the game instead, with the music paused. Otherwise
    // it resets every subsystem and redraws the screen from black before the level's first frame.
    sPriv_Info.gameTime = 0;
    sPriv_Info.tallyStarted = false;
    sPriv_Info.levelMusicStarted = false;
    G_Game_Priv_CheatCounters_Reset();
    G_Game_Priv_GroundAccuracy_Reset();
    G_Game_Priv_LevelEndBonus_Reset();
    // A reward earned on the previous level's tally applies to this level only, then lapses.
    sPriv_Info.rewardThisLevel = sPriv_Info.rewardNextLevel;
    sPriv_Info.rewardNextLevel = false;

    G_UnitDef_ResetResourceLoadingList();
    U_LinkedList objects;
    int n = G_Level_Get1BasedNumForLevelID(static_cast<long>(sPriv_Info.levelID));
    if (sPriv_Info.levelsStarted == 0) {
        G_Level_LoadByLevelListNumber(n, &inOutRun.header, &objects);
    } else {
        n = sPriv_Info.currentLevelNumber + 1;
        // With four levels in the list, finishing level 4 asks for 5, which sets levelID to none
        // and ends the game.
        if (n > G_Level_GetNumInLevelList()) {
            sPriv_Info.levelID = kG_GameObject_ID_None;
        } else {
            sPriv_Info.levelID = static_cast<G_GameObject_ID>(G_Level_GetLevelIDFor1BasedLevelListNumber(n));
            G_Level_LoadByID(static_cast<long>(sPriv_Info.levelID), &inOutRun.header, &objects);
        }
    }
    ++sPriv_Info.levelsStarted;

    if (sPriv_Info.levelID == kG_GameObject_ID_None) {
        U_Music_Pause(false);
        sPriv_Info.isPlaying = false;
        G_Level_DisposeLevelObjects(&objects);
        return;
    }
    const bool live = sPriv_Info.mode == kG_Game_Mode_Live;
    sPriv_Info.currentLevelNumber = n;
    G_WepDef_LoadResourcesForLevel(n);
    Priv_ResizeBackgroundToFrontBuffer();
    // In live games, pre-level music plays while the players reset, unless music is already
    // playing, and is unloaded afterwards.
    if (live && !U_Music_IsPlaying()) {
        U_Music_Unload(false);
        U_Music_LoadAndPlay(kG_Res_TagID_Music_PreLevel, true, false);
    }
    for (G_Player* player : sPriv_Info.playerPtrs)
        player->ResetAtLevelStart(static_cast<long>(sPriv_Info.levelID), sPriv_Info.gameTime);
    if (live)
        U_Music_Unload(false);

    G_Message_ResetAtLevelStart();
    G_Debris_ResetAtLevelStart();
    G_Particle_ResetAtLevelStart();
    G_Bgnd_ResetAtLevelStart(&inOutRun.header);
    // The entity groups take the level's objects before the list is disposed of.
    G_EG_ResetAtLevelStart(&objects);
    G_Level_DisposeLevelObjects(&objects);
    G_MotionBlur_ResetAtLevelStart();
    G_Input_ResetAtLevelStart();
    G_Notice_ResetAtLevelStart();
    U_Sprite_RenderLists_Clear();
    G_Bgnd_DoInitialMapSpawns();

    // Notice units are numbered from level 1, so level 3 spawns the notice two after
    // kG_Res_PermObjectID_UnitDef_Notice_Level_01.
    Priv_RequestSpawnAtCentre(
        G_Res_GetPermObjectID(sPriv_Info.currentLevelNumber + kG_Res_PermObjectID_UnitDef_Notice_Level_01 - 1));

    gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front)->Paint(U_Utils_Color_RGB{0, 0, 0});
    gDisplay.CopyFrontBufferToDisplay();
    G_ScoreBar_ResetAtLevelStart(sPriv_Info.playerPtrs[0], sPriv_Info.playerPtrs[1]);
    G_Bgnd_CopyToFrontBuffer();
    gDisplay.Window_SetTo();
    gDisplay.CopyGameAreaToDisplay();
}

bool Priv_AnyPlayerInGame()
{
    // Both player objects must exist, as they do throughout G_Game_Play.
    return sPriv_Info.playerPtrs[0]->InGame() || sPriv_Info.playerPtrs[1]->InGame();
}

void Priv_LevelEnd(int inTime)
{
    // Runs every frame from the level end onward. The first call spawns the notice and starts the
    // tally, or, when the game is over, only marks the tally started. Later calls advance the
    // tally and, once it is done, the money counters.
    if (!sPriv_Info.tallyStarted && !sPriv_Info.gameOver) {
        const int numLevels = G_Level_GetNumInLevelList();
        // All levels count as completed only when the last level ends and every level in the list
        // was started in this game, so a game begun past level 1 never completes them all.
        if (sPriv_Info.currentLevelNumber == numLevels && sPriv_Info.levelsStarted == numLevels)
            sPriv_Info.allLevelsCompleted = true;
        Priv_RequestSpawnAtCentre(G_Res_GetPermObjectID(sPriv_Info.allLevelsCompleted
                                                            ? kG_Res_PermObjectID_UnitDef_Notice_AllLevelsCompleted
                                                            : kG_Res_PermObjectID_UnitDef_Notice_LevelEnd));
        sPriv_Info.tallyStarted = true;
        for (G_Player* player : sPriv_Info.playerPtrs)
            if (player->InGame())
                player->SetInvulnerability(true, false);
        G_Game_Priv_LevelEndBonus_Start(inTime);
    } else if (!sPriv_Info.tallyStarted) {
        sPriv_Info.tallyStarted = true;
    } else if (G_Game_Priv_LevelEndBonus_Process(inTime)) {
        // started is carried from player to player into MoneyCounter_Start. levelEndDone is set
        // only on a frame where no counter needed starting and every in-game counter reports done,
        // so never on the frame a counter starts.
        bool started = false;
        bool startNeeded = false;
        for (G_Player* player : sPriv_Info.playerPtrs)
            if (player->InGame() && !player->MoneyCounter_IsActive()) {
                started = player->MoneyCounter_Start(inTime, started);
                startNeeded = true;
            }
        bool allDone = true;
        for (G_Player* player : sPriv_Info.playerPtrs)
            if (player->InGame() && !player->MoneyCounter_Process(inTime))
                allDone = false;
        if (!startNeeded && allDone)
            sPriv_Info.levelEndDone = true;
    }
}

void Priv_ProcessGameFrame(Priv_Run& inOutRun)
{
    // One frame of game logic in a fixed order: inputs, effects, players, score bar, game over,
    // background, entity groups. Players run after the inputs are cached and receive the film to
    // record into or play back from.
    const int t = sPriv_Info.gameTime;
    const bool isFilm = sPriv_Info.mode == kG_Game_Mode_Film;
    G_Input_Clear();
    // While the console is active, the cleared inputs stand, so the players see nothing pressed.
    if (!G_Console_IsActive())
        G_Input_CachePlayerInputs();
    if (!inOutRun.p1Appeared && sPriv_Info.playerPtrs[0]->IsState(kG_Player_State_Active))
        inOutRun.p1Appeared = true;
    G_Notice_Process(t);
    G_Debris_Process();
    G_Particle_Process();
    G_MotionBlur_Process();
    if (sPriv_Hooks.effectsProcess != nullptr)
        sPriv_Hooks.effectsProcess(t);
    for (G_Player* player : sPriv_Info.playerPtrs)
        player->Process(inOutRun.p1Appeared, isFilm, t, inOutRun.film, sPriv_Info.mode,
                        sPriv_Info.waitingForLevelEnd);
    G_ScoreBar_Process(sPriv_Info.playerPtrs[0], sPriv_Info.playerPtrs[1]);

    // With a game-over delay of 120 and the notice spawned at game time 500, the game stops on the
    // first frame after 620.
    if (!Priv_AnyPlayerInGame()) {
        sPriv_Info.gameOver = true;
        if (!inOutRun.gameOverNoticeShown) {
            Priv_RequestSpawnAtCentre(G_Res_GetPermObjectID(kG_Res_PermObjectID_UnitDef_Notice_GameOver));
            inOutRun.gameOverNoticeShown = true;
            sPriv_Info.gameOverTime = t;
        } else if (t > sPriv_Info.gameOverTime + G_Res_GetPermInt(kPerm_Float_GameOverDelay)) {
            sPriv_Info.isPlaying = false;
        }
    }

    // Once the background reports the level end, Priv_LevelEnd runs on every later frame of the
    // level.
    if (G_Bgnd_Process() == kG_Bgnd_LevelStatus_LevelEndReached) {
        sPriv_Info.waitingForLevelEnd = true;
        Priv_LevelEnd(t);
    }

    // Vertical scrolling stops on frames where G_EG_Process returns true and resumes otherwise.
    if (G_EG_Process(t))
        G_Bgnd_StopVerticalScrolling();
    else
        G_Bgnd_ResumeVerticalScrolling();
}

void Priv_CheckForLevelChange(Priv_Run& inOutRun, G_GameInterface& inOutInterface)
{
    // Live games with a player left move on to the next level. A film, or a live game with no
    // player left, ends here, so a film plays a single level.
    if (!sPriv_Info.levelEndDone)
        return;
    if (Priv_AnyPlayerInGame() && sPriv_Info.mode == kG_Game_Mode_Live) {
        U_Music_Unload(false);
        U_Sound_Play(G_Res_GetPermSoundID(kPerm_Sound_GameStart), kPriv_LevelChangeSoundPriority,
                     kPriv_LevelChangeSoundVolume, true);
        gDisplay.Fade();
        sPriv_Info.levelEndDone = false;
        sPriv_Info.waitingForLevelEnd = false;
        inOutInterface.ResetAtLevelStart();
        Priv_StartLevel(inOutRun);
    } else {
        sPriv_Info.isPlaying = false;
    }
}

// A cheat took effect, or a player was marked as cheating.
bool Priv_GameCheated()
{
    // Checked only after the game has ended, so a cheat used at any point counts.
    bool cheated = G_Game_Commands_CheatTookEffect();
    for (const G_Player* player : sPriv_Info.playerPtrs)
        cheated = cheated || player->Cheating_Get();
    return cheated;
}

void Priv_BuildDrawLists()
{
    // Built on every pass of the main loop, also when no frame of logic was processed.
    G_EG_BuildDrawList();
    G_MotionBlur_BuildDrawList();
    for (G_Player* player : sPriv_Info.playerPtrs)
        player->BuildDrawList();
    G_Game_Priv_LevelEndBonus_BuildDrawList();
    G_Notice_BuildDrawList();
    G_ScoreBar_Draw();
}

void Priv_DrawFilmCaption()
{
    G_Text_Settings caption;
    G_Text_GetPermTextSetting(kPriv_TextSetting_FilmCaption, &caption);
    // Copied at most to the field's size and always terminated.
    std::strncpy(caption.text, G_Res_GetPermGameString(kPerm_GameString_FilmCaption), sizeof caption.text - 1);
    caption.text[sizeof caption.text - 1] = '\0';
    caption.renderLayer = kPriv_CaptionLayer;
    caption.clipToGameArea = true;
    caption.drawNow = false;
    G_Text_Draw(&caption, nullptr);
}

void Priv_ResetForNewGame()
{
    // Deletes any players left from before and replaces the game state, which also resets mode,
    // game time and the level counters.
    if (!sPriv_FirstCallDone) {
        sPriv_FirstCallDone = true;
        sPriv_Info.shadowsOption = true;
        G_Game_Commands_Register();
    }
    Priv_DeletePlayers();
    // Only the shadows option lasts from game to game.
    const bool shadows = sPriv_Info.shadowsOption;
    sPriv_Info = Priv_Info{};
    sPriv_Info.shadowsOption = shadows;
    G_Game_Commands_ResetAtGameStart();
    G_Game_Priv_LevelEndBonus_Reset();
}
}  // namespace

void G_Game_Play(G_Game_Settings* inSettings, G_Game_Results* outResults)
{
    // Runs one whole game, live or film, and returns when it ends. Players and film are created
    // here and deleted before return. A live game records every frame into the film and, unless a
    // cheat was used, saves it as the last film.
    Priv_ResetForNewGame();
    G_UnitDef_ResetResourceLoadingList();

    for (G_Player*& player : sPriv_Info.playerPtrs) {
        player = new (std::nothrow) G_Player;
        if (player == nullptr)
            U_Assert_MemFailure("sPriv_Info.playerPtrs[i]", "G_Game", 340);
    }
    G_Player_RegisterWithEntities(sPriv_Info.playerPtrs[0], sPriv_Info.playerPtrs[1]);
    Priv_Run run;
    run.film = new (std::nothrow) G_Film;
    if (run.film == nullptr)
        U_Assert_MemFailure("gameFilmPtr", "G_Game", 347);

    outResults->cheated = false;
    // Any film selector other than kG_Game_Film_None makes this a film.
    sPriv_Info.mode = inSettings->filmSelector != kG_Game_Film_None ? kG_Game_Mode_Film : kG_Game_Mode_Live;
    const bool isFilm = sPriv_Info.mode == kG_Game_Mode_Film;
    const bool live = !isFilm;

    G_GameInterface gameInterface;
    gameInterface.Init(isFilm, kG_Interface_Update_GameAreaAndScoreBar, true);

    long level = static_cast<long>(kG_GameObject_ID_None);
    if (isFilm) {
        // A film that cannot play returns at once, before the display enters game mode; of the
        // results, only cheated has been set.
        if (!Priv_StartFilm(inSettings->filmSelector, run.film, &level)) {
            sPriv_Info.isPlaying = false;
            delete run.film;
            Priv_DeletePlayers();
            gameInterface.ShutDown();
            return;
        }
    } else {
        level = static_cast<long>(inSettings->levelID);
        sPriv_Info.gameType = inSettings->gameType;
        // A level missing from the data is fatal here; one outside the list plays no frame.
        G_Level_LoadByID(level, &run.header, nullptr);
        // The seed is stored in the film, so a replay can use the same random numbers.
        const long seed = sPriv_SeedOverride >= 0 ? static_cast<long>(sPriv_SeedOverride)
                                                  : static_cast<long>(U_App_GetTickCount());
        U_Utils_RandomSeed(static_cast<uint32_t>(seed));
        run.film->StartRecording(level, sPriv_Info.gameType, seed);
    }

    gDisplay.EnterGameMode();
    gDisplay.Window_SetTo();

    sPriv_Info.isPlaying = true;
    sPriv_Info.levelEndDone = sPriv_Info.gameOver = sPriv_Info.waitingForLevelEnd = false;
    sPriv_Info.levelID = static_cast<G_GameObject_ID>(level);

    // A level outside the list leaves isPlaying false, so the loop is skipped but the ending below
    // still runs, including saving the zero-frame film of a live game.
    const int n = G_Level_Get1BasedNumForLevelID(level);
    if (n < 1) {
        sPriv_Info.isPlaying = false;
    } else {
        sPriv_Info.currentLevelNumber = n;
        for (int i = 0; i < kG_Game_NumPlayers; ++i)
            sPriv_Info.playerPtrs[i]->SetUpAtNewGameStart(static_cast<G_Game_PlayerNum>(i), sPriv_Info.gameType,
                                                          sPriv_Info.gameTime, n);
        G_Input_AssumeControl(true);
        Priv_StartLevel(run);
    }

    while (sPriv_Info.isPlaying) {
        bool process = false;
        bool escape = false;
        // The interface decides on each pass whether a frame of logic runs and whether escape was
        // pressed; drawing and the end of the frame happen either way.
        gameInterface.Process_StartFrame(&process, &escape);
        if (escape)
            sPriv_Info.isPlaying = false;
        if (process) {
            // Music starts and the display unfades on the frame whose game time equals the data's
            // delay; films unfade without music.
            if (!sPriv_Info.levelMusicStarted &&
                sPriv_Info.gameTime == G_Res_GetPermInt(kPerm_Float_LevelMusicDelay)) {
                if (live)
                    U_Music_LoadAndPlay(run.header.music, true, false);
                gDisplay.Unfade();
                sPriv_Info.levelMusicStarted = true;
            }
            Priv_ProcessGameFrame(run);
            Priv_CheckForLevelChange(run, gameInterface);
            // Game time advances after the frame's logic, and the hook is given the time the frame
            // ran at, so the first frame runs at 0 and reports 0.
            const int32_t before = sPriv_Info.gameTime;
            ++sPriv_Info.gameTime;
            if (sPriv_Hooks.frameProcessed != nullptr)
                sPriv_Hooks.frameProcessed(before);
            ++run.framesProcessed;
            // With a cap of 300, the game stops after its 300th processed frame.
            if (sPriv_FrameCap > 0 && run.framesProcessed >= sPriv_FrameCap)
                sPriv_Info.isPlaying = false;
        }
        Priv_BuildDrawLists();
        if (isFilm) {
            // A film also stops on a mouse click, or once player 0 has read past its recorded
            // frames.
            if (U_App_Event_MouseDown() || run.film->IsFinished())
                sPriv_Info.isPlaying = false;
            else
                Priv_DrawFilmCaption();
        }
        gameInterface.Process_EndFrame(true);
    }

    gDisplay.ExitGameMode();
    if (live) {
        U_Sound_StopAll();
        U_Music_Unload(false);
    }
    gameInterface.ShutDown();
    G_Input_ReleaseControl();
    // The film holds no cheats, so a game a cheat changed would not replay from it: such a
    // game leaves the last film as it was.
    const bool cheated = Priv_GameCheated();
    // The last film is replaced only by a live game without cheats.
    if (live && !cheated)
        run.film->Save(static_cast<long>(kG_Film_TagID_Last));
    else if (live)
        U_App_Log("    Cheated game: the last film is kept");
    delete run.film;

    for (int i = 0; i < kG_Game_NumPlayers; ++i) {
        const G_Player* player = sPriv_Info.playerPtrs[i];
        // A player whose number is none counts as out of the game, with score 0 and no level. The
        // results are read before the players are deleted.
        outResults->inGame[i] = player->GetNumber() != kG_Game_PlayerNum_None;
        if (outResults->inGame[i]) {
            outResults->score[i] = static_cast<int32_t>(player->Score_Get());
            outResults->lastLevelAchieved[i] = static_cast<G_GameObject_ID>(player->Level_GetLastIDAchieved());
        } else {
            outResults->score[i] = 0;
            outResults->lastLevelAchieved[i] = kG_GameObject_ID_None;
        }
    }
    Priv_DeletePlayers();
    outResults->cheated = cheated;
    outResults->allLevelsCompleted = sPriv_Info.allLevelsCompleted;

    G_Bgnd_ResetAtEndOfGame();
    Priv_ResizeBackgroundToFrontBuffer();
    U_App_Log("    Ending Game");
}

bool G_Game_IsPlaying() { return sPriv_Info.isPlaying; }
G_Game_Mode G_Game_GetMode() { return sPriv_Info.mode; }
long G_Game_GetLevelID() { return static_cast<long>(sPriv_Info.levelID); }
int G_Game_GetCurrentLevelNumber() { return sPriv_Info.currentLevelNumber; }
int G_Game_GameTime_Get() { return sPriv_Info.gameTime; }
bool G_Game_IsWaitingForLevelToEnd() { return sPriv_Info.waitingForLevelEnd; }
G_Player* G_Game_Player_GetPtr(G_Game_PlayerNum inNumber) { return sPriv_Info.playerPtrs[inNumber]; }

bool G_Game_Player_IsAnyActive()
{
    U_Utils_Vector loc;
    // Checks the players in order and stops at the first active one.
    return G_Game_Player_GetActiveLoc(kG_Game_PlayerNum_0, &loc) || G_Game_Player_GetActiveLoc(kG_Game_PlayerNum_1, &loc);
}

bool G_Game_Player_GetActiveLoc(G_Game_PlayerNum inNumber, U_Utils_Vector* outLoc)
{
    const G_Player* player = sPriv_Info.playerPtrs[inNumber];
    // With no player objects, as after a game ends, the answer comes from the records set by
    // G_Game_Test_SetPlayer.
    if (player == nullptr) {
        const Priv_TestPlayer& stand = sPriv_TestPlayers[inNumber];
        if (!stand.active)
            return false;
        *outLoc = stand.loc;
        return true;
    }
    if (!player->IsState(kG_Player_State_Active))
        return false;
    player->GetLoc(outLoc);
    return true;
}

bool G_Game_Player_GetClosestActive(const U_Utils_Vector* inFrom, U_Utils_Vector* outLoc, float* outDistance,
                                    G_Game_PlayerNum* outNumber)
{
    *outLoc = U_Utils_Vector{0.0f, 0.0f};
    *outDistance = 0.0f;
    *outNumber = kG_Game_PlayerNum_None;
    // Distance is the square root of the squared distance truncated to an integer: offsets of 3
    // and 4 give 25 and 5, while 1.5 and 0 give 2 and about 1.41. On a tie player 0 is kept. With
    // none active it returns false, with zero location, zero distance and number none.
    bool found = false;
    for (const G_Game_PlayerNum number : {kG_Game_PlayerNum_0, kG_Game_PlayerNum_1}) {
        U_Utils_Vector loc;
        if (!G_Game_Player_GetActiveLoc(number, &loc))
            continue;
        const float dx = loc.x - inFrom->x;
        const float dy = loc.y - inFrom->y;
        const float distance = U_Math_Sqrt(U_Utils_TruncateToInt(dx * dx + dy * dy));
        if (!found || distance < *outDistance) {
            *outLoc = loc;
            *outDistance = distance;
            *outNumber = number;
        }
        found = true;
    }
    return found;
}

bool G_Game_Player_GetClosestActive(const U_Utils_Vector* inFrom, U_Utils_Vector* outLoc)
{
    float distance;
    G_Game_PlayerNum number;
    return G_Game_Player_GetClosestActive(inFrom, outLoc, &distance, &number);
}

void G_Game_Player_AdjustScore(G_Game_PlayerNum inNumber, int inAmount, bool inRaw)
{
    // Numbers other than the two players are ignored. Without player objects the amount goes to
    // the test record's score, where inRaw has no effect.
    if (inNumber != kG_Game_PlayerNum_0 && inNumber != kG_Game_PlayerNum_1)
        return;
    if (sPriv_Info.playerPtrs[inNumber] != nullptr)
        sPriv_Info.playerPtrs[inNumber]->Score_Adjust(inAmount, inRaw);
    else
        sPriv_TestPlayers[inNumber].score += inAmount;
}

void G_Game_GetLevelEndState(G_Game_LevelEndState* outState)
{
    // A copy of the tally and accuracy state at the time of the call.
    outState->groundTargets = sPriv_Info.groundTargets;
    outState->groundDestroyed = sPriv_Info.groundDestroyed;
    outState->perfectLevels = sPriv_Info.perfectLevels;
    outState->rewardNextLevel = sPriv_Info.rewardNextLevel;
    outState->rewardThisLevel = sPriv_Info.rewardThisLevel;
    outState->tally = sPriv_Tally;
}

void G_Game_GroundAccuracy_AddTarget() { ++sPriv_Info.groundTargets; }
void G_Game_GroundAccuracy_AddDestroyed() { ++sPriv_Info.groundDestroyed; }
bool G_Game_GroundAccuracy_CheckForRewardThisLevel() { return sPriv_Info.rewardThisLevel; }
void G_Game_GroundAccuracy_SetRewardDone() { sPriv_Info.rewardThisLevel = false; }

bool G_Game_GetShadowsOption() { return sPriv_Info.shadowsOption; }

void G_Game_DrawGridInRect(const U_Rect* inRect, bool inAlternateFrame, bool inDrawNow)
{
    // Tiles the rectangle with the grid sprite, clipped to it; an invalid frame or a sprite with
    // no area draws nothing. Columns are width ÷ tile width + 1, so a 100-wide rect with 32-wide
    // tiles gets four tiles centred at left + 16, 48, 80 and 112, the last cut by the clip.
    U_Sprite_Settings tile = kU_Sprite_DefaultSettings;
    tile.spriteID = G_Res_GetPermSpriteID(kPerm_Sprite_GridTile);
    tile.frame = G_Res_GetPermInt(inAlternateFrame ? kPerm_Float_GridFrameAlternate : kPerm_Float_GridFrame);
    if (tile.frame < 0 || tile.frame >= U_Sprite_GetNumFramesInGroup(tile.spriteID))
        return;
    U_Utils_IntDimensions size = {0, 0};
    U_Sprite_GetDimensions(tile.spriteID, tile.frame, &size, 1.0f);
    if (size.width < 1 || size.height < 1)
        return;
    tile.clipRect = *inRect;
    tile.renderLayer = kPriv_GridLayer;
    tile.drawNow = inDrawNow;
    const int columns = (inRect->right - inRect->left) / size.width + 1;
    const int rows = (inRect->bottom - inRect->top) / size.height + 1;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            tile.x = inRect->left + size.width / 2 + column * size.width;
            tile.y = inRect->top + size.height / 2 + row * size.height;
            U_Sprite_Draw(&tile);
        }
}

// Null clears both hooks.
void G_Game_SetFrameHooks(const G_Game_FrameHooks* inHooks) { sPriv_Hooks = inHooks ? *inHooks : G_Game_FrameHooks{}; }
void G_Game_SetSeedOverride(int64_t inSeed) { sPriv_SeedOverride = inSeed; }
void G_Game_SetFrameCap(int32_t inFrames) { sPriv_FrameCap = inFrames; }
int32_t G_Game_GetLevelsStarted() { return sPriv_Info.levelsStarted; }
bool G_Game_IsGameOver() { return sPriv_Info.gameOver; }
bool G_Game_IsTallyStarted() { return sPriv_Info.tallyStarted; }

void G_Game_GroundAccuracy_Set(int32_t inTargets, int32_t inDestroyed)
{
    // Sets the counts directly, replacing any counted so far this level.
    sPriv_Info.groundTargets = inTargets;
    sPriv_Info.groundDestroyed = inDestroyed;
}

void G_Game_Test_SetGameTime(int inGameTime) { sPriv_Info.gameTime = inGameTime; }
void G_Game_Test_SetLevelID(G_GameObject_ID inLevelID) { sPriv_Info.levelID = inLevelID; }
void G_Game_Test_SetShadowsOption(bool inShadows) { sPriv_Info.shadowsOption = inShadows; }
void G_Game_Test_SetLevelNumber(int inLevelNumber) { sPriv_Info.currentLevelNumber = inLevelNumber; }
// Lets the next game register the commands again.
void G_Game_Test_ForgetFirstPlay() { sPriv_FirstCallDone = false; }
void G_Game_Test_SetRewardThisLevel(bool inReward) { sPriv_Info.rewardThisLevel = inReward; }

void G_Game_Test_SetLevelEnd(int inPerfectLevels, bool inAllLevelsCompleted)
{
    sPriv_Info.perfectLevels = inPerfectLevels;
    sPriv_Info.allLevelsCompleted = inAllLevelsCompleted;
    // Also clears rewardNextLevel, so the next tally start decides it afresh.
    sPriv_Info.rewardNextLevel = false;
}

void G_Game_Test_SetPlayer(G_Game_PlayerNum inNumber, bool inActive, float inX, float inY)
{
    // Numbers other than the two players are ignored; each call also resets that record's score to
    // 0.
    if (inNumber == kG_Game_PlayerNum_0 || inNumber == kG_Game_PlayerNum_1)
        sPriv_TestPlayers[inNumber] = Priv_TestPlayer{inActive, {inX, inY}, 0};
}

int G_Game_Test_GetScore(G_Game_PlayerNum inNumber)
{
    // Reads only the test records, never a live player's score.
    return inNumber == kG_Game_PlayerNum_0 || inNumber == kG_Game_PlayerNum_1 ? sPriv_TestPlayers[inNumber].score : 0;
}

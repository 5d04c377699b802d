// The game: runs one game from its first level to game over, or one film, frame by frame in a
// fixed order, and answers the queries other game modules make of the running game (the game
// time, the current level, the players, the closest active player, the shadows option).
#pragma once
#include "G_GameObject_ID.h"
#include "U_Utils.h"

#include <cstdint>

class G_Player;

// Player 0, player 1, or no player.
enum G_Game_PlayerNum : int32_t {
    kG_Game_PlayerNum_None = -1,
    kG_Game_PlayerNum_0 = 0,
    kG_Game_PlayerNum_1 = 1,
};
constexpr int kG_Game_NumPlayers = 2;

enum G_Game_Type : int32_t {
    kG_Game_Type_OnePlayer = 1,
    kG_Game_Type_TwoPlayer = 2,
};

enum G_Game_Mode : int32_t {
    kG_Game_Mode_Live = 0,
    kG_Game_Mode_Film = 1,
};

// The film selector of a request.
constexpr int32_t kG_Game_Film_None = 0;
constexpr int32_t kG_Game_Film_NextDemo = 2;
// Any other value plays the last recorded film.
constexpr int32_t kG_Game_Film_Last = 1;

struct G_Game_Settings {
    G_GameObject_ID levelID;
    G_Game_Type gameType;
    int32_t filmSelector;
};

struct G_Game_Results {
    bool inGame[kG_Game_NumPlayers];
    int32_t score[kG_Game_NumPlayers];
    G_GameObject_ID lastLevelAchieved[kG_Game_NumPlayers];
    bool allLevelsCompleted;
    bool cheated;
};

// Runs one game; returns when it ends.
void G_Game_Play(G_Game_Settings* inSettings, G_Game_Results* outResults);

bool G_Game_IsPlaying();
// Live play or a film; stays as it was after the game ends.
G_Game_Mode G_Game_GetMode();
long G_Game_GetLevelID();
int G_Game_GetCurrentLevelNumber();
// Game frames processed since the current level started.
int G_Game_GameTime_Get();
bool G_Game_IsWaitingForLevelToEnd();
// No range test: 0 or 1.
G_Player* G_Game_Player_GetPtr(G_Game_PlayerNum inNumber);
bool G_Game_Player_IsAnyActive();
// When that player is active: its location, true; else false and the output untouched.
bool G_Game_Player_GetActiveLoc(G_Game_PlayerNum inNumber, U_Utils_Vector* outLoc);
// The active player nearest the point (a tie keeps player 0).
bool G_Game_Player_GetClosestActive(const U_Utils_Vector* inFrom, U_Utils_Vector* outLoc, float* outDistance,
                                    G_Game_PlayerNum* outNumber);
bool G_Game_Player_GetClosestActive(const U_Utils_Vector* inFrom, U_Utils_Vector* outLoc);
// A number other than 0 or 1 does nothing.
void G_Game_Player_AdjustScore(G_Game_PlayerNum inNumber, int inAmount, bool inRaw);
// Ground accuracy, counted during a level for the level-end tally.
void G_Game_GroundAccuracy_AddTarget();
void G_Game_GroundAccuracy_AddDestroyed();
// The reward earned by a perfect previous level is still to be handed out this level.
bool G_Game_GroundAccuracy_CheckForRewardThisLevel();
void G_Game_GroundAccuracy_SetRewardDone();
// Both counters at once (the accuracy cheat).
void G_Game_GroundAccuracy_Set(int32_t inTargets, int32_t inDestroyed);
// The level-end tally record: the state (0 idle or finished, 1 to 10), when it was entered,
// the blend of its text (32 invisible, 0 opaque), the last bonus tick, the bonus still to
// count, the points of a tick, the line shown, the accuracy in whole percent and the
// flashing reward of a perfect game.
struct G_Game_Tally {
    int32_t state;
    int32_t stateStart;
    uint32_t textBlend;
    int32_t lastTick;
    int32_t bonus;
    int32_t tickAmount;
    char text[256];
    int32_t percent;
    bool perfectRewardActive;
    int32_t perfectRewardCount;
};
// What the level end counts, for the per-frame record and tests.
struct G_Game_LevelEndState {
    int32_t groundTargets;
    int32_t groundDestroyed;
    int32_t perfectLevels;
    bool rewardNextLevel;
    bool rewardThisLevel;
    G_Game_Tally tally;
};
void G_Game_GetLevelEndState(G_Game_LevelEndState* outState);
// The tally as the game loop runs it: reset at each level and game start, started when the
// terrain reaches the level end, processed every game frame until it reports it finished,
// and its line queued with the frame's drawing.
void G_Game_Priv_GroundAccuracy_Reset();
void G_Game_Priv_LevelEndBonus_Reset();
void G_Game_Priv_LevelEndBonus_Start(int inGameTime);
bool G_Game_Priv_LevelEndBonus_Process(int inGameTime);
void G_Game_Priv_LevelEndBonus_BuildDrawList();
// True before the first game.
bool G_Game_GetShadowsOption();
// Tiles the grid sprite over the rectangle; nothing when the grid frame is missing.
void G_Game_DrawGridInRect(const U_Rect* inRect, bool inAlternateFrame, bool inDrawNow);

// Probes for tests and tools; a hook left NULL does nothing. effectsProcess is called after
// the notices, debris, particles and motion blurs advance; frameProcessed after game time
// advances on every processed frame.
struct G_Game_FrameHooks {
    void (*effectsProcess)(int inGameTime);
    void (*frameProcessed)(int inGameTimeBefore);
};
void G_Game_SetFrameHooks(const G_Game_FrameHooks* inHooks);

// For the harness and the film checker: the next live game is seeded with this instead of
// the tick count (-1: the tick count again); a game ends after this many processed frames
// (0: no cap).
void G_Game_SetSeedOverride(int64_t inSeed);
void G_Game_SetFrameCap(int32_t inFrames);
// The level-end counters, for the per-frame record.
int32_t G_Game_GetLevelsStarted();
bool G_Game_IsGameOver();
bool G_Game_IsTallyStarted();

// For tests of modules that read the game's state without a game running.
void G_Game_Test_SetGameTime(int inGameTime);
void G_Game_Test_SetLevelID(G_GameObject_ID inLevelID);
void G_Game_Test_SetShadowsOption(bool inShadows);
void G_Game_Test_SetLevelNumber(int inLevelNumber);
// The next game is played as if it were the first of the program: it registers the game's
// console commands again (for tests that start the console afresh).
void G_Game_Test_ForgetFirstPlay();
// Whether the ground-accuracy reward of the level is still to be given.
void G_Game_Test_SetRewardThisLevel(bool inReward);
// The perfect levels of the game so far and whether all levels were completed; no reward
// earned for the next level.
void G_Game_Test_SetLevelEnd(int inPerfectLevels, bool inAllLevelsCompleted);
// Stand-in players the player queries answer from while no game has players: active or not,
// where, and the score that G_Game_Player_AdjustScore gives them.
void G_Game_Test_SetPlayer(G_Game_PlayerNum inNumber, bool inActive, float inX, float inY);
int G_Game_Test_GetScore(G_Game_PlayerNum inNumber);

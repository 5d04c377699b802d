// The player record as the game loop drives it. Until the players are built this is a small
// stand-in with the same calls: a player in the game is active from its first frame, records
// its inputs into the film (or reads them from it), moves one pixel per frame by them and
// scores a point per frame of ground fire; it leaves the game only when a test says so.
#pragma once
#include "G_Game.h"
#include "U_Utils.h"

class G_Film;

// The player's state that the game asks for.
constexpr int kG_Player_State_Active = 4;

class G_Player {
public:
    G_Player();

    void SetUpAtNewGameStart(G_Game_PlayerNum inNumber, G_Game_Type inType, int inGameTime, int inLevelNumber);
    void ResetAtLevelStart(long inLevelID, int inGameTime);
    void Process(bool inP1Appeared, bool inIsFilm, int inGameTime, G_Film* inFilm, G_Game_Mode inMode,
                 bool inWaitingForLevelEnd);
    void BuildDrawList();

    // -1 until the player is set up for a game.
    G_Game_PlayerNum GetNumber() const { return fNumber; }
    bool InGame() const { return fInGame; }
    bool IsState(int inState) const;
    void GetLoc(U_Utils_Vector* outLoc) const { *outLoc = fLoc; }
    long Score_Get() const { return fScore; }
    void Score_Adjust(int inAmount, bool inRaw);
    long Level_GetLastIDAchieved() const { return fLastLevelID; }
    bool Cheating_Get() const { return false; }
    void SetInvulnerability(bool inOn, bool inShowEffect);
    bool MoneyCounter_IsActive() const { return fMoneyCounterActive; }
    bool MoneyCounter_Start(int inGameTime, bool inStartedBefore);
    bool MoneyCounter_Process(int inGameTime);

private:
    G_Game_PlayerNum fNumber;
    bool fInGame;
    U_Utils_Vector fLoc;
    long fScore;
    long fLastLevelID;
    bool fMoneyCounterActive;
};

// For tests: the player leaves the game at that game time of any level (-1: never).
void G_Player_Test_SetLeaveGameAt(G_Game_PlayerNum inNumber, int inGameTime);

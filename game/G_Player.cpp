// The stand-in player record.
#include "G_Player.h"

#include "G_Film.h"
#include "G_GameObject_ID.h"
#include "G_Input.h"

namespace {
int sPriv_LeaveGameAt[kG_Game_NumPlayers] = {-1, -1};
}  // namespace

void G_Player_Test_SetLeaveGameAt(G_Game_PlayerNum inNumber, int inGameTime)
{
    if (inNumber == kG_Game_PlayerNum_0 || inNumber == kG_Game_PlayerNum_1)
        sPriv_LeaveGameAt[inNumber] = inGameTime;
}

G_Player::G_Player()
    : fNumber(kG_Game_PlayerNum_None), fInGame(false), fLoc{0.0f, 0.0f}, fScore(0),
      fLastLevelID(static_cast<long>(kG_GameObject_ID_None)), fMoneyCounterActive(false)
{
}

void G_Player::SetUpAtNewGameStart(G_Game_PlayerNum inNumber, G_Game_Type inType, int, int)
{
    fNumber = inNumber;
    fInGame = inNumber == kG_Game_PlayerNum_0 || inType == kG_Game_Type_TwoPlayer;
    fScore = 0;
}

void G_Player::ResetAtLevelStart(long inLevelID, int)
{
    fLoc = U_Utils_Vector{100.0f + 200.0f * static_cast<float>(fNumber), 400.0f};
    fMoneyCounterActive = false;
    if (fInGame)
        fLastLevelID = inLevelID;
}

bool G_Player::IsState(int inState) const { return fInGame && inState == kG_Player_State_Active; }

void G_Player::Process(bool, bool inIsFilm, int inGameTime, G_Film* inFilm, G_Game_Mode, bool)
{
    if (!fInGame)
        return;
    if (fNumber >= 0 && sPriv_LeaveGameAt[fNumber] == inGameTime) {
        fInGame = false;
        return;
    }
    G_Input_PlayerInputs inputs = {};
    if (inIsFilm) {
        inFilm->GetInputs(fNumber, &inputs);
    } else {
        G_Input_GetCachedPlayerInputs(fNumber, &inputs);
        inFilm->SetInputs(fNumber, &inputs, fScore);
    }
    fLoc.x += static_cast<float>(inputs.right) - static_cast<float>(inputs.left);
    fLoc.y += static_cast<float>(inputs.down) - static_cast<float>(inputs.up);
    if (inputs.fireGround)
        fScore += 1;
}

void G_Player::BuildDrawList() {}

void G_Player::Score_Adjust(int inAmount, bool) { fScore += inAmount; }

void G_Player::SetInvulnerability(bool, bool) {}

bool G_Player::MoneyCounter_Start(int, bool)
{
    fMoneyCounterActive = true;
    return true;
}

bool G_Player::MoneyCounter_Process(int) { return fMoneyCounterActive; }

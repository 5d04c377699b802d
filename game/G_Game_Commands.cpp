// The game's console commands and cheats.
#include "G_Game_Commands.h"

#include "G_Console.h"
#include "G_Game.h"
#include "G_Message.h"
#include "G_Player.h"
#include "G_Res.h"
#include "U_Prefs.h"
#include "U_Sound.h"
#include "U_Utils.h"

#include <cstdio>
#include <cstring>

namespace {
// Both the accepted and the refused cheat sounds play at this priority and volume through
// Priv_PlaySound.
constexpr U_Sound_Priority kPriv_SoundPriority = 50;
constexpr int kPriv_SoundVolume = 100;
constexpr int kPriv_Sound_CheatAccepted = kPerm_Sound_TallyPerfectLevel;

constexpr int kPriv_FundsAmount = 20;
constexpr int kPriv_ScoreAmount = 10000;
constexpr float kPriv_ShieldsAmount = 100.0f;
// ACCURACY sets both ground counts to this value, so the ratio becomes 100 of 100, which is 100%.
constexpr int32_t kPriv_PerfectGroundCount = 100;

// The word that allows cheats, kept scrambled so that it cannot be read out of the program.
constexpr char kPriv_AllowCheatsWord[64] = {'\xB7', '\x27', '\x8F', '\x67', '\xB7', '\x97', '\x37', '\xD7', '\x47'};

// The cheats, in the order of their use counters; ACCURACY has none.
enum Priv_Cheat : int {
    kPriv_Cheat_Life,
    kPriv_Cheat_Funds,
    kPriv_Cheat_Score,
    kPriv_Cheat_Shields,
    kPriv_Cheat_Mult,
    // Accuracy takes the same value as the count of counted cheats. It still indexes the sixth
    // rule, but it falls outside sPriv_CheatUses, and the `inCheat < kPriv_NumCountedCheats` test
    // skips counting it.
    kPriv_NumCountedCheats,
    kPriv_Cheat_Accuracy = kPriv_NumCountedCheats,
};

// Rules are indexed by Priv_Cheat, so their order in kPriv_CheatRules must follow the enum.
struct Priv_CheatRule {
    int32_t usesPerLevel;  // 0: any number
    const char* success;
    // Shown once the level's uses reach usesPerLevel. Accuracy's null refusal is never read,
    // because accuracy is never counted.
    const char* refusal;
    void (*effect)(G_Player& inOutPlayer);  // NULL: none
};

// For example, kPriv_Cheat_Score is 2 and picks the third entry, which allows two uses per level.
const Priv_CheatRule kPriv_CheatRules[] = {
    {1, "Extra Life Awarded!", "Tut tut!  What a greedy piggy!", [](G_Player& p) { p.Lives_Add(false); }},
    {3, "Money Money Money!", "Money Can't Buy You Love (Just a Porsche!)",
     [](G_Player& p) { p.Money_Change(kPriv_FundsAmount); }},
    {2, "Points Points Points!", "I Think Not, Young Kitty!",
     [](G_Player& p) { p.Score_Adjust(kPriv_ScoreAmount, false); }},
    {1, "Maximum Shields!", "Use The Force, Wren!",
     [](G_Player& p) { p.Shields_IncreasePercentage(kPriv_ShieldsAmount); }},
    {1, "Bonus Multiplier!", "Play Drift Mayhem!", [](G_Player& p) { p.Multiplier_Advance(); }},
    {0, "Ground Accuracy 100%", nullptr, nullptr},
};

// Uses in the current level of each counted cheat. They are set back to 0 by
// G_Game_Priv_CheatCounters_Reset.
int32_t sPriv_CheatUses[kPriv_NumCountedCheats] = {};
// Cleared only by G_Game_Commands_ResetAtGameStart, so one cheat marks the rest of the game.
bool sPriv_CheatTookEffect = false;

// Posts a message with no live-value callback.
void Priv_Message(const char* inText, G_Message_Type inType) { G_Message_New(inText, inType, false, nullptr); }

void Priv_PlaySound(int inPermSound)
{
    U_Sound_Play(G_Res_GetPermSoundID(inPermSound), kPriv_SoundPriority, kPriv_SoundVolume, true);
}

bool G_Game_Priv_Cmd_FPS(const char*)
{
    // Reads the stored setting and writes its opposite, so each call flips it.
    const bool shown = !U_Prefs_GetBoolean(kU_Prefs_Bool_FrameCounter);
    U_Prefs_SetBoolean(kU_Prefs_Bool_FrameCounter, shown);
    Priv_Message(shown ? "Frame Rate Monitor Enabled" : "Frame Rate Monitor Disabled", kG_Message_Type_Plain);
    return true;
}

bool G_Game_Priv_Cmd_Version(const char*)
{
    // Sized to the message limit plus its terminator; snprintf cuts longer text to fit.
    char text[kG_Message_MaxTextLength + 1];
    std::snprintf(text, sizeof text, "Version: %s, %s, %s", kG_Game_BuildVersion, kG_Game_BuildDate,
                  kG_Game_BuildTime);
    Priv_Message(text, kG_Message_Type_Plain);
    return true;
}

// Nothing in these commands sets the preference back to false.
bool G_Game_Priv_Cmd_AllowCheats(const char*)
{
    U_Prefs_SetBoolean(kU_Prefs_Bool_CheatsAllowed, true);
    Priv_Message("Cheat Codes Allowed", kG_Message_Type_Plain);
    return true;
}

// The frame every cheat shares: only in a live game that has its players (after a game the
// console still runs in level selection, where the players are gone), and only while cheats
// are allowed. A cheat that takes effect marks the game cheated even when nobody is there to
// receive it, since the film does not hold it.
bool Priv_UseCheat(Priv_Cheat inCheat)
{
    // Each exit in this function returns true. The early exits spend no use and leave the game
    // unmarked.
    if (!G_Game_IsPlaying() || G_Game_Player_GetPtr(kG_Game_PlayerNum_0) == nullptr ||
        G_Game_Player_GetPtr(kG_Game_PlayerNum_1) == nullptr)
        return true;
    // Checked only once both players exist, so in level selection the command stays silent.
    if (G_Game_GetMode() == kG_Game_Mode_Film) {
        Priv_Message("Not During a Film, Buddy!", kG_Message_Type_Error);
        return true;
    }
    // Without permission the cheat fails silently, and its counter stays as it was.
    if (!U_Prefs_GetBoolean(kU_Prefs_Bool_CheatsAllowed))
        return true;

    const Priv_CheatRule& rule = kPriv_CheatRules[inCheat];
    if (inCheat < kPriv_NumCountedCheats) {
        int32_t& uses = sPriv_CheatUses[inCheat];
        // For example, FUNDS allows 3 uses: the counter goes 0, 1, 2 and those uses succeed, and
        // the fourth use is refused with its refusal text and the failure sound.
        if (uses >= rule.usesPerLevel) {
            Priv_Message(rule.refusal, kG_Message_Type_Error);
            Priv_PlaySound(kPerm_Sound_Failure);
            return true;
        }
        // The use is counted before the active players are collected, which is why a LIFE with
        // nobody active still spends it.
        ++uses;
    }

    // Only active players receive the effect and are marked as cheating; the others are left
    // untouched.
    G_Player* active[kG_Game_NumPlayers];
    int numActive = 0;
    for (const G_Game_PlayerNum number : {kG_Game_PlayerNum_0, kG_Game_PlayerNum_1}) {
        G_Player* player = G_Game_Player_GetPtr(number);
        if (player->IsState(kG_Player_State_Active))
            active[numActive++] = player;
    }
    // An extra life needs someone to receive it; the use is spent all the same.
    if (inCheat == kPriv_Cheat_Life && numActive == 0)
        return true;

    // Every cheat except a LIFE with nobody active gets here, even with no active player: the
    // message, the sound and the game-wide flag still happen.
    Priv_Message(rule.success, kG_Message_Type_Plain);
    Priv_PlaySound(kPriv_Sound_CheatAccepted);
    sPriv_CheatTookEffect = true;
    // Accuracy changes the game, not a player, so it takes effect even when the loop below does
    // nothing.
    if (inCheat == kPriv_Cheat_Accuracy)
        G_Game_GroundAccuracy_Set(kPriv_PerfectGroundCount, kPriv_PerfectGroundCount);
    for (int i = 0; i < numActive; ++i) {
        if (rule.effect != nullptr)
            rule.effect(*active[i]);
        active[i]->Cheating_Set(true);
    }
    return true;
}

// Each cheat handler ignores its argument text and only picks its rule.
bool G_Game_Priv_Cmd_Life(const char*) { return Priv_UseCheat(kPriv_Cheat_Life); }
bool G_Game_Priv_Cmd_Accuracy(const char*) { return Priv_UseCheat(kPriv_Cheat_Accuracy); }
bool G_Game_Priv_Cmd_Funds(const char*) { return Priv_UseCheat(kPriv_Cheat_Funds); }
bool G_Game_Priv_Cmd_Score(const char*) { return Priv_UseCheat(kPriv_Cheat_Score); }
bool G_Game_Priv_Cmd_Shields(const char*) { return Priv_UseCheat(kPriv_Cheat_Shields); }
bool G_Game_Priv_Cmd_Mult(const char*) { return Priv_UseCheat(kPriv_Cheat_Mult); }

// The fields are passed to G_Console_RegisterCommand in this order.
struct Priv_Command {
    const char* name;  // NULL: the word that allows cheats
    const char* help;
    G_Console_CommandHandler handler;  // NULL for the debugging commands, which are never stored
    bool playSound;
    bool doNotRegister;
    bool hidden;
};

// Rows are registered in this order. The rows with no handler carry the do-not-register flag. The
// cheats pass false for playSound because Priv_UseCheat plays its own accept or refuse sound.
const Priv_Command kPriv_Commands[] = {
    {"SHADOWS", "Toggles the drawing of Game Entity shadows.", nullptr, true, true, false},
    {"SHADOW", "Toggles the drawing of Game Entity shadows.", nullptr, true, true, false},
    {"FPS", "Toggles the display of the Frames Per Second counter.", G_Game_Priv_Cmd_FPS, true, false, false},
    {"LIMITFPS", "Toggles the maximum frame rate limit.  Use with caution.", nullptr, true, true, false},
    {"PLAYER", "Provides access to Player state commands.", nullptr, true, true, false},
    {"VERSION", "Displays the current build version.", G_Game_Priv_Cmd_Version, true, false, false},
    {"VERS", "Displays the current build version.", G_Game_Priv_Cmd_Version, true, false, false},
    {"INTEGRITY", "Performs basic data integrity checks to test for obvious bugs.", nullptr, true, true, false},
    {"MEMORY", "Displays the amount of free application memory in bytes.", nullptr, true, true, false},
    {"MEM", "Displays the amount of free application memory in bytes.", nullptr, true, true, false},
    {"LOGMEM", "Logs memory statistics to file.", nullptr, true, true, false},
    {"GAMETIME", "Displays the current Game Time.  (The Game Time is advanced for each game frame.)", nullptr, true,
     true, false},
    {"DISPLAYACCURACY", "Displays ground enemy destruction statistics.", nullptr, true, true, false},
    {"ALLLEVELS", "Allows access to all Levels.", nullptr, true, true, false},
    {nullptr, "Allows use of cheat codes.", G_Game_Priv_Cmd_AllowCheats, true, false, true},
    {"LIFE", "Awards an extra life.", G_Game_Priv_Cmd_Life, false, false, true},
    {"ACCURACY", "Sets ground enemy destruction accuracy to 100%.", G_Game_Priv_Cmd_Accuracy, false, false, true},
    {"FUNDS", "Gives each Player some money.", G_Game_Priv_Cmd_Funds, false, false, true},
    {"SCORE", "Gives each Player some points.", G_Game_Priv_Cmd_Score, false, false, true},
    {"SHIELDS", "Gives each Player maximum shields.", G_Game_Priv_Cmd_Shields, false, false, true},
    {"MULT", "Give each Player the next Bonus Multiplier.", G_Game_Priv_Cmd_Mult, false, false, true},
};
}  // namespace

void G_Game_Commands_Register()
{
    for (const Priv_Command& command : kPriv_Commands) {
        const char* name = command.name;
        // Sized to the whole scrambled array, so memcpy copies all of it, trailing zeros included.
        char word[sizeof kPriv_AllowCheatsWord];
        if (name == nullptr) {
            std::memcpy(word, kPriv_AllowCheatsWord, sizeof word);
            // Forces a terminator even if all the bytes were non-zero, so strlen cannot run past
            // the buffer.
            word[sizeof word - 1] = '\0';
            // The word is unscrambled in place over its own length, and the result is used as the
            // command name.
            U_Utils_String_Encrypt(word, std::strlen(word));
            name = word;
        }
        G_Console_RegisterCommand(name, command.help, command.handler, command.playSound, command.doNotRegister,
                                  command.hidden);
    }
}

// Covers only the five counted cheats; accuracy has no counter.
void G_Game_Priv_CheatCounters_Reset()
{
    for (int32_t& uses : sPriv_CheatUses)
        uses = 0;
}

// A level start resets the counters alone; only a game start also clears the took-effect flag.
void G_Game_Commands_ResetAtGameStart()
{
    G_Game_Priv_CheatCounters_Reset();
    sPriv_CheatTookEffect = false;
}

bool G_Game_Commands_CheatTookEffect() { return sPriv_CheatTookEffect; }

// The main menu loop: buttons and their elements, hover, clicks and keys, the actions, the road
// of a game with its bookkeeping, suspend and resume, the pause screen and the idle event loop.
#include "G_Interface.h"

#include "G_Console.h"
#include "G_Credits.h"
#include "G_Interface_Progress.h"
#include "G_Level.h"
#include "G_LevelSelect.h"
#include "G_PlayerDefinitions.h"
#include "G_Res.h"
#include "G_Scores.h"
#include "G_Text.h"
#include "Kit_Clock.h"
#include "Kit_Input.h"
#include "Kit_Video.h"
#include "U_App.h"
#include "U_Display.h"
#include "U_Error.h"
#include "U_Image.h"
#include "U_LinkedList.h"
#include "U_Music.h"
#include "U_Prefs.h"
#include "U_Prefs_Dialog.h"
#include "U_Sound.h"
#include "U_Utils.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace {
// The number of interface strings, loaded into sPriv_Strings by index.
constexpr int kPriv_NumInterfaceStrings = 28;
// Sleep for each menu pass while the window is paused, and for each pass of the pause screen.
constexpr uint32_t kPriv_InactiveSleepMs = 250;
constexpr int kPriv_Key_Alt = 56;
constexpr U_Sound_Priority kPriv_MenuPriority = 75;

// Button types: the element's text formats, normal and highlighted.
enum Priv_ButtonType : int32_t { kPriv_Type_Sprite = 0, kPriv_Type_Logo = 1, kPriv_Type_Web = 2, kPriv_Type_Credits = 3 };
// Rows follow Priv_ButtonType; column 0 is the normal text format and column 1 the highlighted
// one. The logo uses the same format for both.
constexpr int kPriv_TypeFormats[4][2] = {{5, 6}, {7, 7}, {1, 2}, {3, 4}};

// A menu button. dirty asks for a redraw, and rect is taken from the button's text element in
// Priv_BuildElements.
struct Priv_Button {
    int32_t id;
    char text[256];
    U_Rect rect;
    G_GameObject_ID normalFace;
    G_GameObject_ID highlightedFace;
    int32_t frame;
    bool highlighted;
    bool dirty;
    int32_t type;
};

// Ends the G_Interface loop; set only by an active pass after it has flashed the Quit button.
bool sPriv_Leave = false;
// Set by keys, the menu bar, the Quit button, a quit event or G_Interface_RequestApplicationQuit.
// The next active pass acts on it, and it also ends the pause screen.
bool sPriv_QuitRequest = false;
// Makes a repeated Priv_Suspend do nothing. While it is set, the menu pass skips its active part.
bool sPriv_Suspended = false;
// Tells the next active pass to load the menu music or unpause it.
bool sPriv_MusicRestart = false;
// Set while the pause screen runs, so a resume then does not unpause the music.
bool sPriv_PausedInGame = false;
// The button list has a parallel element list, and sPriv_Element_Links links into that vector's
// elements. The vector must not be resized while links exist.
std::vector<Priv_Button>* sPriv_Button_ListPtr = nullptr;
std::vector<G_Text_Settings>* sPriv_Element_ListPtr = nullptr;
U_LinkedList* sPriv_Element_Links = nullptr;
U_Utils_String256 sPriv_Strings[kPriv_NumInterfaceStrings];
// When set and returning true, it takes an action in place of Priv_Act's own handling.
G_Interface_ActionProbe sPriv_ActionProbe;

void Priv_PlaySound(int inPermSound, U_Sound_Priority inPriority, bool inForce)
{
    U_Sound_Play(G_Res_GetPermSoundID(inPermSound), inPriority, 100, inForce);
}

void Priv_LoadStrings()
{
    for (int i = 0; i < kPriv_NumInterfaceStrings; ++i)
        G_Res_GetInterfaceString(static_cast<unsigned>(i), "success", "G_Interface", __LINE__, sPriv_Strings[i]);
}

void Priv_AddButton(int32_t inID, int32_t inType, int inNormal, int inHighlighted, int32_t inFrame, const char* inText)
{
    // Zero-filled, so the text is empty when inText is null and highlighted starts false.
    Priv_Button button = {};
    button.id = inID;
    button.type = inType;
    button.frame = inFrame;
    button.dirty = true;
    button.normalFace = button.highlightedFace = kG_GameObject_ID_None;
    if (inText != nullptr)
        U_Utils_String_Safe_strncpy(button.text, inText, sizeof(button.text) - 1);
    // A negative normal index makes a text-only button with no sprite faces.
    if (inNormal >= 0) {
        button.normalFace = G_Res_GetPermSpriteID(inNormal);
        button.highlightedFace = G_Res_GetPermSpriteID(inHighlighted);
        const char* normalFailure = inType == kPriv_Type_Logo
                                        ? "G_Res_Load(kG_Res_Type_Sprite, gameLogoSpriteFaceID, kG_Res_Useage_Permanent)"
                                        : "G_Res_Load(kG_Res_Type_Sprite, normalButtonsSpriteFaceID, kG_Res_Useage_Permanent)";
        if (!G_Res_Load(kG_Res_Type_Sprite, button.normalFace, kG_Res_Useage_Permanent))
            U_Assert_FileFailure(normalFailure, "G_Interface", __LINE__);
        // The logo passes the same sprite twice and loads no separate highlighted face.
        if (inType != kPriv_Type_Logo &&
            !G_Res_Load(kG_Res_Type_Sprite, button.highlightedFace, kG_Res_Useage_Permanent))
            U_Assert_FileFailure("G_Res_Load(kG_Res_Type_Sprite, hilitedButtonsSpriteFaceID, kG_Res_Useage_Permanent)",
                                 "G_Interface", __LINE__);
    }
    sPriv_Button_ListPtr->push_back(button);
}

void Priv_CreateButtons()
{
    // All three are created here and freed together by Priv_FreeButtons. The helpers that use them
    // dereference them without checks, so they may run only between these two calls.
    sPriv_Button_ListPtr = new (std::nothrow) std::vector<Priv_Button>;
    sPriv_Element_ListPtr = new (std::nothrow) std::vector<G_Text_Settings>;
    sPriv_Element_Links = new (std::nothrow) U_LinkedList;
    if (sPriv_Button_ListPtr == nullptr)
        U_Assert_MemFailure("sPriv_Button_ListPtr", "G_Interface", __LINE__);
    if (sPriv_Element_ListPtr == nullptr || sPriv_Element_Links == nullptr)
        U_Assert_MemFailure("sPriv_Element_ListPtr", "G_Interface", __LINE__);
    Priv_AddButton(kG_Interface_Button_Logo, kPriv_Type_Logo, kPerm_Sprite_GameLogo, kPerm_Sprite_GameLogo, 0, nullptr);
    // Indexed by id - 1 with six entries, so the loop relies on OnePlayer being 1 and Quit being
    // at most 6.
    const int32_t frames[6] = {0, 1, 2, 4, 5, 6};
    for (int32_t id = kG_Interface_Button_OnePlayer; id <= kG_Interface_Button_Quit; ++id)
        Priv_AddButton(id, kPriv_Type_Sprite, kPerm_Sprite_MenuButton, kPerm_Sprite_MenuButtonHighlighted,
                       frames[id - 1], nullptr);
    Priv_AddButton(kG_Interface_Button_Web, kPriv_Type_Web, -1, -1, 0,
                   sPriv_Strings[kPerm_InterfaceString_WebButtonLabel]);
    Priv_AddButton(kG_Interface_Button_Credits, kPriv_Type_Credits, -1, -1, 0,
                   sPriv_Strings[kPerm_InterfaceString_CreditsButtonLabel]);
    // Sized once, after every button is added, so element addresses stay fixed for the links built
    // later.
    sPriv_Element_ListPtr->resize(sPriv_Button_ListPtr->size());
}

void Priv_FreeButtons()
{
    delete sPriv_Element_Links;
    delete sPriv_Element_ListPtr;
    delete sPriv_Button_ListPtr;
    sPriv_Element_Links = nullptr;
    sPriv_Element_ListPtr = nullptr;
    sPriv_Button_ListPtr = nullptr;
}

Priv_Button* Priv_FindButton(int32_t inID)
{
    for (Priv_Button& button : *sPriv_Button_ListPtr)
        if (button.id == inID)
            return &button;
    return nullptr;
}

// One element per button, in button order; each button's rectangle is its element's.
void Priv_BuildElements()
{
    const int32_t centreX = G_Res_GetPermInt(kPerm_Float_FrontBufferWidth) / 2;
    const int64_t firstY = G_Res_GetPermInt(kPerm_Float_MenuButtonY), stepY = G_Res_GetPermInt(kPerm_Float_MenuButtonStepY);
    // The links are rebuilt on each call, while the elements themselves are reused.
    sPriv_Element_Links->DeleteAllLinks();
    for (size_t i = 0; i < sPriv_Button_ListPtr->size(); ++i) {
        const Priv_Button& button = (*sPriv_Button_ListPtr)[i];
        G_Text_Settings& element = (*sPriv_Element_ListPtr)[i];
        G_Text_GetPermTextSetting(kPriv_TypeFormats[button.type][button.highlighted ? 1 : 0], &element);
        U_Utils_String_Safe_strncpy(element.text, button.text, sizeof(element.text) - 1);
        // Only buttons with a face (the sprite buttons and the logo) get a face, a frame and a
        // centred x; text buttons keep their format's x.
        if (button.normalFace != kG_GameObject_ID_None) {
            element.spriteFaceID = button.highlighted ? button.highlightedFace : button.normalFace;
            element.spriteFrame = button.frame;
            element.x = centreX;
        }
        // Sprite buttons are stacked by id: y = firstY + id * stepY. For example, firstY 200,
        // stepY 40 and id 3 give 320. Other types keep their format's y.
        if (button.type == kPriv_Type_Sprite)
            element.y = U_Utils_TruncateToInt(static_cast<double>(firstY + button.id * stepY));
        sPriv_Element_Links->CreateAndAddLink(&element);
    }
    // Rectangles are taken only after every element is linked, by each element's index in the
    // list.
    for (size_t i = 0; i < sPriv_Button_ListPtr->size(); ++i)
        G_Text_List_GetRectForIndex(sPriv_Element_Links, static_cast<int>(i), &(*sPriv_Button_ListPtr)[i].rect);
}

void Priv_RedrawButtons(bool inForce)
{
    // All or nothing: any dirty button, or inForce, repaints the whole menu, and every dirty flag
    // is cleared either way.
    bool dirty = inForce;
    for (Priv_Button& button : *sPriv_Button_ListPtr) {
        dirty = dirty || button.dirty;
        button.dirty = false;
    }
    if (!dirty)
        return;
    // Restores the clean background into the front buffer before the text is drawn over it.
    gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Background)
        ->CopyTo(gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front), nullptr, nullptr, false);
    Priv_BuildElements();
    G_Text_DrawList(sPriv_Element_Links, false, false);
    gDisplay.CopyFrontBufferToDisplay();
}

// Every button becomes dirty; the named one (or none, -1) takes the state, the others lose
// their highlight.
void Priv_SetHighlight(int32_t inID, bool inHighlighted)
{
    for (Priv_Button& button : *sPriv_Button_ListPtr) {
        button.dirty = true;
        button.highlighted = button.id == inID ? inHighlighted : false;
    }
}

void Priv_FlashButton(int32_t inID)
{
    // An id with no button flashes nothing.
    if (Priv_FindButton(inID) == nullptr)
        return;
    Priv_SetHighlight(inID, true);
    Priv_RedrawButtons(false);
    // The window keeps answering while the flash shows.
    const int64_t until = int64_t(U_App_GetTickCount()) + std::max(G_Res_GetPermInt(kPerm_Float_ButtonFlashTicks), 0);
    while (int64_t(U_App_GetTickCount()) < until) {
        CVKeyboardKbhit();
        Kit_Clock_Sleep(1);
    }
    Priv_SetHighlight(inID, false);
    Priv_RedrawButtons(false);
}

bool Priv_Inside(const U_Rect& inRect, const U_Utils_IntVector& inPoint)
{
    // Edges count as inside on all four sides.
    return inRect.left <= inPoint.x && inPoint.x <= inRect.right && inRect.top <= inPoint.y &&
           inPoint.y <= inRect.bottom;
}

// A window position in the game area's coordinates.
U_Utils_IntVector Priv_ToGameArea(U_Utils_IntVector inPoint)
{
    U_Rect game;
    gDisplay.GetScreenGameRect(&game);
    // Subtracts the game rectangle's top-left corner: a point at (120, 90) with the game at (40,
    // 30) becomes (80, 60).
    return {inPoint.x - game.left, inPoint.y - game.top};
}

int32_t Priv_HoverTest(const U_Utils_IntVector& inPoint)
{
    // Returns the id of the last button holding the point, or -1. Changes here only mark buttons
    // dirty; Priv_RedrawButtons draws them.
    int32_t under = -1;
    for (Priv_Button& button : *sPriv_Button_ListPtr) {
        const bool inside = Priv_Inside(button.rect, inPoint);
        if (inside && !button.highlighted) {
            button.highlighted = true;
            button.dirty = true;
            // The hover sound plays on entering a button, not while the pointer stays inside.
            if (button.type != kPriv_Type_Logo)
                Priv_PlaySound(kPerm_Sound_Hover, kPriv_MenuPriority, false);
        } else if (!inside && button.highlighted) {
            button.highlighted = false;
            button.dirty = true;
        }
        if (inside)
            under = button.id;
    }
    return under;
}

// Follows a pressed button until the mouse button comes up; true when it came up inside.
bool Priv_TrackButton(int32_t inID)
{
    // Its only caller passes the id of a button taken from the list, so the look-up finds it.
    Priv_Button* button = Priv_FindButton(inID);
    if (button->type != kPriv_Type_Logo)
        Priv_PlaySound(kPerm_Sound_Click, kPriv_MenuPriority, false);
    U_Utils_IntVector where = {0, 0};
    // While the mouse button is held, the highlight follows the pointer in and out and the music
    // keeps playing.
    while (U_App_Event_MouseStillDown()) {
        U_App_Event_GetMouseLoc(where);
        if (Priv_Inside(button->rect, Priv_ToGameArea(where)))
            Priv_SetHighlight(inID, true);
        else
            Priv_SetHighlight(-1, false);
        Priv_RedrawButtons(false);
        U_Music_Process();
        Kit_Clock_Sleep(1);
    }
    Priv_SetHighlight(-1, false);
    Priv_RedrawButtons(false);
    // The release is judged by where the pointer is after the button comes up, in game-area
    // coordinates.
    U_App_Event_GetMouseLoc(where);
    return Priv_Inside(button->rect, Priv_ToGameArea(where));
}

void Priv_FadeElementsOut()
{
    // Elements are rebuilt first, so the fade uses the buttons' current states.
    Priv_BuildElements();
    G_Text_FadeListOut(sPriv_Element_Links, G_Res_GetPermInt(kPerm_Float_TextFadeStepTicks));
}

void Priv_ShowFrontBuffer() { gDisplay.CopyFrontBufferToDisplay(); }

void Priv_LoadBackground()
{
    // Draws the same image into both buffers, so the front can be restored from the background
    // later.
    U_Image picture(kG_Res_TagID_Image_Background, kU_Image_Type_TGA);
    picture.CopyTo(gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front), nullptr, nullptr, false);
    picture.CopyTo(gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Background), nullptr, nullptr, false);
}

void Priv_DrawMenuScreen()
{
    Priv_LoadBackground();
    // Clears every highlight before the fade-in, then forces a redraw so the final state is on
    // screen.
    Priv_SetHighlight(-1, false);
    Priv_BuildElements();
    G_Text_FadeListIn(sPriv_Element_Links, G_Res_GetPermInt(kPerm_Float_TextFadeStepTicks));
    Priv_RedrawButtons(true);
    gDisplay.Window_SetTo();
}

// The player's part of the table: the name of the level reached (none for a player who never
// reached one) and the face of the player's craft.
G_Scores_Player Priv_ScoresPlayer(const G_Game_Results& inResults, int inPlayer)
{
    // Starts with an empty level name and no icon, filled in below when they can be found.
    G_Scores_Player player = {inResults.inGame[inPlayer], inResults.score[inPlayer], "", kG_GameObject_ID_None, 0};
    // Static storage keeps levelName valid after return. There is one slot per player, so a second
    // call for the same player overwrites the earlier text.
    static char levelNames[kG_Game_NumPlayers][sizeof(G_Level::name)];
    levelNames[inPlayer][0] = 0;
    const G_GameObject_ID level = inResults.lastLevelAchieved[inPlayer];
    // A level is loaded for its name only when its 1-based number is positive.
    if (level != kG_GameObject_ID_None && G_Level_Get1BasedNumForLevelID(static_cast<long>(level)) > 0) {
        G_Level header = {};
        G_Level_LoadByID(static_cast<long>(level), &header, nullptr);
        U_Utils_String_Safe_strncpy(levelNames[inPlayer], header.name, sizeof(levelNames[inPlayer]) - 1);
    }
    player.levelName = levelNames[inPlayer];
    // Player 0 uses Player1's definition and any other player uses Player2's. With no index found,
    // the icon stays none.
    const int index = G_PlayerDef_MasterList_GetIndexForID(
        G_Res_GetPermObjectID(inPlayer == 0 ? kPerm_Object_PlayerDef_Player1 : kPerm_Object_PlayerDef_Player2));
    if (index >= 0) {
        const G_PlayerDef* def = G_PlayerDef_MasterList_GetRefPtrForIndex(index);
        if (def == nullptr)
            U_Assert_FileFailure("playerDefRefPtr", "G_Interface", __LINE__);
        player.iconSpriteID = def->sprite_HighScoreID;
        player.iconFrame = def->sprite_HighScoreFrame;
    }
    return player;
}

void Priv_Suspend();
void Priv_Resume();

// Plays a live game (mode 0) or a film (1 the last, 2 a demonstration).
void Priv_PlayGame(int32_t inMode, G_Game_Type inPlayers)
{
    // kG_Game_Film_None marks a live game. Only a live game uses the player count, pauses the
    // music and asks for a level.
    const bool live = inMode == kG_Game_Film_None;
    G_Game_Settings settings = {kG_GameObject_ID_None, kG_Game_Type_OnePlayer, inMode};
    if (live) {
        settings.gameType = inPlayers;
        U_Music_Pause(true);
    }
    gDisplay.Window_SetTo();
    gDisplay.Menubar_Hide();
    Priv_ShowFrontBuffer();
    gDisplay.Cursor_Hide();
    Priv_FadeElementsOut();
    Priv_PlaySound(kPerm_Sound_GameStart, kPriv_MenuPriority, true);

    // play stays true for films. aboveFirst records a live game started past level 1.
    bool play = true, aboveFirst = false;
    if (live) {
        U_Music_Unload(false);
        U_Music_LoadAndPlay(kG_Res_TagID_Music_PreLevel, true, false);
        int number = 1;
        settings.levelID = G_LevelSelect_GetStartingLevelIDFromUser(&number);
        aboveFirst = number > 1;
        // A none level from the selector means no game is played.
        play = settings.levelID != kG_GameObject_ID_None;
    }

    G_Interface_GameEnd end = {};
    end.live = live;
    end.startedAboveFirstLevel = aboveFirst;
    // The stored best level, compared with the outcome afterwards and written back only when it
    // changed.
    end.highestLevel = U_Prefs_GetInt(kU_Prefs_Int_HighestLevel);
    bool enterNames = false;
    if (!play) {
        if (live)
            U_Music_Unload(false);
    } else {
        G_Game_Play(&settings, &end.results);
        // A quit asked for during the game is passed on, and G_Interface_AfterGame then records
        // nothing.
        end.quitPending = sPriv_QuitRequest;
        for (int p = 0; p < kG_Game_NumPlayers; ++p) {
            end.levelNumber[p] = G_Level_Get1BasedNumForLevelID(static_cast<long>(end.results.lastLevelAchieved[p]));
            // A player qualifies only if in the game and with a score that G_Scores_IsAHighScore
            // accepts.
            end.qualifies[p] = end.results.inGame[p] && G_Scores_IsAHighScore(end.results.score[p]);
        }
        const G_Interface_GameEndOutcome outcome = G_Interface_AfterGame(end);
        if (outcome.highestLevel != end.highestLevel)
            U_Prefs_SetInt(kU_Prefs_Int_HighestLevel, outcome.highestLevel);
        enterNames = outcome.enterNames;
    }

    Priv_LoadBackground();
    Priv_ShowFrontBuffer();
    // With names to enter, the scores screen runs before the menu is redrawn. Music restarts after
    // name entry or after any live game.
    if (enterNames) {
        Priv_PlaySound(kPerm_Sound_GameStart, 50, true);
        U_App_Event_Clear();
        gDisplay.Menubar_Hide();
        const G_Scores_Player players[kG_Game_NumPlayers] = {Priv_ScoresPlayer(end.results, 0),
                                                             Priv_ScoresPlayer(end.results, 1)};
        G_Scores_GetPlayerNamesAndDisplay(players);
        gDisplay.Cursor_Show();
        Priv_DrawMenuScreen();
        Priv_ShowFrontBuffer();
        U_App_Event_Clear();
        sPriv_MusicRestart = true;
    } else {
        gDisplay.Menubar_Hide();
        if (live)
            Priv_PlaySound(kPerm_Sound_GameStart, 50, true);
        Priv_DrawMenuScreen();
        gDisplay.Cursor_Show();
        if (live)
            sPriv_MusicRestart = true;
    }
}

void Priv_Preferences()
{
    U_Prefs_Dialog(false);
    // The music restarts on the next active pass after the dialog.
    sPriv_MusicRestart = true;
    // Clears the mouse buttons, so the click that closed the dialog does not reach the menu.
    Kit_MouseClearButtons();
}

// Shows a screen over the menu background (the high scores or the credits): true when the
// user asked there for a new game, which then starts.
void Priv_ShowScreen(bool (*inScreen)())
{
    gDisplay.Menubar_Hide();
    Priv_ShowFrontBuffer();
    Priv_FadeElementsOut();
    // A true result from the screen starts a one-player live game before the menu is drawn again.
    if (inScreen())
        Priv_PlayGame(kG_Game_Film_None, kG_Game_Type_OnePlayer);
    U_App_Event_Clear();
    Priv_DrawMenuScreen();
    Priv_ShowFrontBuffer();
}

bool Priv_ShowCredits() { return G_Credits_Display(kG_Res_TagID_StringList_Credits); }

void Priv_AskToResetHighScores()
{
    // Video is released while the dialog shows, then set back to the size the full-screen
    // preference asks for.
    Kit_Video_ReleaseVideo();
    if (U_App_Dlg_Std2Option(sPriv_Strings[kPerm_InterfaceString_ResetScoresTitle],
                             sPriv_Strings[kPerm_InterfaceString_ResetScoresText],
                             sPriv_Strings[kPerm_InterfaceString_ResetScoresYes],
                             sPriv_Strings[kPerm_InterfaceString_ResetScoresNo], false))
        U_Prefs_SetHighScoresToDefaults();
    gDisplay.Pub_WinSetDisplayToSize(U_Prefs_GetBoolean(kU_Prefs_Bool_FullScreen));
    Kit_MouseClearButtons();
}

void Priv_Act(int32_t inAction, bool inAskReset)
{
    // A probe that returns true takes the action, and nothing below runs.
    if (sPriv_ActionProbe && sPriv_ActionProbe(inAction))
        return;
    switch (inAction) {
    case kG_Interface_Button_OnePlayer: Priv_PlayGame(kG_Game_Film_None, kG_Game_Type_OnePlayer); break;
    case kG_Interface_Button_TwoPlayers: Priv_PlayGame(kG_Game_Film_None, kG_Game_Type_TwoPlayer); break;
    case kG_Interface_Button_Demo: Priv_PlayGame(kG_Game_Film_NextDemo, kG_Game_Type_OnePlayer); break;
    case kG_Interface_Action_LastFilm: Priv_PlayGame(kG_Game_Film_Last, kG_Game_Type_OnePlayer); break;
    case kG_Interface_Button_Preferences: Priv_Preferences(); break;
    case kG_Interface_Button_HighScores:
        // The reset is offered only for a click (inAskReset true) with kPriv_Key_Alt held. It
        // comes before the scores screen, so a reset is already shown there.
        if (inAskReset && U_App_Event_IsKeyDown(kPriv_Key_Alt))
            Priv_AskToResetHighScores();
        Priv_ShowScreen(G_Scores_Display);
        break;
    case kG_Interface_Button_Credits: Priv_ShowScreen(Priv_ShowCredits); break;
    case kG_Interface_Button_Web:
        // The kit hands on web addresses only: anything else in the data never reaches the system.
        U_App_LaunchURL(sPriv_Strings[kPerm_InterfaceString_WebAddress]);
        break;
    // Only sets the flag; the next active pass flashes Quit and leaves.
    case kG_Interface_Button_Quit: sPriv_QuitRequest = true; break;
    default: break;
    }
}

void Priv_Key(unsigned char inKey)
{
    int32_t button = -1;
    switch (inKey) {
    // Line feed, carriage return, 1, N and n all pick the one-player button.
    case 10: case 13: case '1': case 'N': case 'n': button = kG_Interface_Button_OnePlayer; break;
    case '2': button = kG_Interface_Button_TwoPlayers; break;
    case 'P': case 'p': button = kG_Interface_Button_Preferences; break;
    case 'H': case 'h': case 'S': case 's': button = kG_Interface_Button_HighScores; break;
    case 'D': case 'd': button = kG_Interface_Button_Demo; break;
    // No flash here; the active pass flashes Quit when it handles the request.
    case 'Q': case 'q': sPriv_QuitRequest = true; return;
    // F has no button to flash: it only clicks and plays the last film.
    case 'F': case 'f':
        Priv_PlaySound(kPerm_Sound_Click, kPriv_MenuPriority, false);
        Priv_Act(kG_Interface_Action_LastFilm, false);
        return;
    case kKit_Char_VolumeUp: U_Sound_IncreaseVolume(); return;
    case kKit_Char_VolumeDown: U_Sound_ReduceVolume(); return;
    default: return;
    }
    // Button keys click, flash the button, then act. inAskReset is false, so keys never offer the
    // high-score reset.
    Priv_PlaySound(kPerm_Sound_Click, kPriv_MenuPriority, false);
    Priv_FlashButton(button);
    Priv_Act(button, false);
}

void Priv_Suspend()
{
    // Repeated suspend events do nothing until a resume.
    if (sPriv_Suspended)
        return;
    sPriv_Suspended = true;
    U_Music_Pause(true);
    // Processes the music once, so the pause applies before the display is suspended.
    U_Music_Process();
    gDisplay.Window_SetTo();
    gDisplay.Suspend();
    U_Sound_SetVolumeOnSuspend();
}

void Priv_Resume()
{
    sPriv_Suspended = false;
    gDisplay.Resume();
    gDisplay.Window_SetTo();
    gDisplay.Cursor_Show();
    gDisplay.Menubar_Hide();
    Priv_ShowFrontBuffer();
    sPriv_MusicRestart = true;
    U_Sound_SetVolumeOnResume();
    U_Music_Process();
    // Music stays paused when the resume comes during the pause screen.
    if (!sPriv_PausedInGame)
        U_Music_Pause(false);
}

void Priv_Quit()
{
    // Resumes first, so the quit goes ahead with the display back.
    if (sPriv_Suspended)
        Priv_Resume();
    sPriv_QuitRequest = true;
}

// The part of a loop pass that runs while the window is active.
void Priv_ActivePass()
{
    // Every quit request, from any source, is carried out here, so the Quit button flashes each
    // time before the loop ends.
    if (sPriv_QuitRequest) {
        Priv_PlaySound(kPerm_Sound_Click, kPriv_MenuPriority, false);
        Priv_FlashButton(kG_Interface_Button_Quit);
        sPriv_Leave = true;
        sPriv_QuitRequest = false;
    }
    U_Music_Process();
    // Loads the menu music when none is loaded (a live game unloads it); otherwise only unpauses
    // it.
    if (sPriv_MusicRestart) {
        sPriv_MusicRestart = false;
        if (!U_Music_IsLoaded())
            U_Music_LoadAndPlay(kG_Res_TagID_Music_Interface, true, false);
        else
            U_Music_Pause(false);
    }
    U_Utils_IntVector mouse = {0, 0};
    U_App_Event_GetMouseLoc(mouse);
    U_Rect menubar;
    gDisplay.Menubar_GetRect(&menubar);
    // This platform has no menu bar: its rectangle is empty and never holds the pointer.
    if (menubar.bottom > menubar.top && Priv_Inside(menubar, mouse)) {
        gDisplay.Menubar_Show();
    } else {
        // Outside the bar, a visible bar is hidden and the front buffer shown again; hover is
        // tested only when the pointer is outside the bar.
        if (gDisplay.Menubar_IsVisible()) {
            gDisplay.Menubar_Hide();
            Priv_ShowFrontBuffer();
        }
        Priv_HoverTest(Priv_ToGameArea(mouse));
    }
}

void Priv_MenuBarChoice(U_App_MenuBar_Result inChoice)
{
    if (inChoice == kU_App_MenuBar_Credits)
        Priv_Act(kG_Interface_Button_Credits, false);
    else if (inChoice == kU_App_MenuBar_Quit)
        sPriv_QuitRequest = true;
}

void Priv_MenuPass()
{
    // While suspended the active part (quit, music, hover) is skipped, but events are still taken
    // so a resume can arrive.
    if (!sPriv_Suspended)
        Priv_ActivePass();
    // An inactive window: a long nap each pass (the event taken below still pumps the window).
    if (gWinGamePaused.load())
        Kit_Clock_Sleep(kPriv_InactiveSleepMs);
    // Draws only when something was marked dirty.
    Priv_RedrawButtons(false);

    U_App_MenuBar_Result menu = kU_App_MenuBar_None;
    U_App_Mouse_Result mouse = kU_App_Mouse_None;
    char key = 0;
    U_Utils_IntVector where = {0, 0};
    switch (U_App_Event_ProcessNext(false, menu, mouse, key, where)) {
    case kU_App_Event_MouseDown:
        if (mouse == kU_App_Mouse_InMenuBar) {
            Priv_MenuBarChoice(menu);
        } else if (mouse == kU_App_Mouse_InContent && !sPriv_QuitRequest) {
            const U_Utils_IntVector point = Priv_ToGameArea(where);
            for (const Priv_Button& button : *sPriv_Button_ListPtr)
                if (Priv_Inside(button.rect, point)) {
                    const int32_t id = button.id;
                    if (Priv_TrackButton(id))
                        Priv_Act(id, true);
                    break;
                }
        }
        break;
    case kU_App_Event_KeyDown: Priv_Key(static_cast<unsigned char>(key)); break;
    case kU_App_Event_MenuBar: Priv_MenuBarChoice(menu); break;
    case kU_App_Event_Resume: Priv_Resume(); break;
    case kU_App_Event_Suspend: Priv_Suspend(); break;
    case kU_App_Event_Quit: Priv_Quit(); break;
    default:
        // Nothing happened: give the processor away until the next tick.
        U_App_Wait(1);
        break;
    }
}
}  // namespace

G_Interface_GameEndOutcome G_Interface_AfterGame(const G_Interface_GameEnd& inEnd)
{
    // The defaults keep the stored highest level and ask for no names.
    G_Interface_GameEndOutcome outcome = {inEnd.highestLevel, false};
    // A pending quit or a cheated game changes nothing.
    if (inEnd.quitPending || inEnd.results.cheated)
        return outcome;
    int32_t best = -1;
    bool anyQualifies = false;
    for (int p = 0; p < kG_Game_NumPlayers; ++p) {
        if (!inEnd.results.inGame[p])
            continue;
        // Only players with a positive score count toward the best level, though any player in the
        // game can still qualify for names.
        if (inEnd.results.score[p] > 0)
            best = std::max(best, inEnd.levelNumber[p]);
        anyQualifies = anyQualifies || inEnd.qualifies[p];
    }
    // The best level reached, minus one unless every level was completed, and never below 1. For
    // example, best 5 gives 4, or 5 if all levels were done; best -1 (no scorer) gives 1.
    const int32_t level = std::max(inEnd.results.allLevelsCompleted ? best : best - 1, 1);
    // Only live games begun at the first level raise the highest level or ask for names.
    const bool fromFirst = inEnd.live && !inEnd.startedAboveFirstLevel;
    if (fromFirst && level > inEnd.highestLevel)
        outcome.highestLevel = level;
    outcome.enterNames = fromFirst && anyQualifies;
    return outcome;
}

void G_Interface()
{
    // Both flags are reset, so a later call starts clean; sPriv_Suspended is left as it is.
    sPriv_Leave = false;
    sPriv_QuitRequest = false;
    G_Interface_Progress_Clear();
    Priv_LoadStrings();
    Priv_CreateButtons();
    // The pause hook is installed while the menu runs and removed on exit.
    G_Interface_SetPauseGame(G_Interface_PauseGame);
    G_Console_InputHooks consoleHooks = G_Console_GetInputHooks();
    consoleHooks.levelSelectIsRunning = G_LevelSelect_IsRunning;
    G_Console_SetInputHooks(consoleHooks);
    U_App_Event_Clear();
    gDisplay.Window_SetTo();
    Priv_DrawMenuScreen();
    Priv_ShowFrontBuffer();
    gDisplay.Cursor_Reset();
    // No music starts until something sets this flag.
    sPriv_MusicRestart = false;

    // Each pass handles at most one event.
    while (!sPriv_Leave)
        Priv_MenuPass();

    gDisplay.Menubar_Hide();
    Priv_ShowFrontBuffer();
    Priv_FadeElementsOut();
    // Buttons are freed only after the last fade, which still draws their elements.
    Priv_FreeButtons();
    G_Interface_SetPauseGame(nullptr);
    U_Music_Unload(true);
}

void G_Interface_RequestApplicationQuit() { sPriv_QuitRequest = true; }

bool G_Interface_IsSuspended() { return sPriv_Suspended; }

// True only when no event was waiting. Any event gives false, and kinds not listed are taken and
// dropped.
bool G_Interface_IdleEventLoop()
{
    U_App_MenuBar_Result menu = kU_App_MenuBar_None;
    U_App_Mouse_Result mouse = kU_App_Mouse_None;
    char key = 0;
    U_Utils_IntVector where = {0, 0};
    switch (U_App_Event_ProcessNext(false, menu, mouse, key, where)) {
    case kU_App_Event_None: return true;
    case kU_App_Event_Suspend: Priv_Suspend(); return false;
    case kU_App_Event_Resume: Priv_Resume(); return false;
    case kU_App_Event_Quit: Priv_Quit(); return false;
    default: return false;
    }
}

// Blocks until the user resumes or quits; the first parameter is not used.
bool G_Interface_PauseGame(G_Interface_UpdateFlag, bool inHideCursor, bool inHideMenubar)
{
    sPriv_PausedInGame = true;
    U_App_Event_Clear();
    U_Sound_StopAll();
    Priv_PlaySound(kPerm_Sound_Pause, 50, true);
    U_Music_Pause(true);
    gDisplay.Window_SetTo();

    bool quit = false;
    for (;;) {
        // Polls once every kPriv_InactiveSleepMs.
        Kit_Clock_Sleep(kPriv_InactiveSleepMs);
        const bool idle = G_Interface_IdleEventLoop();
        const bool active = !sPriv_Suspended;
        // A quit request ends the pause at once and stays set for the menu loop.
        if (sPriv_QuitRequest) {
            quit = true;
            break;
        }
        // Resumes only on a pass with no event, the window active and Caps Lock up, so holding
        // Caps Lock keeps the game paused.
        if (idle && active && !U_App_Event_IsKeyDown(kU_App_Key_CapsLock))
            break;
    }
    if (!quit) {
        // Game mode and the hidden cursor come back only while a game is playing. On quit the
        // music stays paused.
        if (G_Game_IsPlaying()) {
            gDisplay.Cursor_Hide();
            gDisplay.EnterGameMode();
        }
        U_Music_Pause(false);
    }
    if (inHideCursor)
        gDisplay.Cursor_Hide();
    if (inHideMenubar)
        gDisplay.Menubar_Hide();
    gDisplay.DrawBlackBorders();
    sPriv_PausedInGame = false;
    return quit;
}

// Replaces the probe; an empty function turns it off.
void G_Interface_Test_SetActionProbe(G_Interface_ActionProbe inProbe) { sPriv_ActionProbe = std::move(inProbe); }

// Level selection: three previews with the selected level in the middle, its name and number,
// three buttons, the selection and refusal zooms and the locked caption, on the frame
// interface's own frame loop.
#include "G_LevelSelect.h"

#include "G_Console.h"
#include "G_Game.h"
#include "G_GameInterface.h"
#include "G_Input.h"
#include "G_Level.h"
#include "G_Notice.h"
#include "G_Res.h"
#include "G_Text.h"
#include "Kit_Input.h"
#include "U_App.h"
#include "U_Display.h"
#include "U_Error.h"
#include "U_Image.h"
#include "U_PixelScale16.h"
#include "U_Prefs.h"
#include "U_Sound.h"
#include "U_Sprite.h"
#include "U_SpriteBlit.h"
#include "U_Utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {
// Shows a blocking level-selection screen and returns the chosen level.
// G_LevelSelect_GetStartingLevelIDFromUser builds a Priv_Screen with three previews, three buttons
// and a caption, then loops on the G_GameInterface frame calls until escape is pressed or a
// selection zoom finishes. Each processed frame restores the background, advances the zoom and
// notices, merges the cached inputs, the key presses taken since the last look and the button
// clicks, acts on newly pressed inputs, and queues the drawing. The file-scope zoom and selection
// flag drive both the drawing and the loop's exit. Moving reloads all three previews around the
// new middle number, wrapping at either end of the level list.
constexpr int kPriv_NumPreviews = 3;
// The middle slot holds the selected level: the zoom, the name, the number, the lock state and the
// result all come from it.
constexpr int kPriv_MiddlePreview = 1;

// Text formats.
constexpr int kPriv_Format_Number = 22;
constexpr int kPriv_Format_NumberLocked = 23;
constexpr int kPriv_Format_NameLocked = 24;
constexpr int kPriv_Format_Name = 25;
constexpr int kPriv_Format_Caption = 26;
constexpr int kPriv_Format_ZoomSelect = 27;
constexpr int kPriv_Format_ZoomRefuse = 28;
constexpr int kPriv_Format_PreviewHover = 29;

// Render layer used for all three button sprites.
constexpr int32_t kPriv_ButtonLayer = 15;
// Colour an idle zoom is reset to; its blend of 32 keeps the overlay from being drawn.
constexpr uint16_t kPriv_IdleOverlayColor = 0x7FFF;

// x and y are set once at startup; the other fields are reloaded whenever the selection moves.
// unlocked is true when the list number is at most the highest-level preference.
struct Priv_Preview {
    int32_t levelNumber = 0;
    G_Level level = {};
    int32_t x = 0, y = 0;
    U_Image picture;
    bool unlocked = false;
};

// Indices into Priv_Screen::buttons, in the same order as the layouts in Priv_SetUpButtons.
enum Priv_ButtonIndex : int { kPriv_Button_Previous = 0, kPriv_Button_Select = 1, kPriv_Button_Next = 2 };

// rect is the hit zone in game-rect coordinates. frame is drawn only for Previous and Next; the
// Select frame is picked from the lock state on each draw.
struct Priv_Button {
    bool hover;
    U_Rect rect;
    int32_t frame;
    int32_t x, y;
};

// The locked message that replaces the level name. After the caption delay, blend counts up by one
// per loop iteration until it reaches 32, and then the caption is hidden.
struct Priv_Caption {
    uint32_t startTime;
    char text[256];
    bool show;
    uint16_t color;
    int32_t blend;
};

// True only while G_LevelSelect_GetStartingLevelIDFromUser runs; G_LevelSelect_IsRunning reports
// it.
bool sPriv_Running = false;
G_LevelSelect_Zoom sPriv_Zoom;
// Once set, input is ignored and the loop ends as soon as the zoom is back in mode 0.
bool sPriv_SelectionInProgress = false;

void Priv_PlaySound(int inPermSound, U_Sound_Priority inPriority, bool inForce)
{
    // Volume is always 100; only the priority and the force flag vary.
    U_Sound_Play(G_Res_GetPermSoundID(inPermSound), inPriority, 100, inForce);
}

bool Priv_Inside(const U_Rect& inRect, int32_t inX, int32_t inY)
{
    // Inclusive on all four edges, so a rect whose left equals its right still contains that
    // column.
    return inRect.left <= inX && inX <= inRect.right && inRect.top <= inY && inY <= inRect.bottom;
}

// The screen's state while it runs.
struct Priv_Screen {
    G_GameInterface frames;
    // Allocated after the screen itself. Priv_LoadPreviews and Priv_DrawScreen dereference them
    // unchecked, so all three must be set before either is called.
    std::unique_ptr<Priv_Preview> previews[kPriv_NumPreviews];
    Priv_Button buttons[3];
    Priv_Caption caption;
    int32_t index = 0;  // the selected level's list number less 1
    char name[32] = {};
    bool unlocked = false;
    // Level ID of the middle preview. The escape path resets it to none.
    G_GameObject_ID result = kG_GameObject_ID_None;
    // Counts processed frames only; it is the frame number passed to the notice calls.
    uint32_t frameCount = 0;
};

// Loads the three previews around list number inNumber.
void Priv_LoadPreviews(Priv_Screen& ioScreen, int inNumber)
{
    U_PixelBuffer* front = gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front);
    // Clears the front buffer to the background before the new level's pictures are loaded.
    gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Background)->CopyTo(front, nullptr, nullptr, false);
    int numbers[kPriv_NumPreviews];
    // For example, number 1 with 10 levels gives {10, 1, 2}.
    G_LevelSelect_GetPreviewNumbers(inNumber, G_Level_GetNumInLevelList(), numbers);
    const int32_t highest = U_Prefs_GetInt(kU_Prefs_Int_HighestLevel);
    for (int i = 0; i < kPriv_NumPreviews; ++i) {
        Priv_Preview& preview = *ioScreen.previews[i];
        preview.levelNumber = numbers[i];
        G_Level_LoadByLevelListNumber(numbers[i], &preview.level, nullptr);
        preview.unlocked = numbers[i] <= highest;
        preview.picture.Load(preview.level.previewImage, kU_Image_Type_TGA);
        // Only the middle slot updates the screen state. The caption is hidden so the new level's
        // name shows at once.
        if (i == kPriv_MiddlePreview) {
            ioScreen.result = static_cast<G_GameObject_ID>(G_Level_GetLevelIDFor1BasedLevelListNumber(numbers[i]));
            ioScreen.caption.show = false;
            ioScreen.index = numbers[i] - 1;
            // The name is cut to 31 characters to fit Priv_Screen::name.
            U_Utils_String_Safe_strncpy(ioScreen.name, preview.level.name, sizeof(ioScreen.name) - 1);
            ioScreen.unlocked = preview.unlocked;
        }
    }
}

void Priv_SetUpButtons(Priv_Screen& ioScreen)
{
    struct Layout {
        int rect, frame, x, y;
    };
    // Resource keys, not values; each field is read through G_Res when the screen is set up.
    const Layout layouts[3] = {
        {kPerm_Rect_LevelSelect_Previous, kPerm_Float_PreviousButtonFrame, kPerm_Float_PreviousButtonX,
         kPerm_Float_PreviousButtonY},
        {kPerm_Rect_LevelSelect_Select, kPerm_Float_SelectButtonFrameUnlocked, kPerm_Float_SelectButtonX,
         kPerm_Float_SelectButtonY},
        {kPerm_Rect_LevelSelect_Next, kPerm_Float_NextButtonFrame, kPerm_Float_NextButtonX, kPerm_Float_NextButtonY},
    };
    for (int b = 0; b < 3; ++b) {
        Priv_Button& button = ioScreen.buttons[b];
        button.hover = false;
        G_Res_GetPermRect(layouts[b].rect, button.rect);
        button.frame = G_Res_GetPermInt(layouts[b].frame);
        button.x = G_Res_GetPermInt(layouts[b].x);
        button.y = G_Res_GetPermInt(layouts[b].y);
    }
}

void Priv_DrawStrip(const U_Rect& inRect, uint16_t inColor, int32_t inBlend)
{
    // A negative blend is clamped to 0 because the blit takes an unsigned amount.
    U_SpriteBlit_DrawColorStrip(gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front), &inRect, inColor,
                                static_cast<uint32_t>(std::max(inBlend, 0)));
}

// The middle preview scaled about its centre, confined to its own rectangle.
void Priv_DrawScaled(Priv_Preview& inPreview, const U_Rect& inRect, float inScale)
{
    int width = 0, height = 0, depth = 0;
    uint8_t* base = nullptr;
    int32_t rowBytes = 0;
    inPreview.picture.GetDimensions(&width, &height);
    depth = inPreview.picture.GetDepth();
    inPreview.picture.GetPixelInfo(&base, &rowBytes);
    // Only 16-bit pictures with pixel data can be scaled. Any other picture draws nothing, so that
    // frame shows only the overlay and the grid.
    if (base == nullptr || depth != 16 || width < 1 || height < 1)
        return;
    // For example, a 100×80 picture at scale 1.5 becomes 150×120, placed so that its centre stays
    // at the rectangle's centre.
    const double scaledW = std::trunc(width * static_cast<double>(inScale));
    const double scaledH = std::trunc(height * static_cast<double>(inScale));
    const double centreX = (inRect.left + inRect.right) / 2.0, centreY = (inRect.top + inRect.bottom) / 2.0;
    const int32_t left = U_Utils_TruncateToInt(centreX - scaledW / 2.0);
    const int32_t top = U_Utils_TruncateToInt(centreY - scaledH / 2.0);
    // A scale that gives less than one pixel, or more than four times the size, draws nothing.
    if (scaledW < 1 || scaledH < 1 || scaledW > 4 * width || scaledH > 4 * height)
        return;
    // U_Rect is filled in the order top, left, bottom, right here and throughout the file.
    const U_Rect dest = {top, left, top + static_cast<int32_t>(scaledH), left + static_cast<int32_t>(scaledW)};
    const U_PixelScale16_Source source = {reinterpret_cast<const uint16_t*>(base), nullptr, rowBytes, width, height,
                                          false, 0};
    // inRect is passed as the clip, so an enlarged picture never spills outside its preview's
    // rectangle.
    U_PixelScale16_Draw(source, U_SpriteBlit_GetTarget(gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front)), dest,
                        inRect, kU_SpriteBlit_Effect_Normal, 0, 0);
}

// Queues the previews, the name, the number and the buttons with drawNow off, so they are flushed
// later by the frame interface. inHoverAllowed is false only for the first draw, before any mouse
// position is known.
void Priv_DrawScreen(Priv_Screen& ioScreen, bool inHoverAllowed, int32_t inMouseX, int32_t inMouseY)
{
    U_PixelBuffer* front = gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front);
    G_Notice_BuildDrawList();

    G_Text_Settings hover;
    G_Text_GetPermTextSetting(kPriv_Format_PreviewHover, &hover);
    for (int i = 0; i < kPriv_NumPreviews; ++i) {
        Priv_Preview& preview = *ioScreen.previews[i];
        U_Rect bounds;
        preview.picture.GetBounds(&bounds);
        // The rectangle is the picture's size placed at the slot's fixed x and y.
        const U_Rect rect = {preview.y, preview.x, preview.y + (bounds.bottom - bounds.top),
                             preview.x + (bounds.right - bounds.left)};
        // The hover strip is drawn under the preview, and only while no selection is running.
        if (!sPriv_SelectionInProgress && inHoverAllowed && Priv_Inside(rect, inMouseX, inMouseY)) {
            // The strip is inset by the hover format's x and y on every side.
            const U_Rect strip = {rect.top + hover.y, rect.left + hover.x, rect.bottom - hover.y, rect.right - hover.x};
            Priv_DrawStrip(strip, hover.coloriseColor, hover.blendAmount);
        }
        // While a zoom runs the middle preview is drawn scaled. The overlay shows only while its
        // blend is below 32.
        if (i == kPriv_MiddlePreview && sPriv_Zoom.scale != 1.0f) {
            Priv_DrawScaled(preview, rect, sPriv_Zoom.scale);
            if (sPriv_Zoom.overlayBlend < 32)
                Priv_DrawStrip(rect, sPriv_Zoom.overlayColor, sPriv_Zoom.overlayBlend);
        } else {
            preview.picture.CopyTo(front, nullptr, &rect, false);
        }
        G_Game_DrawGridInRect(&rect, false, true);
    }

    G_Text_Settings line;
    // Locked levels use their own name and number formats.
    G_Text_GetPermTextSetting(ioScreen.unlocked ? kPriv_Format_Name : kPriv_Format_NameLocked, &line);
    // A visible caption replaces the name, using the caption's own colour and blend.
    if (ioScreen.caption.show) {
        U_Utils_String_Safe_strncpy(line.text, ioScreen.caption.text, sizeof(line.text) - 1);
        line.colorise = true;
        line.coloriseColor = ioScreen.caption.color;
        line.blendAmount = ioScreen.caption.blend;
    } else {
        U_Utils_String_Safe_strncpy(line.text, ioScreen.name, sizeof(line.text) - 1);
    }
    line.drawNow = false;
    G_Text_Draw(&line, nullptr);
    G_Text_GetPermTextSetting(ioScreen.unlocked ? kPriv_Format_Number : kPriv_Format_NumberLocked, &line);
    // "%.2i" pads to two digits, so index 4 prints as "05".
    std::snprintf(line.text, sizeof(line.text), "%.2i", static_cast<int>(ioScreen.index + 1));
    line.drawNow = false;
    G_Text_Draw(&line, nullptr);

    for (int b = 0; b < 3; ++b) {
        // The Select button is hidden while the frame interface is paused.
        if (b == kPriv_Button_Select && ioScreen.frames.IsCurrentlyPaused())
            continue;
        const Priv_Button& button = ioScreen.buttons[b];
        U_Sprite_Settings sprite = kU_Sprite_DefaultSettings;
        sprite.spriteID = G_Res_GetPermSpriteID(button.hover ? kPerm_Sprite_LevelSelectArrowHovered
                                                             : kPerm_Sprite_LevelSelectArrow);
        sprite.frame = b == kPriv_Button_Select
                           ? G_Res_GetPermInt(ioScreen.unlocked ? kPerm_Float_SelectButtonFrameUnlocked
                                                            : kPerm_Float_SelectButtonFrameLocked)
                           : button.frame;
        sprite.x = button.x;
        sprite.y = button.y;
        sprite.renderLayer = kPriv_ButtonLayer;
        front->GetBounds(&sprite.clipRect);
        // A hovered button also switches to the hovered sprite and is drawn at the hover scale.
        if (button.hover)
            sprite.scale = G_Res_GetPermFloat(kPerm_Float_ButtonHoverScale);
        sprite.drawNow = false;
        U_Sprite_Draw(&sprite);
    }
}

void Priv_AdvanceCaption(Priv_Caption& ioCaption, uint32_t inInterfaceTime)
{
    // The delay is added in 64 bits, so a large start time cannot wrap past the interface time.
    if (!ioCaption.show || int64_t(inInterfaceTime) <= int64_t(ioCaption.startTime) + G_Res_GetPermInt(kPerm_Float_CaptionDelay))
        return;
    if (++ioCaption.blend >= 32) {
        ioCaption.blend = 32;
        ioCaption.show = false;
    }
}

// Starts a zoom with the overlay of its text format.
void Priv_StartZoom(int32_t inMode)
{
    G_Text_Settings format;
    // Mode 1 uses the select format; every other mode uses the refuse format.
    G_Text_GetPermTextSetting(inMode == 1 ? kPriv_Format_ZoomSelect : kPriv_Format_ZoomRefuse, &format);
    G_LevelSelect_Zoom_Start(sPriv_Zoom, inMode, format.coloriseColor, format.blendAmount);
}

void Priv_AdvanceZoom()
{
    // Modes other than 1 and 2 are left untouched.
    if (sPriv_Zoom.mode == 1)
        G_LevelSelect_Zoom_Advance(sPriv_Zoom, G_Res_GetPermFloat(kPerm_Float_ZoomSelectStep),
                                   G_Res_GetPermFloat(kPerm_Float_ZoomSelectLimit));
    else if (sPriv_Zoom.mode == 2)
        G_LevelSelect_Zoom_Advance(sPriv_Zoom, G_Res_GetPermFloat(kPerm_Float_ZoomLockedStep),
                                   G_Res_GetPermFloat(kPerm_Float_ZoomLockedLimit));
}
}  // namespace

void G_LevelSelect_GetPreviewNumbers(int inNumber, int inNumLevels, int outNumbers[3])
{
    // An empty list is treated as one level. Out-of-range numbers wrap: 0 with 5 levels gives {4,
    // 5, 1}, and 7 gives {5, 1, 2}.
    const int count = std::max(inNumLevels, 1);
    const int middle = inNumber < 1 ? count : inNumber > count ? 1 : inNumber;
    outNumbers[0] = middle - 1 < 1 ? count : middle - 1;
    outNumbers[1] = middle;
    outNumbers[2] = middle + 1 > count ? 1 : middle + 1;
}

void G_LevelSelect_Zoom_Start(G_LevelSelect_Zoom& outZoom, int32_t inMode, uint16_t inOverlayColor,
                              int32_t inOverlayBlend)
{
    // Any mode other than 1 or 2 gives the idle state: scale 1, blend 32, not growing.
    const bool running = inMode == 1 || inMode == 2;
    outZoom.mode = running ? inMode : 0;
    outZoom.overlayColor = running ? inOverlayColor : kPriv_IdleOverlayColor;
    // The blend is clamped to 0–32; 32 means the overlay is not drawn.
    outZoom.overlayBlend = running ? std::clamp(inOverlayBlend, 0, 32) : 32;
    outZoom.scale = 1.0f;
    outZoom.growing = running;
    outZoom.frames = 0;
}

// Each call raises the overlay blend by one. The scale rises by the step up to the limit, then
// falls back to 1. For example, a step of 0.1 and a limit of 1.5 take about five calls up and five
// down.
void G_LevelSelect_Zoom_Advance(G_LevelSelect_Zoom& inOutZoom, float inStep, float inLimit)
{
    if (inOutZoom.mode != 1 && inOutZoom.mode != 2)
        return;
    if (inOutZoom.overlayBlend < 32)
        ++inOutZoom.overlayBlend;
    // Numbers from data that would never let the scale come back give no growth at all.
    const bool usable = std::isfinite(inStep) && inStep > 0.0f && std::isfinite(inLimit) && inLimit > 1.0f;
    if (!usable) {
        inOutZoom.growing = false;
        inOutZoom.scale = 1.0f;
    } else if (inOutZoom.growing) {
        inOutZoom.scale += inStep;
        if (inOutZoom.scale >= inLimit) {
            inOutZoom.scale = inLimit;
            inOutZoom.growing = false;
        }
    } else {
        inOutZoom.scale -= inStep;
        if (inOutZoom.scale <= 1.0f)
            inOutZoom.scale = 1.0f;
    }
    // The zoom returns to idle once it is back at scale 1, shrinking and fully faded, or after
    // kG_LevelSelect_MaxZoomFrames calls. The frame counter rises only when the first test fails.
    if ((inOutZoom.scale == 1.0f && !inOutZoom.growing && inOutZoom.overlayBlend >= 32) ||
        ++inOutZoom.frames >= kG_LevelSelect_MaxZoomFrames)
        G_LevelSelect_Zoom_Start(inOutZoom, 0, 0, 32);
}

bool G_LevelSelect_IsRunning() { return sPriv_Running; }

// Returns the middle level's ID, or none on escape, and writes its list number to outNumber when
// that is not null.
G_GameObject_ID G_LevelSelect_GetStartingLevelIDFromUser(int* outNumber)
{
    sPriv_Running = true;
    // The zoom and the selection flag are file statics that outlive a run, so they are reset here.
    G_LevelSelect_Zoom_Start(sPriv_Zoom, 0, 0, 32);
    sPriv_SelectionInProgress = false;
    std::unique_ptr<Priv_Screen> screen(new (std::nothrow) Priv_Screen);
    if (screen == nullptr)
        U_Assert_MemFailure("levelPreviewListPtr", "G_LevelSelect", __LINE__);

    U_PixelBuffer* front = gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front);
    U_PixelBuffer* background = gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Background);
    // The background is resized to the front buffer's size before the screen picture is copied
    // into it.
    background->Resize(G_Res_GetPermInt(kPerm_Float_FrontBufferWidth), G_Res_GetPermInt(kPerm_Float_FrontBufferHeight),
                       G_Res_GetPermInt(kPerm_Float_BufferDepth));
    G_Notice_ResetAtLevelStart();
    Priv_SetUpButtons(*screen);
    screen->frames.Init(false, kG_Interface_Update_WholeFrontBuffer, false);

    front->Paint(U_Utils_Color_RGB{0, 0, 0});
    {
        U_Image picture(kG_Res_TagID_Image_LevelSelect, kU_Image_Type_TGA);
        picture.CopyTo(front, nullptr, nullptr, false);
        picture.CopyTo(background, nullptr, nullptr, false);
    }
    // The caption starts hidden. Its text is replaced before it is ever shown.
    screen->caption = {static_cast<uint32_t>(screen->frames.GetInterfaceTime()), "Not Inited", false, 0x7FFF, 0};
    background->CopyTo(front, nullptr, nullptr, false);
    gDisplay.CopyFrontBufferToDisplay();
    gDisplay.Window_SetTo();

    const int numLevels = G_Level_GetNumInLevelList();
    // At least three levels are checked for so that the three previews can hold different levels.
    if (numLevels <= 0)
        U_Assert_DataFailure("numLevels > 0", "G_LevelSelect", __LINE__);
    if (numLevels < kPriv_NumPreviews)
        U_Assert_DataFailure("numLevels >= kPriv_NumPreviews", "G_LevelSelect", __LINE__);
    for (int i = 0; i < kPriv_NumPreviews; ++i) {
        screen->previews[i].reset(new (std::nothrow) Priv_Preview);
        if (screen->previews[i] == nullptr)
            U_Assert_MemFailure("newPreviewPtr", "G_LevelSelect", __LINE__);
        // Each slot is placed at the preview origin plus i times the step.
        screen->previews[i]->x = U_Utils_TruncateToInt(double(G_Res_GetPermInt(kPerm_Float_PreviewStepX)) * i +
                                                       G_Res_GetPermInt(kPerm_Float_PreviewX));
        screen->previews[i]->y = U_Utils_TruncateToInt(double(G_Res_GetPermInt(kPerm_Float_PreviewStepY)) * i +
                                                       G_Res_GetPermInt(kPerm_Float_PreviewY));
    }

    // The screen always opens on list number 1.
    Priv_LoadPreviews(*screen, 1);
    Priv_DrawScreen(*screen, false, 0, 0);
    G_Input_Clear();
    G_Input_CachePlayerInputs();
    G_Input_PlayerInputs presses;
    // Presses made before the screen opened are taken and discarded here.
    G_Input_TakeKeyPresses(kG_Game_PlayerNum_0, &presses);  // those before the screen are not for it
    screen->frames.Process_EndFrame(false);
    gDisplay.CopyFrontBufferToDisplay();
    gDisplay.Cursor_Show();

    // Inputs held when the screen opens act only after they have been released and pressed again.
    bool selectWasDown = true;  // a press that started before the screen does not select
    bool leftWasDown = true, rightWasDown = true;
    U_Utils_IntVector mouse = {-1, -1};
    for (;;) {
        bool process = false, escape = false;
        // process is false on frames that should not update. escape ends the screen with no level.
        screen->frames.Process_StartFrame(&process, &escape);
        // Keys that went down since the last look count for this frame even when already let
        // go, as a quick click does; those made while no input is taken are dropped.
        G_Input_TakeKeyPresses(kG_Game_PlayerNum_0, &presses);
        if (escape) {
            screen->result = kG_GameObject_ID_None;
            break;
        }
        if (process) {
            background->CopyTo(front, nullptr, nullptr, false);
            Priv_AdvanceZoom();
            G_Notice_Process(static_cast<int>(screen->frameCount));
            if (!screen->frames.IsCurrentlyPaused())
                G_Notice_Request(nullptr, static_cast<int>(screen->frameCount));

            // The result already holds the selected level, so the loop simply ends once the zoom
            // has gone idle.
            if (sPriv_SelectionInProgress) {
                if (sPriv_Zoom.mode == 0)
                    break;
            } else if (!G_Console_IsActive()) {
                G_Input_PlayerInputs inputs;
                G_Input_GetCachedPlayerInputs(kG_Game_PlayerNum_0, &inputs);
                inputs.left = inputs.left || presses.left;
                inputs.right = inputs.right || presses.right;
                inputs.fireGround = inputs.fireGround || presses.fireGround;
                inputs.fireAir = inputs.fireAir || presses.fireAir;
                inputs.switchWeapon = inputs.switchWeapon || presses.switchWeapon;
                U_Rect game;
                gDisplay.GetScreenGameRect(&game);
                U_App_Event_GetMouseLoc(mouse);
                // Converts the mouse to game-rect coordinates so it matches the button rects.
                mouse.x -= game.left;
                mouse.y -= game.top;
                // Held now, or pressed and let go since the last frame (a quick click).
                const bool mouseDown = U_App_Event_MouseDown() || Kit_MouseHasBeenPressedClear();
                for (int b = 0; b < 3; ++b) {
                    Priv_Button& button = screen->buttons[b];
                    const bool inside = Priv_Inside(button.rect, mouse.x, mouse.y);
                    if (inside && !button.hover)
                        Priv_PlaySound(kPerm_Sound_Hover, 75, false);
                    button.hover = inside;
                    // A click on Select counts as fireGround, so it follows the keyboard's select
                    // path.
                    if (inside && mouseDown) {
                        if (b == kPriv_Button_Previous)
                            inputs.left = true;
                        else if (b == kPriv_Button_Next)
                            inputs.right = true;
                        else
                            inputs.fireGround = true;
                    }
                }
                const bool select = inputs.fireGround || inputs.fireAir || inputs.switchWeapon;
                if (select) {
                    // Acts only on a new press. A locked level shows the caption and plays the
                    // refuse zoom without starting a selection, so the user can still move.
                    if (!selectWasDown) {
                        if (screen->unlocked) {
                            Priv_PlaySound(kPerm_Sound_LevelSelect, 50, true);
                            Priv_StartZoom(1);
                            sPriv_SelectionInProgress = true;
                        } else {
                            Priv_PlaySound(kPerm_Sound_LevelLocked, 50, true);
                            G_Text_Settings format;
                            G_Text_GetPermTextSetting(kPriv_Format_Caption, &format);
                            Priv_Caption& caption = screen->caption;
                            caption.startTime = static_cast<uint32_t>(screen->frames.GetInterfaceTime());
                            U_Utils_String_Safe_strncpy(caption.text, G_Res_GetPermGameString(kPerm_GameString_LevelLocked),
                                                        sizeof(caption.text) - 1);
                            // The caption is shown only when the caption format sets colorise.
                            caption.show = format.colorise;
                            caption.color = format.coloriseColor;
                            caption.blend = format.blendAmount;
                            Priv_StartZoom(2);
                        }
                    }
                } else {
                    // Left is handled before right. A new press on both in one frame moves back
                    // and then forward, with two sounds and two reloads.
                    for (const int step : {inputs.left && !leftWasDown ? -1 : 0, inputs.right && !rightWasDown ? 1 : 0}) {
                        if (step == 0)
                            continue;
                        // Moving cancels any running zoom, including a refuse zoom.
                        G_LevelSelect_Zoom_Start(sPriv_Zoom, 0, 0, 32);
                        // Wraps around the list: index 0 moved left with 10 levels gives 9.
                        screen->index = (screen->index + step + numLevels) % numLevels;
                        Priv_PlaySound(kPerm_Sound_LevelMove, 50, true);
                        Priv_LoadPreviews(*screen, screen->index + 1);
                    }
                }
                // These last-down states are updated only in this branch, which gives the edge
                // detection above.
                selectWasDown = select;
                leftWasDown = inputs.left;
                rightWasDown = inputs.right;
            }
            // When input was not read, the mouse keeps its last value; it starts at (-1, -1),
            // outside every rect.
            Priv_DrawScreen(*screen, true, mouse.x, mouse.y);
            ++screen->frameCount;
        }
        // The caption fades on every loop iteration, not only on processed frames.
        Priv_AdvanceCaption(screen->caption, static_cast<uint32_t>(screen->frames.GetInterfaceTime()));
        screen->frames.Process_EndFrame(false);
    }

    sPriv_Running = false;
    screen->frames.ShutDown();
    // The cursor is hidden only when a level was chosen.
    if (screen->result != kG_GameObject_ID_None)
        gDisplay.Cursor_Hide();
    // outNumber gets the middle list number even when escape was pressed.
    if (outNumber != nullptr)
        *outNumber = screen->index + 1;
    return screen->result;
}

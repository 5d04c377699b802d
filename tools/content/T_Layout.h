// Where things sit on the 640 x 480 screen, shared by the pictures that show them and the
// numbers, rectangles and text formats that place them, so the two always agree.
#pragma once

struct T_Layout_Rect {
    int left, top, right, bottom;
};

// The screen and its parts.
constexpr int kT_Layout_ScreenWidth = 640;
constexpr int kT_Layout_ScreenHeight = 480;
constexpr int kT_Layout_PlayWidth = 416;
constexpr int kT_Layout_PlayHeight = 480;
constexpr int kT_Layout_ScoreBarWidth = 224;
constexpr int kT_Layout_ScoreBarHeight = 480;
constexpr int kT_Layout_ScoreBarLeft = kT_Layout_PlayWidth; // in the front buffer

// Main menu: the logo's centre, then six sprite buttons centred on the screen's middle.
constexpr int kT_Layout_MenuLogoY = 92;
constexpr int kT_Layout_MenuButtonsY0 = 162;   // button k (1..6) at y0 + k × step
constexpr int kT_Layout_MenuButtonsStep = 46;
constexpr int kT_Layout_MenuButtonWidth = 232;
// A button's frame is this height plus twice its 4-pixel margin: 45, so that with both bounds
// counted (as the menu's hit test counts them) it spans 46 rows, one step, and no point lies on
// two buttons.
constexpr int kT_Layout_MenuButtonHeight = 37;
constexpr int kT_Layout_MenuTextButtonY = 454;

// Loading screen lines.
constexpr int kT_Layout_LoadingY = 300;
constexpr int kT_Layout_LoadingStep = 20;

// Level selection: three previews, their texts and three buttons.
constexpr int kT_Layout_PreviewWidth = 176;
constexpr int kT_Layout_PreviewHeight = 232;
constexpr int kT_Layout_PreviewX0 = 28;
constexpr int kT_Layout_PreviewStepX = 204;
constexpr int kT_Layout_PreviewY0 = 70;
constexpr int kT_Layout_PreviewStepY = 0;
constexpr int kT_Layout_SelectNumberY = 322;
constexpr int kT_Layout_SelectNameY = 346;
constexpr int kT_Layout_SelectButtonsY = 412;
constexpr int kT_Layout_SelectPrevX = 206;
constexpr int kT_Layout_SelectGoX = 320;
constexpr int kT_Layout_SelectNextX = 434;
constexpr int kT_Layout_ArrowWidth = 68;
constexpr int kT_Layout_GoWidth = 100;
constexpr int kT_Layout_SelectButtonHeight = 50;

// High-score table: its fifteen rows end well above the lit rim of the planet of the menu's
// background.
constexpr int kT_Layout_ScoresHeaderY = 54;
constexpr int kT_Layout_ScoresRowY0 = 84;
constexpr int kT_Layout_ScoresRowStep = 22;
constexpr int kT_Layout_ScoresIconX = 70;
constexpr int kT_Layout_ScoresNameX = 104;
constexpr int kT_Layout_ScoresScoreRight = 408;
constexpr int kT_Layout_ScoresSectorX = 432;

// Credits.
constexpr int kT_Layout_CreditsY0 = 132;
constexpr int kT_Layout_CreditsStep = 26;

// Score bar, in its own coordinates (0..224 by 0..480): one block per player, block 2 one
// block height lower. Element order: score, ship, lives, three weapon icons, shield, power.
constexpr int kT_Layout_BarBlockHeight = 240;
constexpr T_Layout_Rect kT_Layout_BarElements[8] = {
    {14, 24, 210, 50},    // score
    {14, 56, 78, 120},    // ship
    {88, 76, 136, 104},   // lives
    {14, 128, 66, 180},   // weapon icon 0 (current)
    {80, 134, 120, 174},  // weapon icon 1 (next)
    {130, 134, 170, 174}, // weapon icon 2
    {14, 194, 210, 206},  // shield bar
    {14, 220, 210, 232},  // power bar
};

inline T_Layout_Rect T_Layout_BarElement(int inPlayer, int inElement)
{
    T_Layout_Rect r = kT_Layout_BarElements[inElement];
    r.top += inPlayer * kT_Layout_BarBlockHeight;
    r.bottom += inPlayer * kT_Layout_BarBlockHeight;
    return r;
}

// The centre of an element in the front buffer.
inline int T_Layout_BarCentreX(int inPlayer, int inElement)
{
    const T_Layout_Rect r = T_Layout_BarElement(inPlayer, inElement);
    return kT_Layout_ScoreBarLeft + (r.left + r.right) / 2;
}
inline int T_Layout_BarCentreY(int inPlayer, int inElement)
{
    const T_Layout_Rect r = T_Layout_BarElement(inPlayer, inElement);
    return (r.top + r.bottom) / 2;
}

// The sprite fonts: the game's and the dialogs' small one.
constexpr int kT_Layout_FontPixelSize = 15;
constexpr int kT_Layout_SmallFontPixelSize = 11;

// The text system: one bitmap font laid out glyph by glyph, anchored left, right or centred,
// with drop shadows, colorising, spacing, monospaced digits, scaling and a colour strip; the
// permanent text formats; drawing, measuring and fading lists of text elements.
#pragma once
#include "G_GameObject_ID.h"
#include "U_LinkedList.h"
#include "U_Utils.h"

#include <cstdint>

// Anchors: where the pen starts before the first character.
constexpr G_GameObject_ID kG_Text_Format_Left = G_GameObject_MakeID("LEFT");     // at x
constexpr G_GameObject_ID kG_Text_Format_Centre = G_GameObject_MakeID("CENT");   // centred on x
constexpr G_GameObject_ID kG_Text_Format_Right = G_GameObject_MakeID("RIGH");    // ending at x
constexpr G_GameObject_ID kG_Text_Format_CentreBuffer = G_GameObject_MakeID("CEBU");  // on the front buffer
constexpr G_GameObject_ID kG_Text_Format_CentreGame = G_GameObject_MakeID("CEGA");    // on the play area

// One text element. The fields marked "file" are read from text formats; the others keep
// their defaults there and are set by callers.
struct G_Text_Settings {
    char text[256];                   // one line, NUL-terminated
    int32_t x;                        // file: anchor x in front-buffer pixels
    int32_t y;                        // file: top of the text
    G_GameObject_ID format;           // file: one of the anchors above
    int32_t renderLayer;              // 0..15
    bool clipToGameArea;              // true: the playfield clip; false: the whole front buffer
    bool monospaced;                  // file: every character takes the widest digit's cell
    bool drawShadows;                 // file
    bool drawNow;                     // glyphs drawn at once instead of queued
    int32_t blendAmount;              // file: 0 visible .. 32 invisible
    float scale;                      // exactly 1.0 is unscaled
    int32_t spaceBetweenChars;        // file: pixels before every character, >= 0
    bool colorise;                    // file
    uint16_t coloriseColor;           // file
    G_GameObject_ID spriteFaceID;     // lists only: "none" for text, else a sprite group
    int32_t spriteFrame;
    bool colorStrip_Do;               // file
    int32_t colorStrip_HOffset;       // file: pixels the strip reaches left and right
    int32_t colorStrip_VOffset;       // file: pixels the strip reaches above and below
    int32_t colorStrip_BlendAmount;   // file
    uint16_t colorStrip_Color;        // file
    int32_t colorStrip_MinWidth;      // file
    int32_t colorStrip_MinHeight;     // file
    int32_t fontSlot;                 // the font drawn with: kG_Text_Font_Game or kG_Text_Font_Small
};

// The default text element, the template of every text format.
inline constexpr G_Text_Settings kG_Text_DefaultSettings = {
    .text = {},
    .x = 0,
    .y = 0,
    .format = kG_Text_Format_Left,
    .renderLayer = 8,
    .clipToGameArea = false,
    .monospaced = false,
    .drawShadows = false,
    .drawNow = true,
    .blendAmount = 0,
    .scale = 1.0f,
    .spaceBetweenChars = 1,
    .colorise = false,
    .coloriseColor = 0x7FFF,
    .spriteFaceID = kG_GameObject_ID_None,
    .spriteFrame = 0,
    .colorStrip_Do = false,
    .colorStrip_HOffset = 3,
    .colorStrip_VOffset = 3,
    .colorStrip_BlendAmount = 16,
    .colorStrip_Color = 0,
    .colorStrip_MinWidth = 0,
    .colorStrip_MinHeight = 0,
    .fontSlot = 0,
};

// The fonts: the entries of the text-sprite list, in slot order. The game's own font draws
// every screen; the small one draws the preferences dialogs, whose labels must fit the page.
// A slot whose font is not in the list draws with the game's font.
enum : int32_t {
    kG_Text_Font_Game = 0,
    kG_Text_Font_Small = 1,
    kG_Text_NumFonts = 2,
};

// The permanent text formats and the roles of those the front end and HUD use.
constexpr int kG_Text_NumPermFormats = 54;
enum : int {
    kG_Text_PermFormat_Progress = 0,
    kG_Text_PermFormat_ConsolePrompt = 33,
    kG_Text_PermFormat_ConsoleLine = 34,
    kG_Text_PermFormat_MessagePlain = 35,
    kG_Text_PermFormat_MessageError = 36,
    kG_Text_PermFormat_MessageLiveValue = 37,
    kG_Text_PermFormat_FrameCounter = 39,      // at or above the target frame rate
    kG_Text_PermFormat_FrameCounterSlow = 40,  // below it
    kG_Text_PermFormat_Notice = 49,
};

// The font frame of a character: letters, digits and punctuation have their own frames,
// every other code (the space among them) frame 90.
constexpr int kG_Text_Frame_Other = 90;
int G_Text_GetFrameForChar(unsigned char inChar);

void G_Text_Init();
void G_Text_ShutDown();

void G_Text_GetPermTextSetting(int inIndex, G_Text_Settings* outSettings);
// Whether the game's font is loaded.
bool G_Text_AreSpriteResourcesLoaded();
// Whether a slot has a font of its own (else it draws with the game's font).
bool G_Text_HasFont(int32_t inSlot);

// The rectangle a text covers (a zero rectangle for an empty text); draws nothing.
void G_Text_GetRect(const G_Text_Settings* inSettings, U_Rect* outRect);
// Draws shadows, strip and glyphs, in that order, and returns the rectangle when asked.
void G_Text_Draw(const G_Text_Settings* inSettings, U_Rect* outRectOrNull);
// Fades one text in on the screen, one blend step per tick.
void G_Text_FadeIn(const G_Text_Settings* inSettings);

// Lists hold pointers to G_Text_Settings owned by the caller.
void G_Text_DrawList(U_LinkedList* inList, bool inRestoreBackground, bool inCopyToScreen);
void G_Text_List_GetRectForIndex(U_LinkedList* inList, int inIndex, U_Rect* outRect);
// 32-step fades of a whole list on the screen, one pass every inTicksPerStep ticks.
void G_Text_FadeListIn(U_LinkedList* inList, int inTicksPerStep);
void G_Text_FadeListOut(U_LinkedList* inList, int inTicksPerStep);

// Text formats: the tagged text of a 'tefo' tag (already unscrambled) into a settings record,
// from the defaults. A bad blend, spacing or colour is the fatal data report; an unknown
// anchor is logged (naming inFileName) and taken as 'LEFT'.
void G_Text_ParseFormat(const char* inText, const char* inFileName, G_Text_Settings* outSettings);

// Layout, shared by measuring and drawing.
// What the layout needs of the font: the size of a character's glyph at a scale, the
// character whose glyph is the monospaced cell, and the widths the centring anchors use.
// When given, the table of the 256 unscaled sizes serves texts at scale 1.0.
struct G_Text_Font {
    U_Utils_IntDimensions (*glyphSize)(const void* inContext, unsigned char inChar, float inScale);
    const void* context;
    unsigned char monoCell;
    float frontBufferWidth;
    float playAreaWidth;
    const U_Utils_IntDimensions* unscaledSizes = nullptr;
};
// Receives each glyph to draw: its character, the top-left of its cell and its size at the
// text's scale. Spaces are measured but never handed over.
typedef void (*G_Text_GlyphSink)(void* inOutContext, unsigned char inChar, int32_t inLeft, int32_t inTop,
                                 U_Utils_IntDimensions inSize);
// Lays the text out from its anchor; the sink may be NULL to measure only. The rectangle runs
// from the pen start to one past the pen end, as high as the tallest glyph.
void G_Text_Layout(const G_Text_Settings* inSettings, const G_Text_Font* inFont, G_Text_GlyphSink inSink,
                   void* inOutSinkContext, U_Rect* outRect);
// Where a text draws, for those who measure what is on the screen: the rectangle of its colour
// strip (whether or not the strip is switched on), and each glyph as its own font lays it out
// (the shadows go at the permanent shadow offsets from these). Neither draws anything.
void G_Text_GetStripRect(const G_Text_Settings* inSettings, U_Rect* outRect);
void G_Text_GetGlyphs(const G_Text_Settings* inSettings, G_Text_GlyphSink inSink, void* inOutSinkContext);

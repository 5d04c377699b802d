// The text system: the font and its glyph-size and monospace caches, the permanent text
// formats and their loader, the one layout routine behind measuring and drawing, the shadow,
// strip and glyph passes, and the fades of single texts and of lists.
#include "G_Text.h"

#include "G_Res.h"
#include "Kit_Video.h"
#include "U_App.h"
#include "U_Display.h"
#include "U_Error.h"
#include "U_Manager.h"
#include "U_Mem.h"
#include "U_Music.h"
#include "U_Pak.h"
#include "U_Pixel16.h"
#include "U_Sprite.h"
#include "U_Token.h"
#include "U_Utils.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <new>

namespace {
// Character code to font frame.
struct Priv_FrameTable {
    uint8_t frames[256];
    constexpr void Set(unsigned char inFirst, unsigned char inLast, int inFirstFrame)
    {
        // Consecutive codes get consecutive frames: Set('*', '/', 71) maps '*' to 71 and '/' to
        // 76.
        for (int c = inFirst; c <= inLast; ++c)
            frames[c] = static_cast<uint8_t>(inFirstFrame + c - inFirst);
    }
    constexpr Priv_FrameTable() : frames()
    {
        // Every code starts as kG_Text_Frame_Other, so anything not set below draws that frame,
        // including the space and all codes from 128 up.
        for (uint8_t& frame : frames)
            frame = kG_Text_Frame_Other;
        Set('A', 'Z', 0);
        Set('a', 'z', 26);
        Set('1', '9', 52);
        Set('0', '0', 61);
        Set('!', '\'', 62);
        // The three opening brackets share one frame, as do the three closing ones.
        for (unsigned char c : {'(', '[', '{'})
            Set(c, c, 69);
        for (unsigned char c : {')', ']', '}'})
            Set(c, c, 70);
        Set('*', '/', 71);
        Set(':', '@', 77);
        Set('\\', '\\', 84);
        Set('^', '`', 85);
        Set('|', '|', 88);
        Set('~', '~', 89);
    }
};
// The table is built at compile time, so frame lookup needs no init and works before G_Text_Init.
constexpr Priv_FrameTable kPriv_Frames;

// Codes below this are measured once at start; the others take no room at scale 1.0.
constexpr int kPriv_NumCachedChars = 128;
// The digits in the order in which the widest one is looked for: 1..9, then 0.
constexpr char kPriv_Digits[] = "1234567890";
// Positions beyond this distance from the buffers are far off screen; keeping them there
// keeps every later sum within range.
constexpr int64_t kPriv_CoordLimit = int64_t(1) << 24;

// Font sprite IDs per slot, filled by G_Text_Init from the text sprite ID list. A slot left at
// None has no font.
G_GameObject_ID sPriv_SpriteIDs[kG_Text_NumFonts] = {kG_GameObject_ID_None, kG_GameObject_ID_None};
G_Text_Settings sPriv_PermFormats[kG_Text_NumPermFormats];
// Unscaled glyph sizes of each font: codes from 128 up take no room.
U_Utils_IntDimensions sPriv_GlyphSizes[kG_Text_NumFonts][256];
// The monospaced cell of a slot. A zero width or height means it is still to be measured.
struct Priv_MonoCache {
    int32_t width;
    int32_t height;
    unsigned char character;
};
constexpr Priv_MonoCache kPriv_EmptyMonoCache = {0, 0, ' '};
Priv_MonoCache sPriv_MonoCache[kG_Text_NumFonts] = {kPriv_EmptyMonoCache, kPriv_EmptyMonoCache};

// The slot a text draws with: its own when that font exists, else the game's.
int32_t Priv_Slot(const G_Text_Settings& inSettings)
{
    return G_Text_HasFont(inSettings.fontSlot) ? inSettings.fontSlot : kG_Text_Font_Game;
}

int32_t Priv_Coord(int64_t inValue)
{
    // Clamps into plus or minus kPriv_CoordLimit, so a far-off coordinate fits in int32 and sums
    // of a few such values stay in range.
    return static_cast<int32_t>(std::clamp(inValue, -kPriv_CoordLimit, kPriv_CoordLimit));
}


size_t Priv_TextLength(const G_Text_Settings* inSettings)
{
    // The length is bounded by the array size, so a text without a terminator is read only up to
    // the end of its buffer.
    return strnlen(inSettings->text, sizeof(inSettings->text));
}

// The layout's context is the slot's sprite ID.
U_Utils_IntDimensions Priv_FontGlyphSize(const void* inSpriteID, unsigned char inChar, float inScale)
{
    U_Utils_IntDimensions size = {0, 0};
    // The context pointer handed to the font is cast back to the sprite ID it points at, and the
    // glyph's frame is measured at the given scale.
    U_Sprite_GetDimensions(*static_cast<const G_GameObject_ID*>(inSpriteID), G_Text_GetFrameForChar(inChar), &size,
                           inScale);
    return size;
}

G_Text_Font Priv_Font(int32_t inSlot)
{
    // The font copies the slot's mono character now, so the mono cache must be filled before this
    // is built, as Priv_LayOut and G_Text_Draw do.
    return G_Text_Font{Priv_FontGlyphSize,
                       &sPriv_SpriteIDs[inSlot],
                       sPriv_MonoCache[inSlot].character,
                       G_Res_GetPermFloat(kPerm_Float_FrontBufferWidth),
                       G_Res_GetPermFloat(kPerm_Float_PlayAreaWidth),
                       sPriv_GlyphSizes[inSlot]};
}

// The monospaced cell: the widest digit (the first of equals, "1" when none has width).
void Priv_FillMonoCache(int32_t inSlot)
{
    Priv_MonoCache& cache = sPriv_MonoCache[inSlot];
    // A filled cache returns at once. One left at zero width or height is measured again on every
    // call.
    if (cache.width != 0 && cache.height != 0)
        return;
    cache = {0, 0, '1'};
    // Only a strictly wider digit replaces the current one, so ties keep the earlier digit. With
    // widths 4 for '1' and 7 for both '2' and '0', the cell is '2', width 7. The height is that of
    // the tallest digit, whatever its width.
    for (const char* digit = kPriv_Digits; *digit != 0; ++digit) {
        const U_Utils_IntDimensions size = sPriv_GlyphSizes[inSlot][static_cast<unsigned char>(*digit)];
        if (size.width > cache.width) {
            cache.width = size.width;
            cache.character = static_cast<unsigned char>(*digit);
        }
        cache.height = std::max(cache.height, size.height);
    }
}

// The whole front buffer, the clip of texts that are not kept to the game area.
U_Rect Priv_FrontBufferClip()
{
    return U_Rect{0, 0, G_Res_GetPermInt(kPerm_Float_FrontBufferHeight), G_Res_GetPermInt(kPerm_Float_FrontBufferWidth)};
}

U_Rect Priv_Clip(const G_Text_Settings& inSettings)
{
    return inSettings.clipToGameArea ? kU_Sprite_DefaultSettings.clipRect : Priv_FrontBufferClip();
}

// One glyph pass: what every glyph request of a text shares.
struct Priv_GlyphPass {
    U_Sprite_Settings request;
    int32_t offsetX;
    int32_t offsetY;
};

// Sprites are placed by their centre: a glyph with left 10 and width 8 is drawn at x 14, plus the
// pass offset, which is non-zero only for shadows.
void Priv_DrawGlyph(void* inOutPass, unsigned char inChar, int32_t inLeft, int32_t inTop, U_Utils_IntDimensions inSize)
{
    auto* pass = static_cast<Priv_GlyphPass*>(inOutPass);
    pass->request.frame = G_Text_GetFrameForChar(inChar);
    pass->request.x = inLeft + inSize.width / 2 + pass->offsetX;
    pass->request.y = inTop + inSize.height / 2 + pass->offsetY;
    U_Sprite_Draw(&pass->request);
}

Priv_GlyphPass Priv_MakeGlyphPass(const G_Text_Settings& inSettings, bool inShadow)
{
    Priv_GlyphPass pass = {kU_Sprite_DefaultSettings, 0, 0};
    U_Sprite_Settings& request = pass.request;
    request.spriteID = sPriv_SpriteIDs[Priv_Slot(inSettings)];
    request.renderLayer = inSettings.renderLayer;
    request.drawNow = inSettings.drawNow;
    request.clipRect = Priv_Clip(inSettings);
    // A scale of exactly 1.0 leaves the default sprite scale untouched.
    if (inSettings.scale != 1.0f)
        request.scale = inSettings.scale;
    if (inShadow) {
        pass.offsetX = Priv_Coord(G_Res_GetPermInt(kPerm_Float_TextShadowOffsetX));
        pass.offsetY = Priv_Coord(G_Res_GetPermInt(kPerm_Float_TextShadowOffsetY));
        request.flags = kU_Sprite_Flag_Shadow;
        // The shadow takes the larger of the text's blend and the shadow blend, so it is never
        // less transparent than either.
        request.blendAmount = static_cast<uint32_t>(
            std::max(inSettings.blendAmount, G_Res_GetPermInt(kPerm_Float_TextShadowBlend)));
    } else {
        request.blendAmount = static_cast<uint32_t>(inSettings.blendAmount);
        // Colorising wins over translucency. A text with blend 0 and no colorise gets no flag.
        if (inSettings.colorise) {
            request.flags = kU_Sprite_Flag_Colorised;
            request.coloriseColor = inSettings.coloriseColor;
        } else if (inSettings.blendAmount != 0) {
            request.flags = kU_Sprite_Flag_Translucent;
        }
    }
    return pass;
}

bool Priv_IsCentred(G_GameObject_ID inFormat)
{
    return inFormat == kG_Text_Format_Centre || inFormat == kG_Text_Format_CentreBuffer ||
           inFormat == kG_Text_Format_CentreGame;
}

// The strip behind a text: its rectangle grown by the offsets, widened to the least width
// (about the text's centre for the centred anchors) and deepened to the least height.
U_Rect Priv_StripRect(const G_Text_Settings& inSettings)
{
    U_Rect strip;
    const G_Text_Font font = Priv_Font(Priv_Slot(inSettings));
    // The strip starts from the text's own layout rectangle, measured with the slot's font.
    G_Text_Layout(&inSettings, &font, nullptr, nullptr, &strip);
    strip.left = Priv_Coord(int64_t(strip.left) - inSettings.colorStrip_HOffset);
    strip.right = Priv_Coord(int64_t(strip.right) + inSettings.colorStrip_HOffset);
    strip.top = Priv_Coord(int64_t(strip.top) - inSettings.colorStrip_VOffset);
    strip.bottom = Priv_Coord(int64_t(strip.bottom) + inSettings.colorStrip_VOffset);

    // Example: a centred text spanning 100 to 140 with offset 4 spans 96 to 144. With a least
    // width of 80 it is recentred on 120, giving 80 to 160.
    const int64_t minWidth = inSettings.colorStrip_MinWidth;
    if (int64_t(strip.right) - strip.left < minWidth) {
        if (Priv_IsCentred(inSettings.format)) {
            const int64_t centre = (int64_t(strip.left) + strip.right) / 2;
            strip.left = Priv_Coord(centre - minWidth / 2);
            strip.right = Priv_Coord(int64_t(strip.left) + minWidth);
        } else if (inSettings.format == kG_Text_Format_Right) {
            // A right-anchored strip keeps its right edge and grows leftward; a left-anchored one
            // keeps its left edge.
            strip.left = Priv_Coord(int64_t(strip.right) - minWidth);
        } else if (inSettings.format == kG_Text_Format_Left) {
            strip.right = Priv_Coord(int64_t(strip.left) + minWidth);
        } else {
            // With an unknown anchor the strip keeps its grown width, and the case is only logged.
            U_App_Log("DEBUG: unknown Text Format flag '%i' for string '%s'.", static_cast<int>(inSettings.format),
                      inSettings.text);
        }
    }
    // The least height is reached by moving the bottom edge only.
    if (int64_t(strip.bottom) - strip.top < inSettings.colorStrip_MinHeight)
        strip.bottom = Priv_Coord(int64_t(strip.top) + inSettings.colorStrip_MinHeight);
    return strip;
}

void Priv_DrawStrip(const G_Text_Settings& inSettings)
{
    U_Sprite_Settings request = kU_Sprite_DefaultSettings;
    request.spriteID = kU_Sprite_ID_ColorStrip;
    request.blendAmount = static_cast<uint32_t>(inSettings.colorStrip_BlendAmount);
    request.stripColor = inSettings.colorStrip_Color;
    request.stripRect = Priv_StripRect(inSettings);
    request.renderLayer = inSettings.renderLayer;
    // The strip goes where its glyphs go: at once under a text drawn at once, else queued
    // just before them.
    request.drawNow = inSettings.drawNow;
    request.clipRect = Priv_Clip(inSettings);
    U_Sprite_Draw(&request);
}

// A sprite face of a list: the frame's rectangle at its scale, centred on (x, y).
void Priv_GetFaceRect(const G_Text_Settings& inSettings, U_Rect* outRect)
{
    U_Utils_IntDimensions size = {0, 0};
    // The face rectangle is centred on (x, y). At x 50 with width 21, left is 40 (half the width
    // rounds down) and right is 61.
    U_Sprite_GetDimensions(inSettings.spriteFaceID, inSettings.spriteFrame, &size, inSettings.scale);
    outRect->left = Priv_Coord(int64_t(inSettings.x) - size.width / 2);
    outRect->top = Priv_Coord(int64_t(inSettings.y) - size.height / 2);
    outRect->right = Priv_Coord(int64_t(outRect->left) + size.width);
    outRect->bottom = Priv_Coord(int64_t(outRect->top) + size.height);
}

void Priv_GetElementRect(const G_Text_Settings& inSettings, U_Rect* outRect)
{
    // Elements without a face are texts and are measured as G_Text_GetRect does.
    if (inSettings.spriteFaceID == kG_GameObject_ID_None)
        G_Text_GetRect(&inSettings, outRect);
    else
        Priv_GetFaceRect(inSettings, outRect);
}

void Priv_DrawFace(const G_Text_Settings& inSettings)
{
    U_Sprite_Settings request = kU_Sprite_DefaultSettings;
    request.spriteID = inSettings.spriteFaceID;
    request.frame = inSettings.spriteFrame;
    request.x = inSettings.x;
    request.y = inSettings.y;
    // Faces always use the translucent flag with the element's blend.
    request.flags = kU_Sprite_Flag_Translucent;
    request.blendAmount = static_cast<uint32_t>(inSettings.blendAmount);
    request.scale = inSettings.scale;
    request.renderLayer = inSettings.renderLayer;
    request.drawNow = inSettings.drawNow;
    request.clipRect = Priv_Clip(inSettings);
    U_Sprite_Draw(&request);
}

void Priv_RestoreBackground(const U_Rect& inRect)
{
    // Copies the background buffer over the rectangle in the front buffer, erasing what was drawn
    // there before the redraw.
    U_PixelBuffer* front = gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front);
    gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Background)->CopyTo(front, &inRect, &inRect, false);
}

void Priv_CopyToScreen(const U_Rect& inRect)
{
    U_Rect windowRect = inRect;
    // The same rectangle is converted to window coordinates, then that part of the front buffer is
    // copied to the window.
    gDisplay.ConvertFrontBufferRectToWindow(&windowRect);
    gDisplay.CopyBufferToWindow(gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front), &inRect, &windowRect);
}

// One element of a list: a text, or a sprite face whose background is always restored.
void Priv_DrawElement(const G_Text_Settings& inElement, bool inRestoreBackground, bool inCopyToScreen)
{
    U_Rect rect;
    // The rectangle is the layout or face area, so the restore and the copy to screen cover
    // neither shadow offsets nor a strip, which can reach beyond it.
    Priv_GetElementRect(inElement, &rect);
    if (inElement.spriteFaceID == kG_GameObject_ID_None) {
        if (inRestoreBackground)
            Priv_RestoreBackground(rect);
        G_Text_Draw(&inElement, nullptr);
    } else {
        Priv_RestoreBackground(rect);
        Priv_DrawFace(inElement);
    }
    if (inCopyToScreen)
        Priv_CopyToScreen(rect);
}

constexpr int kPriv_FadeSteps = 32;

// Blocks until done. Each pass redraws every element at the pass's step, restoring its background
// and copying it to the screen, then keeps music going and presents the page.
void Priv_FadeList(U_LinkedList* inList, int inTicksPerStep, bool inFadeIn)
{
    if (inList == nullptr)
        return;
    // A negative tick count is treated as 0, so no wait is added between passes.
    const int64_t ticksPerStep = std::max(inTicksPerStep, 0);
    int64_t passStart = U_App_GetTickCount();
    for (int pass = 0; pass < kPriv_FadeSteps; ++pass) {
        if (pass > 0) {
            U_App_WaitUntilTick(passStart + ticksPerStep);
            passStart = U_App_GetTickCount();
        }
        // Fading in, steps run from 31 down to 0; fading out, from 1 up to 32. Each element draws
        // at the larger of the step and its own blend, so an element already more transparent than
        // the step stays as it is.
        const int32_t step = inFadeIn ? kPriv_FadeSteps - 1 - pass : pass + 1;
        U_LinkRef ref;
        const int32_t count = inList->GetNumLinks();
        for (int32_t i = 0; i < count; ++i) {
            // Null links are skipped but still take a place in the count.
            const auto* element = static_cast<const G_Text_Settings*>(inList->GetNextLinkObject(ref));
            if (element == nullptr)
                continue;
            G_Text_Settings copy = *element;
            copy.blendAmount = std::max(step, element->blendAmount);
            Priv_DrawElement(copy, true, true);
        }
        U_Music_Process();
        Kit_Video_UpdateAndPageFlip();
    }
}

// The value of "#Format_ID": a digit 0 to 4 or one of the five anchor names.
bool Priv_ParseAnchor(const char* inValue, G_GameObject_ID& outFormat)
{
    static constexpr G_GameObject_ID kAnchors[] = {kG_Text_Format_Left, kG_Text_Format_Centre, kG_Text_Format_Right,
                                                   kG_Text_Format_CentreBuffer, kG_Text_Format_CentreGame};
    // A single digit 0 to 4 picks an anchor by position: "2" gives kG_Text_Format_Right. Any other
    // value needs at least four characters, whose leading bytes are compared as an ID against the
    // five anchors.
    if (inValue[0] >= '0' && inValue[0] <= '4' && inValue[1] == 0) {
        outFormat = kAnchors[inValue[0] - '0'];
        return true;
    }
    if (strnlen(inValue, 4) < 4)
        return false;
    G_GameObject_ID id;
    std::memcpy(&id, inValue, sizeof(id));
    for (G_GameObject_ID anchor : kAnchors)
        if (id == anchor) {
            outFormat = anchor;
            return true;
        }
    return false;
}

// "%u": an unsigned decimal number. Negative and overlong values read as the largest value,
// so that no wrapped number passes a range check.
bool Priv_ScanUnsigned(const char* inText, uint32_t& outValue)
{
    const char* p = inText;
    // Leading white space and one sign are allowed. At least one digit must follow, or nothing is
    // written.
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return false;
    uint64_t value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
        value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(*p - '0'), uint64_t(UINT32_MAX) + 1);
    // Examples: "-5" and "4294967296" both give UINT32_MAX, while "-0" gives 0.
    outValue = (negative && value != 0) || value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value);
    return true;
}

void Priv_LoadFormat(G_GameObject_ID inID, G_Text_Settings* outSettings)
{
    // The tag data is read for its size and a terminated copy is taken. The copy is passed through
    // U_Utils_String_Encrypt over that size, the tag data is released, and the copy is parsed and
    // then freed.
    void* data = U_Pak_GetAndCheckPtrToTagData(kU_Pak_TagType_TextFormat, inID);
    const int32_t size = U_Mem_Ptr_GetSize(data);
    char* text = static_cast<char*>(U_Pak_GetTerminatedString(data));
    U_Utils_String_Encrypt(text, static_cast<size_t>(size));
    U_Mem_Ptr_Dispose(data);

    // The tag's file name, cut to 31 characters and stripped from its first dot on, names the tag
    // in parse errors. Without a file name it stays empty.
    char stem[32] = {};
    if (const char* fileName = U_Pak_Tag_GetFileName(kU_Pak_TagType_TextFormat, inID))
        U_Utils_String_Safe_strncpy(stem, fileName, sizeof(stem) - 1);
    if (char* dot = std::strchr(stem, '.'))
        *dot = 0;
    G_Text_ParseFormat(text, stem, outSettings);
    U_Mem_Ptr_Dispose(text);
}

void Priv_LoadPermFormats()
{
    U_App_Log("    Loading Permanent Text Formats");
    // Permanent format i is the i-th entry of the game text format ID list.
    for (int i = 0; i < kG_Text_NumPermFormats; ++i)
        Priv_LoadFormat(U_Pak_GetObjectID(kG_Res_TagID_IDList_GameTextFormats, static_cast<unsigned>(i)),
                        &sPriv_PermFormats[i]);
    U_App_Log("    Permanent Text Formats Loaded:  %i", kG_Text_NumPermFormats);
}
}  // namespace

int G_Text_GetFrameForChar(unsigned char inChar) { return kPriv_Frames.frames[inChar]; }

void G_Text_Init()
{
    U_Manager_Register("Text", true);
    // Mono caches are cleared, so each slot's cell is measured afresh from the glyph sizes taken
    // below.
    for (Priv_MonoCache& cache : sPriv_MonoCache)
        cache = kPriv_EmptyMonoCache;
    U_App_Log("Loading Text Sprites");
    for (size_t i = 0; i < std::size(sPriv_SpriteIDs); ++i) {
        sPriv_SpriteIDs[i] = U_Pak_GetObjectID(kG_Res_TagID_IDList_TextSprites, static_cast<unsigned>(i));
        // A slot whose ID is None is skipped; a failed load of any other slot is reported through
        // U_Assert_FileFailure.
        if (sPriv_SpriteIDs[i] != kG_GameObject_ID_None &&
            !G_Res_Load(kG_Res_Type_Sprite, sPriv_SpriteIDs[i], kG_Res_Useage_Permanent))
            U_Assert_FileFailure("G_Res_Load(kG_Res_Type_Sprite, sPriv_SpriteIDs[i], kG_Res_Useage_Permanent)",
                                 "G_Text", __LINE__);
    }
    Priv_LoadPermFormats();
    for (int slot = 0; slot < kG_Text_NumFonts; ++slot) {
        // Each slot's table is zeroed first, so only the measured codes below kPriv_NumCachedChars
        // hold sizes.
        for (U_Utils_IntDimensions& size : sPriv_GlyphSizes[slot])
            size = {0, 0};
        for (int c = 0; c < kPriv_NumCachedChars; ++c)
            U_Sprite_GetDimensions(sPriv_SpriteIDs[slot], G_Text_GetFrameForChar(static_cast<unsigned char>(c)),
                                   &sPriv_GlyphSizes[slot][c], 1.0f);
    }
}

void G_Text_ShutDown() { U_Manager_Deregister("Text", true); }

void G_Text_GetPermTextSetting(int inIndex, G_Text_Settings* outSettings)
{
    *outSettings = inIndex >= 0 && inIndex < kG_Text_NumPermFormats ? sPriv_PermFormats[inIndex]
                                                                     : kG_Text_DefaultSettings;
}

bool G_Text_AreSpriteResourcesLoaded() { return U_Sprite_IsLoaded(sPriv_SpriteIDs[kG_Text_Font_Game]); }

bool G_Text_HasFont(int32_t inSlot)
{
    // The game slot always counts as present; any other slot counts only when it is in range and
    // has a sprite ID.
    return inSlot == kG_Text_Font_Game ||
           (inSlot > 0 && inSlot < kG_Text_NumFonts && sPriv_SpriteIDs[inSlot] != kG_GameObject_ID_None);
}

void G_Text_Layout(const G_Text_Settings* inSettings, const G_Text_Font* inFont, G_Text_GlyphSink inSink,
                   void* inOutSinkContext, U_Rect* outRect)
{
    *outRect = U_Rect{0, 0, 0, 0};
    const size_t length = Priv_TextLength(inSettings);
    if (length == 0)
        return;
    const auto* text = reinterpret_cast<const unsigned char*>(inSettings->text);
    const float scale = inSettings->scale;
    const int64_t spacing = inSettings->spaceBetweenChars;
    const int32_t top = Priv_Coord(inSettings->y);
    // The unscaled table serves only a scale of exactly 1.0. Any other scale measures each glyph
    // through the font's callback every time it is used.
    const U_Utils_IntDimensions* table = scale == 1.0f ? inFont->unscaledSizes : nullptr;
    auto glyphSize = [&](unsigned char inChar) {
        return table != nullptr ? table[inChar] : inFont->glyphSize(inFont->context, inChar, scale);
    };

    int64_t pen = Priv_Coord(inSettings->x);
    // Every anchor but Left needs the full width first: each character adds the spacing plus its
    // width, or the mono cell's width when monospaced. With x 200, three glyphs 10 wide and
    // spacing 2, the width is 36, so Right starts the pen at 164 and Centre at 182. The buffer and
    // game anchors centre 36 in their own widths and ignore x.
    if (inSettings->format != kG_Text_Format_Left) {
        int64_t sum = 0;
        for (size_t i = 0; i < length; ++i)
            sum += spacing + glyphSize(inSettings->monospaced ? inFont->monoCell : text[i]).width;
        const double width = static_cast<double>(sum);
        if (inSettings->format == kG_Text_Format_Centre)
            pen = U_Utils_TruncateToInt(static_cast<double>(pen) - width / 2.0);
        else if (inSettings->format == kG_Text_Format_Right)
            pen = U_Utils_TruncateToInt(static_cast<double>(pen) - width);
        else if (inSettings->format == kG_Text_Format_CentreBuffer)
            pen = U_Utils_TruncateToInt((static_cast<double>(inFont->frontBufferWidth) - width) / 2.0);
        else if (inSettings->format == kG_Text_Format_CentreGame)
            pen = U_Utils_TruncateToInt((static_cast<double>(inFont->playAreaWidth) - width) / 2.0);
        else
            U_App_Log("DEBUG: unknown Text Format flag '%i' for string \"%s\".", static_cast<int>(inSettings->format),
                      inSettings->text);
        // The start is clamped like every position leaving the layout. An unknown anchor is only
        // logged and keeps the pen at x.
        pen = Priv_Coord(pen);
    }
    outRect->left = static_cast<int32_t>(pen);
    outRect->top = top;

    // The pen needs no limit on the way: 255 steps of two int32 amounts stay far inside
    // int64. Positions are limited where they leave the layout.
    const int32_t cellWidth = inSettings->monospaced ? glyphSize(inFont->monoCell).width : 0;
    int32_t tallest = 0;
    // Each glyph starts one spacing after the pen, and the pen then moves by the mono cell or the
    // glyph's own width. Spaces move the pen but reach no sink. A monospaced glyph still reports
    // its own size. Example, Left at x 0 with "ab" 5 and 6 wide and spacing 1: a sits at 1, b at
    // 7, and the pen ends at 13.
    for (size_t i = 0; i < length; ++i) {
        const int64_t glyphLeft = pen + spacing;
        const U_Utils_IntDimensions size = glyphSize(text[i]);
        pen = glyphLeft + (inSettings->monospaced ? cellWidth : size.width);
        if (inSink != nullptr && text[i] != ' ')
            inSink(inOutSinkContext, text[i], Priv_Coord(glyphLeft), top, size);
        tallest = std::max(tallest, size.height);
    }
    // The right edge lies one past the final pen (14 in the example), and the bottom lies the
    // tallest glyph's height below y.
    outRect->right = Priv_Coord(pen + 1);
    outRect->bottom = Priv_Coord(int64_t(top) + tallest);
}

namespace {
// Lays a text out with its own font, handing its glyphs to the sink when there is one.
void Priv_LayOut(const G_Text_Settings* inSettings, G_Text_GlyphSink inSink, void* inOutSinkContext, U_Rect* outRect)
{
    *outRect = U_Rect{0, 0, 0, 0};
    // An empty text leaves the zeroed rectangle without touching the font.
    if (Priv_TextLength(inSettings) == 0)
        return;
    const int32_t slot = Priv_Slot(*inSettings);
    Priv_FillMonoCache(slot);
    const G_Text_Font font = Priv_Font(slot);
    G_Text_Layout(inSettings, &font, inSink, inOutSinkContext, outRect);
}
}  // namespace

void G_Text_GetRect(const G_Text_Settings* inSettings, U_Rect* outRect)
{
    Priv_LayOut(inSettings, nullptr, nullptr, outRect);
}

void G_Text_GetStripRect(const G_Text_Settings* inSettings, U_Rect* outRect)
{
    *outRect = U_Rect{0, 0, 0, 0};
    if (Priv_TextLength(inSettings) == 0)
        return;
    // Priv_StripRect builds the font itself, so the mono cache is filled here first.
    Priv_FillMonoCache(Priv_Slot(*inSettings));
    *outRect = Priv_StripRect(*inSettings);
}

void G_Text_GetGlyphs(const G_Text_Settings* inSettings, G_Text_GlyphSink inSink, void* inOutSinkContext)
{
    U_Rect rect;
    Priv_LayOut(inSettings, inSink, inOutSinkContext, &rect);
}

void G_Text_Draw(const G_Text_Settings* inSettings, U_Rect* outRectOrNull)
{
    // The output rectangle is zeroed first, so an empty text reports an empty rectangle.
    U_Rect rect = {0, 0, 0, 0};
    if (outRectOrNull != nullptr)
        *outRectOrNull = rect;
    if (Priv_TextLength(inSettings) == 0)
        return;
    const int32_t slot = Priv_Slot(*inSettings);
    Priv_FillMonoCache(slot);
    const G_Text_Font font = Priv_Font(slot);
    G_Text_Settings copy = *inSettings;

    // Requests go out in the order shadows, strip, glyphs. Shadow offsets are added only in
    // Priv_DrawGlyph, so the rectangle reported is the glyph pass's layout.
    if (copy.drawShadows) {
        Priv_GlyphPass shadows = Priv_MakeGlyphPass(copy, true);
        G_Text_Layout(&copy, &font, Priv_DrawGlyph, &shadows, &rect);
        copy.drawShadows = false;
    }
    if (copy.colorStrip_Do)
        Priv_DrawStrip(copy);
    Priv_GlyphPass glyphs = Priv_MakeGlyphPass(copy, false);
    G_Text_Layout(&copy, &font, Priv_DrawGlyph, &glyphs, &rect);
    if (outRectOrNull != nullptr)
        *outRectOrNull = rect;
}

// Blocks while it runs. Each pass restores the background over the text's rectangle, draws one
// blend step more opaque, copies the area to the window and presents it. From blend 3 it draws at
// 2, 1 and 0; from 0 it draws once and returns. The rectangle is measured once, from the starting
// settings.
void G_Text_FadeIn(const G_Text_Settings* inSettings)
{
    U_Rect rect;
    G_Text_GetRect(inSettings, &rect);
    G_Text_Settings copy = *inSettings;
    int64_t passTick = U_App_GetTickCount();
    for (;;) {
        Priv_RestoreBackground(rect);
        if (copy.blendAmount > 0)
            --copy.blendAmount;
        G_Text_Draw(&copy, nullptr);
        Priv_CopyToScreen(rect);
        // Writes to the page show only when it is presented.
        Kit_Video_UpdateAndPageFlip();
        if (copy.blendAmount <= 0)
            return;
        // One tick passes between frames, counted from the end of the previous wait.
        U_App_WaitUntilTick(passTick + 1);
        passTick = U_App_GetTickCount();
    }
}

void G_Text_DrawList(U_LinkedList* inList, bool inRestoreBackground, bool inCopyToScreen)
{
    if (inList == nullptr)
        return;
    U_LinkRef ref;
    const int32_t count = inList->GetNumLinks();
    // Elements are drawn in list order; null links are skipped.
    for (int32_t i = 0; i < count; ++i)
        if (const auto* element = static_cast<const G_Text_Settings*>(inList->GetNextLinkObject(ref)))
            Priv_DrawElement(*element, inRestoreBackground, inCopyToScreen);
}

void G_Text_List_GetRectForIndex(U_LinkedList* inList, int inIndex, U_Rect* outRect)
{
    *outRect = U_Rect{0, 0, 0, 0};
    // An absent list or index gives a zero rectangle.
    const auto* element =
        inList != nullptr ? static_cast<const G_Text_Settings*>(inList->GetNthLinkObject(inIndex)) : nullptr;
    if (element != nullptr)
        Priv_GetElementRect(*element, outRect);
}

void G_Text_FadeListIn(U_LinkedList* inList, int inTicksPerStep) { Priv_FadeList(inList, inTicksPerStep, true); }

void G_Text_FadeListOut(U_LinkedList* inList, int inTicksPerStep) { Priv_FadeList(inList, inTicksPerStep, false); }

void G_Text_ParseFormat(const char* inText, const char* inFileName, G_Text_Settings* outSettings)
{
    // An empty or null text is a data failure, and a failed allocation of the working copy is a
    // memory failure.
    const size_t length = inText != nullptr ? std::strlen(inText) : 0;
    if (length == 0)
        U_Assert_DataFailure("stringLength > 0", "G_Text", __LINE__);
    std::unique_ptr<char[]> copy(new (std::nothrow) char[length + 1]);
    if (copy == nullptr)
        U_Assert_MemFailure("strCopy", "G_Text", __LINE__);
    // Each key is looked for from the start of a fresh copy, so keys may stand in any order.
    auto value = [&](const char* inKey) {
        std::memcpy(copy.get(), inText, length + 1);
        return static_cast<const char*>(U_Token_Get(copy.get(), inKey, "<", ">"));
    };
    // A key that is absent or does not scan leaves the current value in place.
    auto readInt = [&](const char* inKey, int32_t& outValue) {
        if (const char* token = value(inKey)) {
            int scanned = outValue;
            if (U_Token_ScanInt(token, scanned))
                outValue = scanned;
        }
    };
    // Blend values go through Priv_ScanUnsigned, so a negative value reads as UINT32_MAX and trips
    // the range check instead of wrapping into range.
    auto readBlend = [&](const char* inKey, int32_t& outValue, const char* inCheck) {
        if (const char* token = value(inKey)) {
            uint32_t scanned = static_cast<uint32_t>(outValue);
            Priv_ScanUnsigned(token, scanned);
            if (scanned > kU_Pixel16_Invisible)
                U_Assert_DataFailure(inCheck, "G_Text", __LINE__);
            outValue = static_cast<int32_t>(scanned);
        }
    };
    auto readBool = [&](const char* inKey, bool& outValue) {
        if (const char* token = value(inKey))
            outValue = std::strcmp(token, "TRUE") == 0;
    };
    auto readColor = [&](const char* inKey, uint16_t& outValue, const char* inCheck) {
        if (const char* token = value(inKey))
            if (!U_Pixel16_HTMLStringToPixel16(token, &outValue))
                U_Assert_DataFailure(inCheck, "G_Text", __LINE__);
    };

    // Parsing fills a local copy from the defaults and writes the result out only at the end.
    G_Text_Settings settings = kG_Text_DefaultSettings;
    readInt("#Loc_X_INT", settings.x);
    readInt("#Loc_Y_INT", settings.y);
    if (const char* token = value("#Format_ID")) {
        if (!Priv_ParseAnchor(token, settings.format)) {
            // Only the first four characters of an unknown value are logged, and the anchor falls
            // back to Left.
            char shown[5] = {};
            U_Utils_String_Safe_strncpy(shown, token, 4);
            U_App_Log("\nFILE DATA ERROR: Unknown Text Format Flag (%s) in Tag \"%s\"", shown,
                      inFileName != nullptr ? inFileName : "");
            settings.format = kG_Text_Format_Left;
        }
    }
    readBool("#Monospaced_BOOL", settings.monospaced);
    readBool("#DrawShadows_BOOL", settings.drawShadows);
    readBlend("#BlendAmount_0To32_INT", settings.blendAmount,
              "tempSettings.blendAmount >= kU_Pixel16_Visible and tempSettings.blendAmount <= kU_Pixel16_Invisible");
    readInt("#SpaceBetweenChars_INT", settings.spaceBetweenChars);
    // A negative spacing after reading is a data failure.
    if (settings.spaceBetweenChars < 0)
        U_Assert_DataFailure("tempSettings.spaceBetweenChars >= 0", "G_Text", __LINE__);
    readBool("#Colorise_Do_BOOL", settings.colorise);
    readColor("#ColoriseColor_RGB", settings.coloriseColor,
              "U_Pixel16_HTMLStringToPixel16(token, &tempSettings.coloriseColor)");
    readBool("#ColorStrip_Do_BOOL", settings.colorStrip_Do);
    readInt("#ColorStrip_HOffset_INT", settings.colorStrip_HOffset);
    readInt("#ColorStrip_VOffset_INT", settings.colorStrip_VOffset);
    readBlend("#ColorStrip_BlendAmount_0To32_INT", settings.colorStrip_BlendAmount,
              "tempSettings.colorStrip_BlendAmount >= kU_Pixel16_Visible and "
              "tempSettings.colorStrip_BlendAmount <= kU_Pixel16_Invisible");
    readColor("#ColorStrip_Color_RGB", settings.colorStrip_Color,
              "U_Pixel16_HTMLStringToPixel16(token, &tempSettings.colorStrip_Color)");
    readInt("#ColorStrip_MinWidth_INT", settings.colorStrip_MinWidth);
    readInt("#ColorStrip_MinHeight_INT", settings.colorStrip_MinHeight);
    *outSettings = settings;
}

// Content area: the sprite fonts (91 glyph frames each, the full line height, frame 90 the
// invisible space): the game's font and the small one of the preferences dialogs; and the 54
// permanent text formats, each shaped for the screen that uses it.
#include "T_Areas.h"

#include "F_TagTypes.h"
#include "T_Glyphs.h"
#include "T_Layout.h"
#include "T_Sprites.h"
#include "T_TagText.h"
#include "T_Theme.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

// Pack that receives both sprite groups, the sprite list and every text format below.
const char* kPriv_Pack = "Font";
// Must equal the characters of Priv_FrameCharacters plus the blank space frame: 26 + 26 + 10 + 28
// punctuation marks make 90, and the space makes 91.
constexpr int kPriv_NumGlyphFrames = 91;

// The character each frame shows, in frame order; frame 90 shows nothing.
std::string Priv_FrameCharacters()
{
    // The order here fixes the frame index of each character, so inserting one shifts every later
    // frame and changes the count checked in Priv_FontFrames.
    std::string characters;
    for (char c = 'A'; c <= 'Z'; ++c)
        characters += c;
    for (char c = 'a'; c <= 'z'; ++c)
        characters += c;
    characters += "1234567890";
    characters += "!\"#$%&'()*+,-./:;<=>?@\\^_`|~";
    return characters;
}

// One glyph frame: the advance less the pixel that text formats add between characters, the
// ink never cut; the full line height with the baseline at the ascender; light from above.
T_Image Priv_GlyphFrame(const T_Glyphs& inGlyphs, char inCharacter)
{
    // The cast keeps characters above 127 from turning negative before they reach the renderer.
    const T_Glyphs::Glyph glyph = inGlyphs.Render(static_cast<unsigned char>(inCharacter));
    // shift is how far ink that starts left of the pen origin moves right to land at column 0;
    // with left = -2 the ink moves two pixels right.
    const int shift = std::max(0, -glyph.left);
    // The width is the largest of one pixel, the advance less one, and the right edge of the
    // shifted ink; for advance 9, left -2 and width 10 the ink edge 10 beats 8, so no column is
    // lost.
    const int width = std::max({1, glyph.advance - 1, shift + glyph.left + glyph.width});
    // Every frame has this one height whatever the glyph's extent, so all frames of a font share a
    // baseline.
    const int height = inGlyphs.Ascender() + inGlyphs.Descender();
    T_Image frame(width, height);
    // The gradient spans the whole frame rather than the glyph, so a short letter takes the same
    // shade at a given row as a tall one.
    const T_Paint paint = T_Paint_Vertical(0.0f, static_cast<float>(height),
                                           {{0.0f, kT_Theme_White},
                                            {0.55f, T_RGB(236, 240, 250)},
                                            {1.0f, T_RGB(176, 190, 218)}});
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x) {
            // Rows are placed by the glyph's top measured up from the baseline, which lies
            // Ascender rows down the frame.
            const int fx = x + glyph.left + shift, fy = inGlyphs.Ascender() - glyph.top + y;
            // Pixels still outside the frame, such as ink below the descender, are dropped instead
            // of written out of bounds.
            if (fx < 0 || fy < 0 || fx >= width || fy >= height)
                continue;
            // Coverage is stored row by row, glyph.width values to a row.
            const float coverage = glyph.coverage[static_cast<size_t>(y) * glyph.width + x];
            // Pixels without coverage are left as the frame was created.
            if (coverage <= 0.0f)
                continue;
            T_Color color = paint(fx + 0.5f, fy + 0.5f);
            // The paint gives the colour and the coverage becomes its alpha, so antialiased edges
            // fade out.
            color.a = coverage;
            frame.Ref(fx, fy) = color;
        }
    return frame;
}

// Renders the frames in frame order from one glyph set, then appends the space.
std::vector<T_Image> Priv_FontFrames(const T_Glyphs& glyphs)
{
    std::vector<T_Image> frames;
    for (char c : Priv_FrameCharacters())
        frames.push_back(Priv_GlyphFrame(glyphs, c));
    // The space frame carries no ink: only the space's advance less one, at least one pixel wide,
    // at the common height.
    const int spaceWidth = std::max(1, glyphs.Render(' ').advance - 1);
    frames.emplace_back(spaceWidth, glyphs.Ascender() + glyphs.Descender());
    // Catches an edit to the character list that would move the space away from frame 90.
    if (frames.size() != kPriv_NumGlyphFrames)
        throw std::runtime_error("the font needs 91 frames");
    return frames;
}

// A text format: every one of the sixteen keys is written.
struct Priv_Format {
    // Serves as the tag's name, its list entry and the text of the range error; it has no default,
    // so every format must set it.
    const char* name;
    int x = 0;
    int y = 0;
    // Written as the Format_ID value; the formats below use LEFT, RIGH, CENT, CEBU and CEGA.
    const char* anchor = "LEFT";
    bool monospaced = false;
    bool shadows = false;
    // Priv_FormatText requires this and stripBlend to lie in 0 to 32.
    int blend = 0;
    // Must not be negative; Priv_FormatText throws otherwise.
    int spacing = 1;
    bool colorise = false;
    T_Color color = kT_Theme_White;
    // Switches on the band behind the text; the strip fields below give its offsets, blend, colour
    // and minimum size.
    bool strip = false;
    int stripH = 3;
    int stripV = 3;
    int stripBlend = 16;
    T_Color stripColor = kT_Theme_Black;
    int stripMinWidth = 0;
    int stripMinHeight = 0;
};

// Turns a float colour into the tag text's RGB form.
std::string Priv_Hex(const T_Color& inColor)
{
    // Each channel is clamped to 0..1, scaled and rounded: 0.5 gives 127.5, which rounds to 128,
    // and 1.2 clamps to 255.
    auto channel = [](float value) { return static_cast<int>(std::lround(std::min(1.0f, std::max(0.0f, value)) * 255)); };
    return T_TagText_Color(channel(inColor.r), channel(inColor.g), channel(inColor.b));
}

std::string Priv_FormatText(const Priv_Format& inFormat)
{
    // An out-of-range value stops the build with the format's name instead of being written.
    if (inFormat.blend < 0 || inFormat.blend > 32 || inFormat.stripBlend < 0 || inFormat.stripBlend > 32 ||
        inFormat.spacing < 0)
        throw std::runtime_error(std::string("text format out of range: ") + inFormat.name);
    // Key order here is the order of the entries in the tag text.
    return T_TagText_Entries({
        {"Loc_X_INT", std::to_string(inFormat.x)},
        {"Loc_Y_INT", std::to_string(inFormat.y)},
        {"Format_ID", inFormat.anchor},
        {"Monospaced_BOOL", T_TagText_Bool(inFormat.monospaced)},
        {"DrawShadows_BOOL", T_TagText_Bool(inFormat.shadows)},
        {"BlendAmount_0To32_INT", std::to_string(inFormat.blend)},
        {"SpaceBetweenChars_INT", std::to_string(inFormat.spacing)},
        {"Colorise_Do_BOOL", T_TagText_Bool(inFormat.colorise)},
        {"ColoriseColor_RGB", Priv_Hex(inFormat.color)},
        {"ColorStrip_Do_BOOL", T_TagText_Bool(inFormat.strip)},
        {"ColorStrip_HOffset_INT", std::to_string(inFormat.stripH)},
        {"ColorStrip_VOffset_INT", std::to_string(inFormat.stripV)},
        {"ColorStrip_BlendAmount_0To32_INT", std::to_string(inFormat.stripBlend)},
        {"ColorStrip_Color_RGB", Priv_Hex(inFormat.stripColor)},
        {"ColorStrip_MinWidth_INT", std::to_string(inFormat.stripMinWidth)},
        {"ColorStrip_MinHeight_INT", std::to_string(inFormat.stripMinHeight)},
    });
}

// Coloured text with a drop shadow.
Priv_Format Priv_Lit(const char* inName, int x, int y, const char* inAnchor, const T_Color& inColor)
{
    // Starts from the struct defaults, so blend 0, spacing 1 and no strip unless a caller changes
    // them.
    Priv_Format format;
    format.name = inName;
    format.x = x;
    format.y = y;
    format.anchor = inAnchor;
    format.shadows = true;
    format.colorise = true;
    format.color = inColor;
    return format;
}

// The same on a dark band that makes it readable over the moving terrain.
Priv_Format Priv_Banded(Priv_Format inFormat, int inStripBlend, int inH, int inV)
{
    // Takes the format by value and returns the changed copy, so the original stays usable for
    // other variants.
    inFormat.strip = true;
    inFormat.stripBlend = inStripBlend;
    // Every banded format gets the night colour; a caller wanting another must set it after this
    // call.
    inFormat.stripColor = kT_Theme_Night;
    inFormat.stripH = inH;
    inFormat.stripV = inV;
    return inFormat;
}

Priv_Format Priv_Dimmed(Priv_Format inFormat, int inBlend)
{
    // Not range-checked here; Priv_FormatText rejects anything outside 0 to 32.
    inFormat.blend = inBlend;
    return inFormat;
}

std::vector<Priv_Format> Priv_Formats()
{
    // Shared colours; the two literal ones are used only in this list.
    const T_Color ivory = kT_Theme_Ivory, amber = kT_Theme_Amber, steel = kT_Theme_SteelLight;
    const T_Color cyan = kT_Theme_Cyan, alert = T_RGB(255, 104, 88), grey = T_RGB(128, 140, 164);
    const int playCentre = kT_Layout_PlayWidth / 2;
    // The score bar's horizontal centre, used with CENT anchoring so both players' texts centre
    // over the bar.
    const int barX = kT_Layout_ScoreBarLeft + kT_Layout_ScoreBarWidth / 2;
    const int block = kT_Layout_BarBlockHeight;
    // Player 1 offsets inside its bar elements; the player 2 entries add one block height to
    // these.
    const int scoreY = kT_Layout_BarElements[0].top + 4, livesY = kT_Layout_BarElements[2].top + 5;

    Priv_Format menuButton;
    menuButton.name = "Menu Button";
    menuButton.x = kT_Layout_ScreenWidth / 2;
    menuButton.anchor = "CENT";
    // Copied so the logo shares the centred x and CENT anchor and differs only in name and y.
    Priv_Format menuLogo = menuButton;
    menuLogo.name = "Menu Logo";
    menuLogo.y = kT_Layout_MenuLogoY;
    Priv_Format spare;
    spare.name = "Spare";
    spare.shadows = true;

    Priv_Format monoScore = Priv_Lit("Player 1 Score", barX, scoreY, "CENT", amber);
    monoScore.monospaced = true;
    Priv_Format lives = Priv_Lit("Player 1 Lives", barX, livesY, "CENT", ivory);
    lives.monospaced = true;

    Priv_Format selectNumber = Priv_Lit("Sector Number", 0, kT_Layout_SelectNumberY, "CEBU", amber);
    selectNumber.monospaced = true;
    Priv_Format selectName = Priv_Banded(Priv_Lit("Sector Name", 0, kT_Layout_SelectNameY, "CEBU", ivory), 12, 10, 3);
    selectName.stripMinWidth = 300;

    Priv_Format consolePrompt = Priv_Lit("Console Prompt", 6, 6, "LEFT", kT_Theme_Green);
    // Shadows are cleared before banding because Priv_Banded leaves that flag alone.
    consolePrompt.shadows = false;
    consolePrompt = Priv_Banded(consolePrompt, 6, 4, 3);
    // Set after Priv_Banded, which would otherwise leave the night colour.
    consolePrompt.stripColor = kT_Theme_Black;
    // With the text at x = 6, this leaves the band twelve pixels narrower than the play area.
    consolePrompt.stripMinWidth = kT_Layout_PlayWidth - 12;
    Priv_Format consoleLine = Priv_Lit("Console Line", 22, 6, "LEFT", ivory);
    consoleLine.shadows = false;

    // A notice comes when danger is near: its band is light and no taller than its line, so
    // that the shots flying under it stay in sight.
    Priv_Format notice = Priv_Banded(Priv_Lit("Notice", 0, 196, "CEGA", amber), 22, 12, 2);
    // Two pixels between characters instead of one.
    notice.spacing = 2;

    Priv_Format zoomSelect;
    zoomSelect.name = "Select Zoom Overlay";
    zoomSelect.colorise = true;
    zoomSelect.color = T_RGB(255, 244, 210);
    zoomSelect.blend = 10;
    // Each overlay below starts as a copy of an earlier one and sets only what differs;
    // lockedCaption inherits zoomRefuse and puts blend back to 0.
    Priv_Format zoomRefuse = zoomSelect;
    zoomRefuse.name = "Refuse Zoom Overlay";
    zoomRefuse.color = kT_Theme_Alert;
    zoomRefuse.blend = 12;
    Priv_Format lockedCaption = zoomRefuse;
    lockedCaption.name = "Locked Caption";
    lockedCaption.color = alert;
    lockedCaption.blend = 0;
    Priv_Format previewHighlight = zoomSelect;
    previewHighlight.name = "Preview Highlight";
    // The only format with negative coordinates.
    previewHighlight.x = -4;
    previewHighlight.y = -4;
    previewHighlight.color = amber;
    previewHighlight.blend = 8;

    Priv_Format barEmpty;
    barEmpty.name = "Shield Bar Empty";
    // The strip stays off; only its colour and blend differ from the defaults, and powerEmpty
    // copies them.
    barEmpty.stripColor = T_RGB(6, 8, 20);
    barEmpty.stripBlend = 6;
    Priv_Format powerEmpty = barEmpty;
    powerEmpty.name = "Power Bar Empty";

    // Each helper takes its format by value and returns the changed copy, so nameShown,
    // scoreShown, sectorShown and message stay as built and can seed several entries.
    auto named = [](Priv_Format format, const char* name) {
        format.name = name;
        return format;
    };
    auto moved = [](Priv_Format format, const char* name, int y) {
        format.name = name;
        format.y = y;
        return format;
    };
    auto recoloured = [](Priv_Format format, const char* name, const T_Color& color) {
        format.name = name;
        format.color = color;
        return format;
    };
    auto monospaced = [](Priv_Format format) {
        format.monospaced = true;
        return format;
    };

    const int header = kT_Layout_ScoresHeaderY;
    const int nameX = kT_Layout_ScoresNameX, scoreRight = kT_Layout_ScoresScoreRight, sectorX = kT_Layout_ScoresSectorX;
    const Priv_Format nameShown = Priv_Lit("Score Name", nameX, 0, "LEFT", ivory);
    // Right-anchored at the score column's edge and monospaced, so digits keep fixed columns as
    // scores change.
    const Priv_Format scoreShown = monospaced(Priv_Lit("Score Points", scoreRight, 0, "RIGH", ivory));
    const Priv_Format sectorShown = Priv_Lit("Score Sector", sectorX, 0, "LEFT", cyan);
    const Priv_Format message = Priv_Banded(Priv_Lit("Message", 8, 34, "LEFT", ivory), 16, 4, 1);

    // The position in this list is the format's index: T_Area_Font derives its tag ID from it, so
    // reordering renames formats, and the count must stay 54.
    return {
        Priv_Lit("Loading Lines", 0, kT_Layout_LoadingY, "CEBU", amber),                       // 0
        Priv_Lit("Web Button", 16, kT_Layout_MenuTextButtonY, "LEFT", steel),                 // 1
        Priv_Lit("Web Button Lit", 16, kT_Layout_MenuTextButtonY, "LEFT", amber),             // 2
        Priv_Lit("Credits Button", 624, kT_Layout_MenuTextButtonY, "RIGH", steel),            // 3
        Priv_Lit("Credits Button Lit", 624, kT_Layout_MenuTextButtonY, "RIGH", amber),        // 4
        menuButton,                                                                           // 5
        named(menuButton, "Menu Button Lit"),                                                 // 6
        menuLogo,                                                                             // 7
        Priv_Lit("Credits Title", 0, 0, "CEBU", amber),                                       // 8
        Priv_Lit("Credits Body", 0, 0, "CEBU", ivory),                                        // 9
        Priv_Lit("Scores Name Header", nameX, header, "LEFT", amber),                         // 10
        Priv_Lit("Scores Score Header", scoreRight, header, "RIGH", amber),                   // 11
        Priv_Lit("Scores Sector Header", sectorX, header, "LEFT", amber),                     // 12
        nameShown,                                                                            // 13
        Priv_Banded(recoloured(nameShown, "Score Name Entry", amber), 14, 6, 2),              // 14
        Priv_Dimmed(recoloured(nameShown, "Score Name Others", steel), 10),                   // 15
        scoreShown,                                                                           // 16
        recoloured(scoreShown, "Score Points Entry", amber),                                  // 17
        Priv_Dimmed(recoloured(scoreShown, "Score Points Others", steel), 10),                // 18
        sectorShown,                                                                          // 19
        recoloured(sectorShown, "Score Sector Entry", amber),                                 // 20
        Priv_Dimmed(recoloured(sectorShown, "Score Sector Others", steel), 10),               // 21
        selectNumber,                                                                         // 22
        recoloured(selectNumber, "Sector Number Locked", grey),                               // 23
        recoloured(selectName, "Sector Name Locked", grey),                                   // 24
        selectName,                                                                           // 25
        lockedCaption,                                                                        // 26
        zoomSelect,                                                                           // 27
        zoomRefuse,                                                                           // 28
        previewHighlight,                                                                     // 29
        Priv_Banded(Priv_Lit("Money Counter", 0, 300, "CEGA", amber), 14, 10, 3),            // 30
        named(spare, "Spare 31"),                                                             // 31
        named(spare, "Spare 32"),                                                             // 32
        consolePrompt,                                                                        // 33
        consoleLine,                                                                          // 34
        message,                                                                              // 35
        recoloured(message, "Error Message", alert),                                          // 36
        recoloured(message, "Live Message", cyan),                                            // 37
        Priv_Banded(Priv_Lit("Film Caption", 0, 452, "CEGA", amber), 12, 10, 3),             // 38
        monospaced(Priv_Lit("Frame Rate", playCentre * 2 - 8, 6, "RIGH", kT_Theme_Green)),    // 39
        monospaced(Priv_Lit("Frame Rate Low", playCentre * 2 - 8, 6, "RIGH", alert)),         // 40
        barEmpty,                                                                             // 41
        powerEmpty,                                                                           // 42
        monoScore,                                                                            // 43
        moved(monoScore, "Player 2 Score", scoreY + block),                                   // 44
        lives,                                                                                // 45
        moved(lives, "Player 2 Lives", livesY + block),                                       // 46
        recoloured(lives, "Player 1 Last Life", alert),                                       // 47
        moved(recoloured(lives, "Player 2 Last Life", alert), "Player 2 Last Life", livesY + block), // 48
        notice,                                                                               // 49
        named(spare, "Spare 50"),                                                             // 50
        named(spare, "Spare 51"),                                                             // 51
        named(spare, "Spare 52"),                                                             // 52
        Priv_Banded(Priv_Lit("Level End Tally", 0, 236, "CEGA", ivory), 14, 12, 4),          // 53
    };
}

} // namespace

// Builds both fonts, then the list naming them, then every text format and their list.
void T_Area_Font(T_Packs& ioPacks)
{
    // Frames from the main font at the layout's font size, with default hinting.
    T_Sprites_AddGroup(ioPacks, kPriv_Pack, "font", "Corvane Font",
                       Priv_FontFrames(T_Glyphs(T_Glyphs_FontPath("DejaVuSans-Bold.ttf"), kT_Layout_FontPixelSize)));
    // The dialogs' lettering: small enough for their longest labels to fit the page, hinted to
    // the pixel grid so that it stays crisp at that size.
    T_Sprites_AddGroup(ioPacks, kPriv_Pack, "fnts", "Corvane Small Font",
                       Priv_FontFrames(T_Glyphs(T_Glyphs_FontPath("DejaVuSansCondensed-Bold.ttf"), kT_Layout_SmallFontPixelSize,
                                                T_Glyphs::Hinting::kFull)));
    // The list pairs an index-prefixed name with each font group ID, in the order the fonts were
    // added.
    ioPacks.Add(kPriv_Pack, kF_TagType_IDList, "tesp", "Text Sprites",
                T_TagText_Scrambled(T_TagText_Entries({{"0 Font", "font"}, {"1 Small Font", "fnts"}})));

    const std::vector<Priv_Format> formats = Priv_Formats();
    // The formats are addressed by index, so the count is checked before any is written.
    if (formats.size() != 54)
        throw std::runtime_error("there are 54 permanent text formats");
    std::vector<T_TagText_Entry> list;
    for (size_t i = 0; i < formats.size(); ++i) {
        // IDs are "tf" and two decimal digits: index 7 gives tf07 and 53 gives tf53; the scheme
        // holds only below 100.
        const std::string id = std::string("tf") + static_cast<char>('0' + i / 10) + static_cast<char>('0' + i % 10);
        const std::string name = formats[i].name;
        ioPacks.Add(kPriv_Pack, kF_TagType_TextFormat, id, name, T_TagText_Scrambled(Priv_FormatText(formats[i])));
        // Each entry is named by its index and format name, so entry 14 reads "14 Score Name
        // Entry".
        list.push_back({std::to_string(i) + " " + formats[i].name, id});
    }
    // Written after the loop so the list holds every format in index order.
    ioPacks.Add(kPriv_Pack, kF_TagType_IDList, "gate", "Text Formats", T_TagText_Scrambled(T_TagText_Entries(list)));
}

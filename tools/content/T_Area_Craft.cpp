// Content area: the two player craft. Player 1 flies a blue and ivory interceptor, player 2 a
// crimson and gold one of the same build; each has seven banking frames (level, three
// leaning left, three leaning right), a score-bar picture and a high-score icon. The shield and
// power bars, and the units the craft spawn (appearing, a hit, destruction, an extra life, the
// mark of each player's money counter, the shield warning and the defence bonus), belong here too.
#include "T_Areas.h"

#include "T_Arsenal.h"
#include "T_Glyphs.h"
#include "T_Look.h"
#include "T_Shapes.h"

namespace {

struct Priv_Livery {
    T_Color hull, trim, engine;
};

// The craft, nose up, leaning by inBank (-3 full left .. 3 full right): the wing on the side
// it leans toward shortens and darkens, the other lengthens and catches the light.
T_Body Priv_CraftBody(const Priv_Livery& inLivery, int inBank)
{
    const float lean = inBank / 3.0f;
    const float left = 19.0f * (1.0f + 0.45f * lean), right = 19.0f * (1.0f - 0.45f * lean);
    const T_Color leftColor = T_Color_Scale(inLivery.hull, 1.0f + 0.4f * lean);
    const T_Color rightColor = T_Color_Scale(inLivery.hull, 1.0f - 0.4f * lean);
    T_Body body;
    body.push_back({T_Sdf_Polygon({0, -4, right, 8, right, 12, 4, 10, 0, 12}), rightColor, 1.2f, 0.3f});
    body.push_back({T_Sdf_Polygon({0, -4, -left, 8, -left, 12, -4, 10, 0, 12}), leftColor, 1.2f, 0.3f});
    body.push_back({T_Sdf_Polygon({0, 8, right * 0.45f, 16, right * 0.45f, 18, 0, 17}), inLivery.trim, 1, 0});
    body.push_back({T_Sdf_Polygon({0, 8, -left * 0.45f, 16, -left * 0.45f, 18, 0, 17}), inLivery.trim, 1, 0});
    body.push_back({T_Sdf_Capsule(0, -18, 0, 14, 4.2f), T_Color_Mix(inLivery.hull, T_RGB(255, 255, 255), 0.3f), 1.5f, 0.5f});
    body.push_back({T_Sdf_Capsule(right * 0.55f, 4, right * 0.55f, 12, 2), inLivery.trim, 1.2f, 0.3f});
    body.push_back({T_Sdf_Capsule(-left * 0.55f, 4, -left * 0.55f, 12, 2), inLivery.trim, 1.2f, 0.3f});
    body.push_back({T_Sdf_Circle(-3, 17, 2), inLivery.engine, 0, 0});
    body.push_back({T_Sdf_Circle(3, 17, 2), inLivery.engine, 0, 0});
    body.push_back({T_Shapes_Ellipse(0, -8, 2.2f, 5), T_RGB(120, 220, 255), 0.8f, 0.9f});
    return body;
}

// Frames 0 level, 1-3 leaning left, 4-6 leaning right.
std::vector<T_Image> Priv_BankingFrames(const Priv_Livery& inLivery)
{
    std::vector<T_Image> frames;
    for (int bank : {0, -1, -2, -3, 1, 2, 3})
        frames.push_back(T_Shapes_Render(Priv_CraftBody(inLivery, bank), 48, 44, 0));
    return frames;
}

// A bar of the score bar: a lit gradient in a thin dark frame, 196 by 12.
T_Image Priv_Bar(const T_Color& inLow, const T_Color& inHigh)
{
    constexpr int kW = 196, kH = 12;
    T_Image image(kW, kH, T_RGB(10, 12, 20));
    image.Paint(T_Mask_FromSdf(kW, kH, T_Sdf_RoundRect(1, 1, kW - 1, kH - 1, 3)),
                T_Paint_Horizontal(0, kW, {{0.0f, inLow}, {1.0f, inHigh}}));
    image.PaintAdd(T_Mask_FromSdf(kW, kH, T_Sdf_RoundRect(2, 2, kW - 2, 5, 1.5f)),
                   T_Paint_Solid(T_RGB(255, 255, 255)), 0.25f);
    return image;
}

T_Image Priv_Label(const std::string& inText, const T_Color& inColor)
{
    const T_Glyphs glyphs(T_Glyphs_FontPath("DejaVuSans-Bold.ttf"), 14);
    const int width = static_cast<int>(glyphs.Measure(inText, 1.0f)) + 12;
    T_Image image(width, 26);
    T_Look_Lettering style;
    style.tracking = 1.0f;
    style.fill = T_Paint_Solid(inColor);
    style.outline = 1.5f;
    style.glowRadius = 3;
    style.glowColor = inColor;
    style.glowOpacity = 0.6f;
    T_Look_TextCentred(image, glyphs, inText, width * 0.5f, 19.0f, style);
    return image;
}

// A label that rises from the craft and fades.
T_UnitDef Priv_Riser(const std::string& inID, const std::string& inName, const std::string& inSprite, const T_Sound& inSound)
{
    T_UnitDef unit = T_Arsenal_Unit(inID, inName, kT_Arsenal_FamilyPlayer, "plui");
    unit.speedMin = unit.speedMax = 1.0;
    T_UnitState rise = T_Arsenal_State("Rise", inSprite);
    rise.maxSpeed = 1.0;
    rise.sound = inSound;
    T_Arsenal_FadeOut(rise, 2, 60);
    unit.states.push_back(rise);
    return unit;
}

T_CraftDef Priv_Craft(const std::string& inID, const std::string& inName, int inPlayer)
{
    const std::string n = std::to_string(inPlayer);
    T_CraftDef craft;
    craft.id = inID;
    craft.name = inName;
    craft.highScoreSprite = "shs" + n;
    craft.barSprite = "sbs" + n;
    craft.powerSprite = "sbpw";
    craft.shieldSprite = "sbsh";
    craft.multiX = inPlayer == 1 ? 150 : 266;
    craft.lifeSpawn = "c1up";
    craft.entrySpawn = "cwrp";
    craft.deathSpawn = "cdie";
    craft.deathDuration = 90;
    craft.moneyCounterSpawn = "cmn" + n;
    craft.hitSpawn = "chit";
    craft.shieldWarningSpawn = "cwrn";
    craft.defenceBonusSpawn = "cdef";
    craft.maxSpeed = 4.5;
    craft.velocityDelta = 0.9;
    craft.overloadWarnings = 5;
    craft.overloadInitialGap = 30;
    craft.overloadMinimumGap = 8;
    craft.overloadFade = 6;
    craft.overloadHilite = "FF4020";
    craft.overloadSound = T_Arsenal_Sound("sfov", 90, 90);
    return craft;
}

} // namespace

void T_Area_Craft(T_Packs& ioPacks, T_Catalogue& ioCatalogue)
{
    const Priv_Livery liveries[2] = {{T_RGB(70, 130, 220), T_RGB(236, 232, 214), T_RGB(140, 230, 255)},
                                     {T_RGB(200, 50, 60), T_RGB(250, 200, 70), T_RGB(255, 210, 120)}};
    for (int p = 0; p < 2; ++p) {
        const std::string n = std::to_string(p + 1);
        const T_Body level = Priv_CraftBody(liveries[p], 0);
        T_Arsenal_AddSprite(ioPacks, "scr" + n, "Craft " + n, Priv_BankingFrames(liveries[p]));
        T_Arsenal_AddSprite(ioPacks, "sbs" + n, "Craft " + n + " Bar", {T_Shapes_Render(level, 60, 60, 0, 1.2f)});
        T_Arsenal_AddSprite(ioPacks, "shs" + n, "Craft " + n + " Icon", {T_Shapes_Render(level, 26, 24, 0, 0.5f)});
    }
    T_Arsenal_AddSprite(ioPacks, "sbsh", "Shield Bar", {Priv_Bar(T_RGB(30, 150, 90), T_RGB(120, 255, 170))});
    T_Arsenal_AddSprite(ioPacks, "sbpw", "Power Bar", {Priv_Bar(T_RGB(200, 90, 20), T_RGB(255, 240, 140))});
    T_Arsenal_AddSprite(ioPacks, "scwp", "Warp Ring", [] {
        std::vector<T_Image> frames;
        for (int f = 0; f < 6; ++f)
            frames.push_back(T_Shapes_Glow(64, T_RGB(255, 255, 255, 0.2f), T_RGB(120, 200, 255), 10.0f + f * 4.0f, 0.6f));
        return frames;
    }());
    T_Arsenal_AddSprite(ioPacks, "schf", "Hit Flash",
                        {T_Shapes_Glow(30, T_RGB(255, 255, 255), T_RGB(255, 120, 60), 14, 0.3f),
                         T_Shapes_Glow(30, T_RGB(255, 220, 160), T_RGB(255, 80, 40), 10, 0.2f)});
    T_Arsenal_AddSprite(ioPacks, "sc1u", "Extra Life Label", {Priv_Label("1UP", T_RGB(255, 110, 120))});
    T_Arsenal_AddSprite(ioPacks, "scm1", "Player 1 Mark", {Priv_Label("P1", T_Color_Mix(liveries[0].hull, T_RGB(255, 255, 255), 0.3f))});
    T_Arsenal_AddSprite(ioPacks, "scm2", "Player 2 Mark", {Priv_Label("P2", T_Color_Mix(liveries[1].hull, T_RGB(255, 255, 255), 0.3f))});

    std::vector<T_UnitDef>& units = ioCatalogue.units;
    T_UnitDef warp = T_Arsenal_OneShot("cwrp", "Craft Appears", "scwp", 6, 3, "plef", T_Arsenal_Sound("sfap", 80, 70));
    warp.family = kT_Arsenal_FamilyPlayer;
    units.push_back(warp);
    T_UnitDef hit = T_Arsenal_OneShot("chit", "Craft Hit", "schf", 2, 3, "plef", T_Arsenal_Sound("sfph", 90, 80));
    hit.family = kT_Arsenal_FamilyPlayer;
    units.push_back(hit);
    T_UnitDef death = T_Arsenal_OneShot("cdie", "Craft Destroyed", "sxlg", 12, 2, "plef", T_Arsenal_Sound("sfpd", 100, 95));
    death.family = kT_Arsenal_FamilyPlayer;
    T_UnitSpawnSet debris;
    debris.name = "Debris";
    debris.unit = kT_Arsenal_Debris;
    death.states[0].spawnSets.push_back(debris);
    units.push_back(death);
    units.push_back(Priv_Riser("c1up", "Extra Life", "sc1u", T_Arsenal_Sound("sf1u", 100, 90)));
    // The salvage lines at a level end are both players' alike: each craft's counter puts its
    // player's mark, in its livery, before its own line, and leaves it there until the level
    // changes.
    for (int p = 0; p < 2; ++p) {
        const std::string n = std::to_string(p + 1);
        T_UnitDef money = T_Arsenal_Unit("cmn" + n, "Money Counter " + n, kT_Arsenal_FamilyPlayer, "plui");
        money.initialVisibility = 0;
        T_UnitState mark = T_Arsenal_State("Mark", "scm" + n);
        mark.visibilityDelta = 4;
        mark.sound = T_Arsenal_Sound("sfco", 80, 60);
        money.states.push_back(mark);
        units.push_back(money);
    }
    units.push_back(T_Arsenal_Notice("cwrn", "Shield Warning", "SHIELDS LOW", T_Arsenal_Sound("sfwn", 90, 90)));
    units.push_back(T_Arsenal_Notice("cdef", "Defence Bonus", "DEFENCE BONUS", T_Arsenal_Sound("sfsh", 90, 80)));
    units.back().family = kT_Arsenal_FamilyPlayer;
    units[units.size() - 2].family = kT_Arsenal_FamilyPlayer;

    ioCatalogue.craft.push_back(Priv_Craft("cft1", "Corvane Blue", 1));
    ioCatalogue.craft.push_back(Priv_Craft("cft2", "Corvane Red", 2));
}

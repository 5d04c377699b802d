// Shots in sight under the shield warning. In every sector a craft flies into the enemies'
// shots, firing as the pilot would, until "SHIELDS LOW" shows; then the pilot flies it on while
// the notice stands. On every page presented while the notice draws, each enemy shot that lies
// mostly inside the notice's band, and mostly clear of its letters and of whatever is drawn over
// it, must stand out from what lies around it in the band (a L*a*b* distance, see Apart); and
// the letters may hide a shot under the band only in passing. The same measure of the same shots
// out in the open is printed beside it. Watching only reads the game: the run plays frame for
// frame as it does unwatched. With CORVANE_SHOT_DIR naming a folder, the page of each sector
// with the most shots under the band of the steady notice is written there as a PPM picture.
#include "DF_Pilot.h"
#include "F_LevelOrder.h"
#include "G_Bgnd.h"
#include "G_Entity.h"
#include "G_EntityGroup.h"
#include "G_Game.h"
#include "G_Level.h"
#include "G_Notice.h"
#include "G_Player.h"
#include "G_Res.h"
#include "G_Text.h"
#include "Kit_Video.h"
#include "Playthrough.h"
#include "PlaythroughWatch.h"
#include "TestColour.h"
#include "TestScreen.h"
#include "U_Pak.h"
#include "U_Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr char kShieldWarning[] = "SHIELDS LOW";
// A shot is under the band when at least half of its drawn pixels lie inside it, and out in
// the open when none does.
constexpr double kUnderShare = 0.5;
// The pixels around a shot: within this many pixels of its frame.
constexpr int kAround = 4;
// A shot stands out from what lies around it by at least this L*a*b* distance: well beyond a
// difference one notices side by side (about 2), a difference seen at a glance.
constexpr double kStandsOut = 20.0;
// A shot with fewer pixels than this left uncovered by the letters is out of sight.
constexpr int kFewestPixels = 4;
// The letters may keep a shot under the band out of sight for at most this many pages in a
// row: as a post hides what passes behind it, not longer than the eye follows it through.
constexpr int kLongestOutOfSight = 4;
// The run must see at least this many shots under the band in the clear (a shot on a page,
// over the sectors), so that it cannot pass for want of them.
constexpr int kLeastInTheClear = 80;
// Where the craft waits for shots to fly into: this far above the foot of the play area, in
// the middle.
constexpr float kWaitAboveFoot = 70.0f;
// Frames a sector may take before the warning has come and gone.
constexpr int kFrameCap = 60 * 60 * 4;

// What a frame draws that the measure needs: the notice's band and letters, and the enemy shots.
struct Scene {
    bool notice = false;
    bool steady = false;  // neither fading in nor out
    U_Rect band = {0, 0, 0, 0};
    std::vector<WatchDrawing> letters;  // glyphs and their shadows, every pixel they touch
    // Everything else drawn on the screen (craft, enemies, explosions), with its render layer.
    std::vector<std::pair<WatchDrawing, int32_t>> others;
    struct Shot {
        int32_t id;
        WatchDrawing drawn;  // the pixels it draws
        WatchDrawing cover;  // every pixel it touches
        int32_t layer;
    };
    std::vector<Shot> shots;
};

// A shot under the band on one page: how far it stands out, and what covers it.
struct Sighting {
    enum Cover {
        kClear,          // at least half its pixels in the band lie clear of everything
        kLetters,        // else the notice's letters cover at least half of them
        kOthers,         // else other drawings (explosions, craft, enemies) do
    };
    double apart;  // see kStandsOut
    Cover cover;
};

struct Figures {
    U_Rect band = {0, 0, 0, 0};
    int noticePages = 0;                  // pages with the warning drawn
    int pagesWithShots = 0;               // of those, pages with a shot under the band
    std::vector<Sighting> under;          // a shot under the band on a page
    std::map<int32_t, std::vector<double>> open;  // the shots out in the open, by shot
    std::set<int32_t> shotsUnder;
    std::map<int32_t, int> outOfSight;    // pages in a row each shot under the band has been out of sight
    int longestOutOfSight = 0;
    int scaled = 0;                       // shots drawn scaled, left unmeasured
    std::vector<uint16_t> busiestPage;    // the page with the steady notice and the most shots under the band
    int busiest = 0;
};

// Whether the shield warning draws this frame, and how.
bool WarningDrawn(G_Text_Settings* outText)
{
    return G_Notice_GetDrawSettings(outText) && std::strcmp(G_Notice_GetState().text, kShieldWarning) == 0;
}

bool IsEnemyShot(const G_Entity* inEntity)
{
    const G_UnitDef_FileData& unit = inEntity->fUnit->fileData;
    return std::strcmp(unit.familyName, "Projectiles") == 0 && !unit.playerProjectile && !unit.harmlessToPlayers;
}

class NoticeWatch {
public:
    NoticeWatch() : fDrawn(), fCover(kU_Pixel16_Invisible), fLetters(kU_Pixel16_Invisible) {}

    // After each frame: what this frame will draw.
    Scene Look(Figures* ioFigures)
    {
        Scene scene;
        G_Text_Settings text;
        if (!WarningDrawn(&text))
            return scene;
        scene.notice = true;
        scene.steady = text.blendAmount == 0;
        const int w = static_cast<int>(G_Res_GetPermFloat(kPerm_Float_PlayAreaWidth));
        const int h = static_cast<int>(G_Res_GetPermFloat(kPerm_Float_PlayAreaHeight));
        G_Text_GetStripRect(&text, &scene.band);
        scene.band = {std::max(scene.band.top, 0), std::max(scene.band.left, 0), std::min(scene.band.bottom, h),
                      std::min(scene.band.right, w)};
        ioFigures->band = scene.band;
        // The letters: each glyph where the font lays it, and its shadow.
        const G_GameObject_ID font = U_Pak_GetObjectID(kG_Res_TagID_IDList_TextSprites, kG_Text_Font_Game);
        std::vector<std::pair<unsigned char, std::pair<int, int>>> glyphs;
        G_Text_GetGlyphs(
            &text,
            [](void* inGlyphs, unsigned char inChar, int32_t inLeft, int32_t inTop, U_Utils_IntDimensions) {
                static_cast<decltype(glyphs)*>(inGlyphs)->push_back({inChar, {inLeft, inTop}});
            },
            &glyphs);
        const int shadowX = text.drawShadows ? G_Res_GetPermInt(kPerm_Float_TextShadowOffsetX) : 0;
        const int shadowY = text.drawShadows ? G_Res_GetPermInt(kPerm_Float_TextShadowOffsetY) : 0;
        for (const auto& [c, at] : glyphs) {
            const WatchMask& mask = fLetters.OfFrame(U_Sprite_GetPtrToSpriteFrame(font, G_Text_GetFrameForChar(c)), text.scale);
            scene.letters.push_back({&mask, at.first, at.second});
            if (text.drawShadows)
                scene.letters.push_back({&mask, at.first + shadowX, at.second + shadowY});
        }
        // The shots, and what else is drawn (the craft, the enemies, explosions: where they are
        // drawn over a shot, it is theirs to hide, not the notice's).
        const int side = G_Bgnd_GetSideScrolling();
        auto onPage = [&](const G_GameObject* inObject, WatchDrawing inDrawing) {
            if (inObject->fFollowsSideScroll)
                inDrawing.left -= side;
            return inDrawing;
        };
        auto drawn = [](const G_GameObject* inObject) {
            return inObject->fDrawSprite && !inObject->fHidden && !inObject->fDrawIntoBackground &&
                   inObject->fVisibilityCurrent > 0.0f;
        };
        for (int p = 0; p < kG_Game_NumPlayers; ++p) {
            const G_Player* player = G_Game_Player_GetPtr(static_cast<G_Game_PlayerNum>(p));
            if (player != nullptr && drawn(player))
                scene.others.emplace_back(onPage(player, fDrawn.Of(player)), player->GetSpriteLayer());
        }
        G_EG_Priv_ForEachEntity([&](G_EG_Group*, G_Entity* e) {
            if (e->fDead || e->fUnit == nullptr || e->fEntryDelay > 0 || !drawn(e))
                return true;
            if (!IsEnemyShot(e)) {
                scene.others.emplace_back(onPage(e, fDrawn.Of(e)), e->GetSpriteLayer());
            } else if (e->fScaleCurrent != 1.0f) {
                ++ioFigures->scaled;
            } else {
                scene.shots.push_back(
                    {e->fUniqueNum, onPage(e, fDrawn.Of(e)), onPage(e, fCover.Of(e)), e->GetSpriteLayer()});
            }
            return true;
        });
        return scene;
    }

    // The page presented for a scene.
    void Measure(const Scene& inScene, const uint16_t* inPage, Figures* ioFigures)
    {
        if (!inScene.notice)
            return;
        ++ioFigures->noticePages;
        fPage = inPage;
        fBand = inScene.band;
        fWidth = static_cast<int>(G_Res_GetPermFloat(kPerm_Float_PlayAreaWidth));
        fHeight = static_cast<int>(G_Res_GetPermFloat(kPerm_Float_PlayAreaHeight));
        // Pixels the letters or any shot touch are no one's surroundings.
        fMarks.assign(static_cast<size_t>(fWidth * fHeight), 0);
        auto paint = [&](const WatchDrawing& inDrawing, uint8_t inMark) {
            for (int y = 0; y < inDrawing.mask->height; ++y)
                for (int x = 0; x < inDrawing.mask->width; ++x)
                    if (inDrawing.mask->At(x, y) && OnPage(inDrawing.left + x, inDrawing.top + y))
                        Mark(inDrawing.left + x, inDrawing.top + y) |= inMark;
        };
        for (const WatchDrawing& letter : inScene.letters)
            paint(letter, kLetter);
        // The highest layer drawn at each pixel by something other than a shot.
        fTopLayer.assign(fMarks.size(), -1);
        for (const auto& [other, layer] : inScene.others)
            for (int y = 0; y < other.mask->height; ++y)
                for (int x = 0; x < other.mask->width; ++x)
                    if (other.mask->At(x, y) && OnPage(other.left + x, other.top + y)) {
                        int8_t& top = fTopLayer[static_cast<size_t>((other.top + y) * fWidth + other.left + x)];
                        top = std::max<int8_t>(top, static_cast<int8_t>(layer));
                    }
        for (const Scene::Shot& shot : inScene.shots)
            paint(shot.cover, kShot);

        int underHere = 0;
        std::map<int32_t, int> outOfSight;
        for (const Scene::Shot& shot : inScene.shots) {
            // Its pixels on the page, and those in the band; those no other drawing covers in
            // the band; those that neither the letters nor other drawings cover on either side
            // of the band's edge.
            const WatchMask& drawn = *shot.drawn.mask;
            int total = 0, inside = 0, insideFree = 0;
            std::vector<std::pair<int, int>> clearInside, clearOutside;
            for (int y = 0; y < drawn.height; ++y)
                for (int x = 0; x < drawn.width; ++x) {
                    const int px = shot.drawn.left + x, py = shot.drawn.top + y;
                    if (!drawn.At(x, y) || !OnPage(px, py))
                        continue;
                    ++total;
                    inside += InBand(px, py) ? 1 : 0;
                    // On its own layer the order of the queue decides: taken as covered.
                    const bool covered = fTopLayer[static_cast<size_t>(py * fWidth + px)] >= shot.layer;
                    insideFree += InBand(px, py) && !covered ? 1 : 0;
                    if ((Mark(px, py) & kLetter) == 0 && !covered)
                        (InBand(px, py) ? clearInside : clearOutside).emplace_back(px, py);
                }
            const bool under = total > 0 && inside >= kUnderShare * total;
            if (!under) {
                if (total > 0 && inside == 0)
                    if (const std::optional<double> apart = Apart(shot, clearOutside, false))
                        ioFigures->open[shot.id].push_back(*apart);
                continue;
            }
            const double apart = Apart(shot, clearInside, true).value_or(0.0);
            const Sighting::Cover cover = 2 * static_cast<int>(clearInside.size()) >= inside ? Sighting::kClear
                                          : 2 * insideFree >= inside                              ? Sighting::kLetters
                                                                                                   : Sighting::kOthers;
            ioFigures->under.push_back({apart, cover});
            ioFigures->shotsUnder.insert(shot.id);
            ++underHere;
            // Pages out of sight in a row, of the notice's doing: a page another drawing hides
            // it on neither adds to the run nor ends it.
            if (apart < kStandsOut) {
                outOfSight[shot.id] = ioFigures->outOfSight[shot.id] + (cover == Sighting::kOthers ? 0 : 1);
                ioFigures->longestOutOfSight = std::max(ioFigures->longestOutOfSight, outOfSight[shot.id]);
            }
        }
        ioFigures->outOfSight = outOfSight;
        if (underHere > 0)
            ++ioFigures->pagesWithShots;
        if (inScene.steady && underHere > ioFigures->busiest) {
            ioFigures->busiest = underHere;
            ioFigures->busiestPage.assign(inPage, inPage + kKit_PageWidth * kKit_PageHeight);
        }
    }

private:
    enum : uint8_t { kLetter = 1, kShot = 2 };

    bool OnPage(int inX, int inY) const { return inX >= 0 && inY >= 0 && inX < fWidth && inY < fHeight; }
    bool InBand(int inX, int inY) const
    {
        return inX >= fBand.left && inX < fBand.right && inY >= fBand.top && inY < fBand.bottom;
    }
    uint8_t& Mark(int inX, int inY) { return fMarks[static_cast<size_t>(inY * fWidth + inX)]; }
    const TestLab& Lab(int inX, int inY) const { return TestLabOfPixel16(fPage[inY * kKit_PageWidth + inX]); }

    // How far a shot stands out from what lies around it: the L*a*b* distance from the mean
    // colour of the pixels near its frame (on the same side of the band's edge, touched by no
    // letter and no shot) that a quarter of its own pixels given reach. The quarter that
    // stands out most is what the eye finds: the saturated disc on dark ground, its dark rim on
    // pale ground. Nothing when too little of it shows or nothing lies around it to compare.
    std::optional<double> Apart(const Scene::Shot& inShot, const std::vector<std::pair<int, int>>& inOwn, bool inUnder)
    {
        if (static_cast<int>(inOwn.size()) < kFewestPixels)
            return std::nullopt;
        TestLab around = {0, 0, 0};
        int count = 0;
        const WatchDrawing& cover = inShot.cover;
        for (int y = cover.top - kAround; y < cover.top + cover.mask->height + kAround; ++y)
            for (int x = cover.left - kAround; x < cover.left + cover.mask->width + kAround; ++x)
                if (OnPage(x, y) && InBand(x, y) == inUnder && Mark(x, y) == 0) {
                    const TestLab& c = Lab(x, y);
                    around = {around.l + c.l, around.a + c.a, around.b + c.b};
                    ++count;
                }
        if (count == 0)
            return std::nullopt;
        around = {around.l / count, around.a / count, around.b / count};
        std::vector<double> apart;
        for (const auto& [x, y] : inOwn)
            apart.push_back(TestLabDistance(Lab(x, y), around));
        const size_t quarter = apart.size() - 1 - (apart.size() - 1) / 4;
        std::nth_element(apart.begin(), apart.begin() + static_cast<ptrdiff_t>(quarter), apart.end());
        return apart[quarter];
    }

    WatchMasks fDrawn, fCover, fLetters;
    const uint16_t* fPage = nullptr;
    U_Rect fBand = {0, 0, 0, 0};
    int fWidth = 0, fHeight = 0;
    std::vector<uint8_t> fMarks;
    std::vector<int8_t> fTopLayer;
};

// The level numbered inNumber, flown into the enemies' shots (firing as the pilot would) until
// the warning shows, then by the pilot until it is gone; the digest of every frame, and given
// somewhere to put them, the figures of a watch on the pages.
std::vector<uint64_t> FlyUntilTheWarningIsGone(int inNumber, Figures* outFiguresOrNull)
{
    const auto level = static_cast<G_GameObject_ID>(G_Level_GetLevelIDFor1BasedLevelListNumber(inNumber));
    NoticeWatch watch;
    Scene pending;
    bool warned = false;
    DF_Pilot_Reset();
    TestGameRequest request;
    request.settings = {level, kG_Game_Type_OnePlayer, kG_Game_Film_None};
    request.seed = inNumber;
    request.frameCap = kFrameCap;
    request.inputs = [&](int inFrame, G_Input_PlayerInputs outInputs[kG_Game_NumPlayers]) {
        DF_Pilot_Inputs(inFrame, outInputs);
        G_Player* player = G_Game_Player_GetPtr(kG_Game_PlayerNum_0);
        if (warned || player == nullptr)
            return;
        // Into the nearest enemy shot on the screen, or back to the foot of the screen.
        U_Utils_Vector me;
        player->GetLoc(&me);
        const float w = G_Res_GetPermFloat(kPerm_Float_PlayAreaWidth), h = G_Res_GetPermFloat(kPerm_Float_PlayAreaHeight);
        U_Utils_Vector goal = {w / 2.0f, h - kWaitAboveFoot};
        float nearest = 1e9f;
        G_EG_Priv_ForEachEntity([&](G_EG_Group*, G_Entity* e) {
            const float d = std::hypot(e->fLoc.x - me.x, e->fLoc.y - me.y);
            if (!e->fDead && e->fUnit != nullptr && e->fEntryDelay <= 0 && IsEnemyShot(e) && e->fLoc.x >= 0.0f &&
                e->fLoc.x < w && e->fLoc.y >= 0.0f && e->fLoc.y < h && d < nearest) {
                nearest = d;
                goal = e->fLoc;
            }
            return true;
        });
        outInputs[0].left = me.x > goal.x + 2.0f;
        outInputs[0].right = me.x < goal.x - 2.0f;
        outInputs[0].up = me.y > goal.y + 2.0f;
        outInputs[0].down = me.y < goal.y - 2.0f;
    };
    request.afterFrame = [&](int inFrames) {
        if (outFiguresOrNull != nullptr) {
            // The page presented now is the one the last frame drew.
            watch.Measure(pending, Kit_Video_LastPresented(), outFiguresOrNull);
            pending = watch.Look(outFiguresOrNull);
        }
        G_Text_Settings text;
        if (WarningDrawn(&text))
            warned = true;
        else if (warned)
            G_Game_SetFrameCap(inFrames);
    };
    return TestRunGame(request).digests;
}

struct Spread {
    double least = 0.0, mean = 0.0;
    size_t count = 0;
};

Spread SpreadOf(const std::vector<double>& inValues)
{
    Spread s;
    s.count = inValues.size();
    if (inValues.empty())
        return s;
    s.least = *std::min_element(inValues.begin(), inValues.end());
    for (double v : inValues)
        s.mean += v;
    s.mean /= static_cast<double>(inValues.size());
    return s;
}

TEST_F(Playthrough, ShotsStayInSightUnderTheShieldWarning)
{
    Start(Kit_AudioDevice::kNone, false);
    const int width = static_cast<int>(G_Res_GetPermFloat(kPerm_Float_PlayAreaWidth));
    const int height = static_cast<int>(G_Res_GetPermFloat(kPerm_Float_PlayAreaHeight));
    int inTheClear = 0;
    std::printf("L*a*b* distance of each enemy shot from what lies around it (at least %.0f under the band)\n", kStandsOut);
    for (int number = 1; number <= kF_LevelOrder_NumLevels; ++number) {
        SCOPED_TRACE("sector " + std::to_string(number));
        Figures f;
        const std::vector<uint64_t> watched = FlyUntilTheWarningIsGone(number, &f);
        ASSERT_GT(f.noticePages, 0) << "the shield warning never showed";
        // Watching changes nothing in the game.
        if (number == 1) {
            EXPECT_EQ(FlyUntilTheWarningIsGone(number, nullptr), watched);
        }
        std::vector<double> clear, open;
        int behindLetters = 0, behindOthers = 0;
        for (const Sighting& s : f.under) {
            if (s.cover == Sighting::kClear)
                clear.push_back(s.apart);
            behindLetters += s.cover == Sighting::kLetters ? 1 : 0;
            behindOthers += s.cover == Sighting::kOthers ? 1 : 0;
            // A shot under the band, in the clear, stands out.
            EXPECT_TRUE(s.cover != Sighting::kClear || s.apart >= kStandsOut)
                << "a shot under the band stands out by only " << s.apart;
        }
        for (int32_t id : f.shotsUnder)
            if (auto found = f.open.find(id); found != f.open.end())
                open.insert(open.end(), found->second.begin(), found->second.end());
        const Spread u = SpreadOf(clear), o = SpreadOf(open);
        std::printf("sector %2d: band rows %d-%d (%d of %d), columns %d-%d (%d of %d), %d pages of the warning, "
                    "%d with shots under the band; %zu shots under it on a page (%zu shots), %zu in the clear: "
                    "least %.1f mean %.1f; "
                    "%d mostly behind the letters, %d behind other drawings, out of sight %d pages in a row at most; "
                    "the same shots in the open (%zu): least %.1f mean %.1f; %d scaled shots not measured\n",
                    number, f.band.top, f.band.bottom - 1, f.band.bottom - f.band.top, height, f.band.left,
                    f.band.right - 1, f.band.right - f.band.left, width, f.noticePages,
                    f.pagesWithShots, f.under.size(), f.shotsUnder.size(), u.count, u.least, u.mean, behindLetters,
                    behindOthers, f.longestOutOfSight, o.count, o.least, o.mean, f.scaled);
        // To look at: with CORVANE_SHOT_DIR naming a folder, the busiest page is written there.
        const char* folder = std::getenv("CORVANE_SHOT_DIR");
        if (folder != nullptr && *folder != 0 && !f.busiestPage.empty()) {
            char name[32];
            std::snprintf(name, sizeof name, "/notice-shots-lv%02d.ppm", number);
            EXPECT_TRUE(TestWritePagePpm(folder + std::string(name), f.busiestPage));
        }
        // The letters hide a shot only in passing.
        EXPECT_LE(f.longestOutOfSight, kLongestOutOfSight);
        inTheClear += static_cast<int>(u.count);
    }
    EXPECT_GE(inTheClear, kLeastInTheClear) << "too few shots seen under the band";
    EXPECT_TRUE(Boxes().empty()) << Boxes();
}

}  // namespace

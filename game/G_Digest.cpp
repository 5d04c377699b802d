// The per-frame digest: FNV-1a over the fields in a fixed order, floats as their bit patterns.
#include "G_Digest.h"

#include "G_Bgnd.h"
#include "G_Entity.h"
#include "G_EntityGroup.h"
#include "G_Game.h"
#include "G_Player.h"
#include "U_Utils.h"

#include <bit>

namespace {
// The 64-bit FNV prime; seeded with kG_Digest_Start, Priv_Hash computes FNV-1a.
constexpr uint64_t kPriv_Prime = 0x100000001B3ull;

// Every value goes in as four bytes, low byte first. Each byte is XORed in and then multiplied by
// the prime, so the result depends on both the values and the order of the Add calls.
class Priv_Hash {
public:
    explicit Priv_Hash(uint64_t inStart) : fValue(inStart) {}
    void Add(uint32_t inValue)
    {
        // For example, 0x01020304 goes in as 04, 03, 02 and then 01.
        for (int i = 0; i < 4; ++i) {
            fValue ^= (inValue >> (8 * i)) & 0xFFu;
            fValue *= kPriv_Prime;
        }
    }
    void Add(int32_t inValue) { Add(static_cast<uint32_t>(inValue)); }
    // Only the low 32 bits of a long count, so two longs that differ only above bit 31 hash the
    // same.
    void Add(long inValue) { Add(static_cast<uint32_t>(inValue)); }
    void Add(bool inValue) { Add(static_cast<uint32_t>(inValue)); }
    // The bit pattern is hashed, not the value, so 0.0f and -0.0f give different digests.
    void Add(float inValue) { Add(std::bit_cast<uint32_t>(inValue)); }
    uint64_t Get() const { return fValue; }

private:
    uint64_t fValue;
};
}  // namespace

// Moving, adding or removing any Add below changes every digest. Digests from two runs can only be
// compared if both were taken with the same sequence.
uint64_t G_Digest_Frame()
{
    Priv_Hash hash(kG_Digest_Start);
    hash.Add(U_Utils_RandomGetState());
    hash.Add(static_cast<int32_t>(G_Game_GameTime_Get()));
    hash.Add(G_Game_GetLevelID());
    hash.Add(static_cast<int32_t>(G_Game_GetCurrentLevelNumber()));
    hash.Add(G_Game_GetLevelsStarted());

    hash.Add(static_cast<int32_t>(G_Bgnd_GetUpdateRectTop()));
    hash.Add(static_cast<int32_t>(G_Bgnd_GetRowCounter()));
    hash.Add(static_cast<int32_t>(G_Bgnd_GetScrollSpeed()));
    hash.Add(static_cast<int32_t>(G_Bgnd_GetSideScrolling()));
    hash.Add(G_Bgnd_IsLevelEndReached());

    for (int i = 0; i < kG_Game_NumPlayers; ++i) {
        const G_Player* player = G_Game_Player_GetPtr(static_cast<G_Game_PlayerNum>(i));
        // An empty player slot adds one marker value where a present player adds six fields, so a
        // missing player still changes the digest.
        if (player == nullptr) {
            hash.Add(static_cast<int32_t>(-2));
            continue;
        }
        U_Utils_Vector loc;
        player->GetLoc(&loc);
        hash.Add(static_cast<int32_t>(player->GetNumber()));
        hash.Add(player->InGame());
        hash.Add(loc.x);
        hash.Add(loc.y);
        hash.Add(player->Score_Get());
        hash.Add(player->MoneyCounter_IsActive());
    }

    // The entity pool in group order.
    G_EG_Priv_ForEachEntity([&hash](G_EG_Group* inGroup, G_Entity* inEntity) {
        hash.Add(inGroup->groupNum);
        // An entity without a unit adds 0 in place of a unit ID.
        hash.Add(inEntity->fUnit != nullptr ? static_cast<uint32_t>(inEntity->fUnit->unitID) : 0u);
        hash.Add(inEntity->fUniqueNum);
        hash.Add(inEntity->fCurrentState);
        hash.Add(inEntity->fLoc.x);
        hash.Add(inEntity->fLoc.y);
        hash.Add(inEntity->fVelocity.x);
        hash.Add(inEntity->fVelocity.y);
        hash.Add(inEntity->fShields);
        hash.Add(inEntity->fEntryDelay);
        // Returning true keeps the walk over the pool going.
        return true;
    });

    hash.Add(G_Game_IsWaitingForLevelToEnd());
    hash.Add(G_Game_IsTallyStarted());
    hash.Add(G_Game_IsGameOver());

    // The level end: the ground counters, the rewards and the tally.
    G_Game_LevelEndState end;
    G_Game_GetLevelEndState(&end);
    hash.Add(end.groundTargets);
    hash.Add(end.groundDestroyed);
    hash.Add(end.perfectLevels);
    hash.Add(end.rewardNextLevel);
    hash.Add(end.rewardThisLevel);
    const G_Game_Tally& tally = end.tally;
    hash.Add(tally.state);
    hash.Add(tally.stateStart);
    hash.Add(tally.textBlend);
    hash.Add(tally.lastTick);
    hash.Add(tally.bonus);
    hash.Add(tally.tickAmount);
    hash.Add(tally.percent);
    hash.Add(tally.perfectRewardActive);
    hash.Add(tally.perfectRewardCount);
    return hash.Get();
}

// The running digest is the seed, and the frame digest goes in low half first. The same frames in
// a different order give a different running digest.
uint64_t G_Digest_Combine(uint64_t inRunning, uint64_t inFrame)
{
    Priv_Hash hash(inRunning);
    hash.Add(static_cast<uint32_t>(inFrame));
    hash.Add(static_cast<uint32_t>(inFrame >> 32));
    return hash.Get();
}

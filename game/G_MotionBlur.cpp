// Motion blur: the preallocated pool, the active list, copying a source's look, fading and
// retirement.
#include "G_MotionBlur.h"

#include "G_Console.h"
#include "G_Message.h"
#include "U_App.h"
#include "U_Error.h"
#include "U_LinkedList.h"
#include "U_Manager.h"

#include <new>

namespace {

// A fixed set of kG_MotionBlur_PoolSize objects. Every blur is taken from this pool, and none is
// allocated on its own.
G_GameObject_Pool<G_GameObject, kG_MotionBlur_PoolSize> sPriv_PreallocBlursInfo;
// Limits the full-pool report to once per pool reset.
bool sPriv_LimitReported = false;
// Lets Init run again without making the pool a second time.
bool sPriv_PoolCreated = false;
// Links to pool objects in use. It is replaced at each level start and is NULL before the first
// one.
U_LinkedList* sPriv_ListPtr = nullptr;

bool Priv_Cmd_NumBlurs(const char*)
{
    // The message shows a live value read through G_MotionBlur_GetNumActive.
    G_Message_New("Num Motion Blurs:  ", kG_Message_Type_LiveValue, false, G_MotionBlur_GetNumActive);
    return true;
}

void Priv_ResetPool()
{
    // Returns every object to the pool and allows the limit report again.
    sPriv_PreallocBlursInfo.FreeAll();
    sPriv_LimitReported = false;
}

G_GameObject* Priv_Take()
{
    auto& pool = sPriv_PreallocBlursInfo;
    // Returns NULL when there is no pool or it is full; G_MotionBlur_New then creates no blur.
    if (!sPriv_PoolCreated)
        return nullptr;
    if (pool.IsFull()) {
        if (!sPriv_LimitReported) {
            U_App_Log("\nDEBUG: Reached the end of preallocated Motion Blur list!  Num in use: %i",
                      static_cast<int>(pool.numInUse));
            G_Message_New("Reached Motion Blur Limit", kG_Message_Type_Error, false, nullptr);
            sPriv_LimitReported = true;
        }
        return nullptr;
    }
    G_GameObject* blur = pool.Take();
    // A pool that is not full must hand out an object, so NULL here is treated as a data failure.
    if (blur == nullptr)
        U_Assert_DataFailure("indexToUse not_eq kPriv_InvalidIndex", "G_MotionBlur", __LINE__);
    return blur;
}

void Priv_Release(G_GameObject* inBlur) { sPriv_PreallocBlursInfo.Release(inBlur); }

void Priv_DisposeList()
{
    delete sPriv_ListPtr;
    sPriv_ListPtr = nullptr;
}
}  // namespace

void G_MotionBlur_Init()
{
    U_Manager_Register("Motion Blur", true);
    if (!sPriv_PoolCreated) {
        sPriv_PreallocBlursInfo.Make("sPriv_PreallocBlursInfo.blurPtrTable[i].ptrToBlur", "G_MotionBlur");
        sPriv_PoolCreated = true;
        Priv_ResetPool();
    }
    // The fifth argument is true, the same do-not-register flag the debugging commands carry.
    G_Console_RegisterCommand("NUMBLURS", "Displays the number of Motion Blurs currently in use.", Priv_Cmd_NumBlurs,
                              true, true, false);
}

void G_MotionBlur_ShutDown()
{
    U_Manager_Deregister("Motion Blur", true);
    // The list goes before the pool it points into.
    Priv_DisposeList();
    if (!sPriv_PoolCreated)
        return;
    sPriv_PreallocBlursInfo.Destroy();
    sPriv_PoolCreated = false;
}

void G_MotionBlur_ResetAtLevelStart()
{
    Priv_DisposeList();
    sPriv_ListPtr = new (std::nothrow) U_LinkedList;
    if (sPriv_ListPtr == nullptr)
        U_Assert_MemFailure("sPriv_ListPtr", "G_MotionBlur", __LINE__);
    // A new list and a freed pool mean no blur carries over into the next level.
    Priv_ResetPool();
}

void G_MotionBlur_New(G_MotionBlur_Request* inRequest)
{
    // Before the first level start there is no list, so requests are dropped.
    if (inRequest == nullptr || inRequest->source == nullptr || sPriv_ListPtr == nullptr)
        return;
    G_GameObject* blur = Priv_Take();
    if (blur == nullptr)
        return;
    // The blur is linked before its fields are copied from the source.
    sPriv_ListPtr->CreateAndAddLink(blur);

    const G_GameObject& source = *inRequest->source;
    blur->fFollowsSideScroll = source.fFollowsSideScroll;
    blur->fAirborne = source.fAirborne;
    blur->fSpriteID = source.fSpriteID;
    blur->fFrame = source.fFrame;
    blur->fDimensions = source.fDimensions;
    blur->fHalfDimensions = source.fHalfDimensions;
    blur->fDimensionsDirty = source.fDimensionsDirty;
    blur->fDrawImmediately = source.fDrawImmediately;
    blur->fDrawIntoBackground = source.fDrawIntoBackground;
    blur->fDrawSprite = source.fDrawSprite;
    blur->fDrawShadow = source.fDrawShadow;
    blur->fClipRect = source.fClipRect;
    blur->fDrawLayer = source.fDrawLayer;
    blur->fFrameData = source.fFrameData;
    blur->fHidden = source.fHidden;
    blur->fTintCurrent = source.fTintCurrent;
    blur->fTintTarget = source.fTintTarget;
    blur->fTintRate = source.fTintRate;
    blur->fTintColor = source.fTintColor;
    blur->fVisibilityCurrent = source.fVisibilityCurrent;
    blur->fVisibilityTarget = source.fVisibilityTarget;
    blur->fVisibilityRate = source.fVisibilityRate;
    blur->fScaleCurrent = source.fScaleCurrent;
    blur->fScaleTarget = source.fScaleTarget;
    blur->fScaleRate = source.fScaleRate;
    // Without copyGlow, the glow fields keep whatever the pool object held.
    if (inRequest->copyGlow) {
        blur->fGlowing = source.fGlowing;
        blur->fGlowDescending = source.fGlowDescending;
        blur->fGlowLevel = source.fGlowLevel;
        blur->fGlowStep = source.fGlowStep;
        blur->fGlowColor = source.fGlowColor;
    }
    // Blurs cast no shadow.
    blur->fAdjustShadowLocForScaling = false;
    blur->fDrawShadow = false;
    // These values override the ones copied from the source. For example, a start of 1.0 and a
    // decrease of 0.25 give 0.75, 0.5, 0.25 and 0.0, and the blur retires on the fifth process, at
    // -0.25.
    blur->fVisibilityCurrent = inRequest->startVisibility;
    blur->fVisibilityTarget = 0.0f;
    blur->fVisibilityRate = inRequest->visibilityDecrease;
    blur->fLoc = source.fLoc;
}

void G_MotionBlur_Process()
{
    if (sPriv_ListPtr == nullptr)
        return;
    U_LinkRef ref;
    // The count is taken before the loop, so each blur linked at the start is visited once.
    const int32_t count = sPriv_ListPtr->GetNumLinks();
    for (int32_t i = 0; i < count; ++i) {
        auto* blur = static_cast<G_GameObject*>(sPriv_ListPtr->GetNextLinkObject(ref));
        blur->fVisibilityCurrent -= blur->fVisibilityRate;
        // Retires only when strictly below the target; a blur exactly at 0 is kept one more frame.
        if (blur->fVisibilityCurrent < blur->fVisibilityTarget) {
            // The blur is unlinked from the list and also returned to the pool.
            sPriv_ListPtr->DeleteLink(ref.link, ref);
            Priv_Release(blur);
        }
    }
}

void G_MotionBlur_BuildDrawList()
{
    if (sPriv_ListPtr == nullptr)
        return;
    U_LinkRef ref;
    const int32_t count = sPriv_ListPtr->GetNumLinks();
    for (int32_t i = 0; i < count; ++i)
        static_cast<G_GameObject*>(sPriv_ListPtr->GetNextLinkObject(ref))->Draw();
}

// Returns 0 before the first level start.
int G_MotionBlur_GetNumActive() { return sPriv_ListPtr != nullptr ? sPriv_ListPtr->GetNumLinks() : 0; }

// Takes a 0-based index into the active list; returns NULL when there is no list.
const G_GameObject* G_MotionBlur_GetActive(int inIndex)
{
    return sPriv_ListPtr != nullptr ? static_cast<const G_GameObject*>(sPriv_ListPtr->GetNthLinkObject(inIndex))
                                    : nullptr;
}

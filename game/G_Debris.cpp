// Debris: the list of obstacle rectangles, their scroll and the overlap test.
#include "G_Debris.h"

#include "G_Bgnd.h"
#include "G_Console.h"
#include "G_Message.h"
#include "U_Error.h"
#include "U_LinkedList.h"
#include "U_Manager.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace {
U_LinkedList* sPriv_ListPtr = nullptr;
bool sPriv_Initialised = false;

bool Priv_Cmd_NumDebris(const char*)
{
    G_Message_New("Num Debris:  ", kG_Message_Type_LiveValue, false, G_Debris_GetNumActive);
    return true;
}

// Adds to a coordinate without wrapping.
int32_t Priv_Add(int32_t inValue, int inDelta)
{
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t(inValue) + inDelta, INT32_MIN, INT32_MAX));
}

void G_Debris_Priv_DisposeList()
{
    if (sPriv_ListPtr == nullptr)
        return;
    U_LinkRef ref;
    const int32_t count = sPriv_ListPtr->GetNumLinks();
    for (int32_t i = 0; i < count; ++i)
        delete static_cast<U_Rect*>(sPriv_ListPtr->GetNextLinkObject(ref));
    delete sPriv_ListPtr;
    sPriv_ListPtr = nullptr;
}
}  // namespace

void G_Debris_Init()
{
    U_Manager_Register("Debris", true);
    sPriv_Initialised = true;
    G_Console_RegisterCommand("NUMDEBRIS", "Displays the number of Debris objects currently in use.",
                              Priv_Cmd_NumDebris, true, true, false);
}

void G_Debris_ShutDown()
{
    U_Manager_Deregister("Debris", true);
    if (!sPriv_Initialised)
        return;
    G_Debris_Priv_DisposeList();
    sPriv_Initialised = false;
}

void G_Debris_ResetAtLevelStart()
{
    G_Debris_Priv_DisposeList();
    sPriv_ListPtr = new (std::nothrow) U_LinkedList;
    if (sPriv_ListPtr == nullptr)
        U_Assert_MemFailure("sPriv_ListPtr", "G_Debris", __LINE__);
}

void G_Debris_New(U_Rect* inBounds)
{
    if (inBounds == nullptr || sPriv_ListPtr == nullptr)
        return;
    auto* debris = new (std::nothrow) U_Rect(*inBounds);
    if (debris == nullptr)
        U_Assert_MemFailure("newDebris", "G_Debris", __LINE__);
    sPriv_ListPtr->CreateAndAddLink(debris);
}

void G_Debris_Process()
{
    if (sPriv_ListPtr == nullptr)
        return;
    const int scroll = G_Bgnd_GetVerticalScrollingThisFrame();
    U_LinkRef ref;
    const int32_t count = sPriv_ListPtr->GetNumLinks();
    for (int32_t i = 0; i < count; ++i) {
        auto* debris = static_cast<U_Rect*>(sPriv_ListPtr->GetNextLinkObject(ref));
        debris->top = Priv_Add(debris->top, scroll);
        debris->bottom = Priv_Add(debris->bottom, scroll);
    }
}

bool G_Debris_CheckCollision(U_Rect* inBounds)
{
    if (inBounds == nullptr || sPriv_ListPtr == nullptr)
        return false;
    U_LinkRef ref;
    const int32_t count = sPriv_ListPtr->GetNumLinks();
    for (int32_t i = 0; i < count; ++i) {
        const auto* debris = static_cast<const U_Rect*>(sPriv_ListPtr->GetNextLinkObject(ref));
        if (inBounds->bottom >= debris->top && debris->bottom >= inBounds->top && inBounds->right >= debris->left &&
            debris->right >= inBounds->left)
            return true;
    }
    return false;
}

int G_Debris_GetNumActive() { return sPriv_ListPtr != nullptr ? sPriv_ListPtr->GetNumLinks() : 0; }

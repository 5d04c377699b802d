// The manager registry.
#include "U_Manager.h"

#include "U_App.h"
#include "U_Error.h"
#include "U_Utils.h"

#include <cstring>
#include <new>

namespace {
// Owns the U_Manager_Entry records, one per registered name in registration order; NULL before
// Init and after ShutDown.
U_LinkedList* sPriv_ListPtr = nullptr;
bool sPriv_ManagerInitialised = false;

// Steps by count with GetNextLinkObject and leaves outRef on the match, so outRef.object is the
// entry; Deregister reads it from there.
U_LinkedList_Link* Priv_Find(const char* inName, U_LinkRef& outRef)
{
    outRef = U_LinkRef{};
    if (sPriv_ListPtr == nullptr)
        return nullptr;
    const int32_t count = sPriv_ListPtr->GetNumLinks();
    for (int32_t i = 0; i < count; ++i) {
        const U_Manager_Entry* entry = static_cast<const U_Manager_Entry*>(sPriv_ListPtr->GetNextLinkObject(outRef));
        if (entry != nullptr && std::strcmp(entry->name, inName) == 0)
            return outRef.link;
    }
    return nullptr;
}

void Priv_FreeAll()
{
    if (sPriv_ListPtr == nullptr)
        return;
    while (U_Manager_Entry* entry = static_cast<U_Manager_Entry*>(sPriv_ListPtr->DeleteFirstLink()))
        delete entry;
    delete sPriv_ListPtr;
    sPriv_ListPtr = nullptr;
}
}  // namespace

// Any list from an earlier Init is freed first, dropping its names, and the registry then
// registers itself as the first entry.
void U_Manager_Init()
{
    sPriv_ManagerInitialised = true;
    Priv_FreeAll();
    sPriv_ListPtr = new (std::nothrow) U_LinkedList;
    if (sPriv_ListPtr == nullptr)
        U_Assert_MemFailure("sPriv_ListPtr", "U_Manager", 63);
    U_Manager_Register("Manager God", true);
}

void U_Manager_ShutDown()
{
    // ShutDown without Init only logs; it never touches the list.
    if (!sPriv_ManagerInitialised) {
        U_App_Log("Manager God termination Not Required (Not Initialised)");
        return;
    }
    U_Manager_Deregister("Manager God", true);
    Priv_FreeAll();
    sPriv_ManagerInitialised = false;
}

void U_Manager_Register(const char* inName, bool inLog)
{
    if (inName == nullptr || sPriv_ListPtr == nullptr)
        return;
    U_LinkRef ref;
    // A duplicate name is logged and not added a second time.
    if (Priv_Find(inName, ref) != nullptr) {
        U_App_Log("ERROR:  Manager already initialised.  Manager Name:  \"%s\"", inName);
        return;
    }
    U_Manager_Entry* newManagerNamePtr = new (std::nothrow) U_Manager_Entry;
    if (newManagerNamePtr == nullptr)
        U_Assert_MemFailure("newManagerNamePtr", "U_Manager", 246);
    newManagerNamePtr->integrity = kU_Utils_IntegrityWord;
    // The buffer is zeroed first and the copy is given 127, one under the field's 128 bytes, so
    // the name stays terminated.
    std::memset(newManagerNamePtr->name, 0, sizeof(newManagerNamePtr->name));
    U_Utils_String_Safe_strncpy(newManagerNamePtr->name, inName, 127);
    newManagerNamePtr->log = inLog;
    sPriv_ListPtr->CreateAndAddLink(newManagerNamePtr);
    if (inLog)
        U_App_Log("Manager Init:  %s", inName);
}

void U_Manager_Deregister(const char* inName, bool inLog)
{
    if (inName == nullptr)
        return;
    U_LinkRef ref;
    U_LinkedList_Link* link = Priv_Find(inName, ref);
    if (link == nullptr) {
        if (inLog)
            U_App_Log("Manager Not Terminated (Was Not Registered):  %s", inName);
        return;
    }
    // Taken before DeleteLink, which frees the link but not the entry it points to.
    U_Manager_Entry* entry = static_cast<U_Manager_Entry*>(ref.object);
    sPriv_ListPtr->DeleteLink(link);
    delete entry;
    if (inLog)
        U_App_Log("Manager Termination:  %s", inName);
}

// Gated on the flag, so callers get NULL before Init and after ShutDown.
const U_LinkedList* U_Manager_GetList() { return sPriv_ManagerInitialised ? sPriv_ListPtr : nullptr; }

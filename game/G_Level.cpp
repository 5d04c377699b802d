// Levels and the level list.
#include "G_Level.h"

#include "F_LevelOrder.h"
#include "U_App.h"
#include "U_Error.h"
#include "U_Manager.h"
#include "U_Mem.h"
#include "U_Pak.h"
#include "U_Token.h"

#include <cstring>
#include <new>

namespace {
// Links a level tag to its 1-based place in the level order.
struct Priv_LevelInfo {
    G_GameObject_ID levelID;
    int32_t number;
};

bool sPriv_Initialised = false;
// Owns its Priv_LevelInfo objects. It is rebuilt by G_Level_BuildInfoList and freed by
// Priv_FreeList.
U_LinkedList* sPriv_LevelInfoListPtr = nullptr;

void Priv_CheckList(unsigned inLine)
{
    if (sPriv_LevelInfoListPtr == nullptr)
        U_Assert_DataFailure("sPriv_LevelInfoListPtr", "G_Level", inLine);
}

// Does nothing when there is no list, so G_Level_BuildInfoList can call it before the first build.
void Priv_FreeList()
{
    if (sPriv_LevelInfoListPtr == nullptr)
        return;
    while (sPriv_LevelInfoListPtr->GetNumLinks() > 0)
        delete static_cast<Priv_LevelInfo*>(sPriv_LevelInfoListPtr->DeleteFirstLink());
    delete sPriv_LevelInfoListPtr;
    sPriv_LevelInfoListPtr = nullptr;
}

// Reads the header keys, then the objects when a list is given.
void Priv_Parse(const char* inText, G_Level* outHeader, U_LinkedList* inOutObjects)
{
    // Each key is read on from this running position, so the keys are looked for in the order they
    // are listed here.
    int position = 0;
    U_Token_GetString(inText, position, "#name_STR", outHeader->name, sizeof outHeader->name);
    U_Token_GetString(inText, position, "#indentifier_STR", outHeader->identifier, sizeof outHeader->identifier);
    U_Token_GetString(inText, position, "#description_STR", outHeader->description, sizeof outHeader->description);
    U_Token_GetString(inText, position, "#copyright_STR", outHeader->attribution, sizeof outHeader->attribution);
    U_Token_GetRect(inText, position, "#background_RECT", outHeader->background);
    U_Token_GetID(inText, position, "#backgroundImage_ID", outHeader->backgroundImage);
    U_Token_GetID(inText, position, "#previewImage_ID", outHeader->previewImage);
    U_Token_GetID(inText, position, "#music_ID", outHeader->music);
    U_Token_GetID(inText, position, "#mediaMask_ID", outHeader->mediaMask);
    U_Token_GetID(inText, position, "#briefing_ID", outHeader->briefing);
    int declared = 0;
    U_Token_GetInt(inText, position, "#numObjects_INT", declared);
    // A negative count becomes 0; for example, -3 reads no objects and reports 0.
    if (declared < 0)
        declared = 0;
    // A header-only load keeps the declared count; a full load replaces it below with the number
    // kept.
    outHeader->numEntities = declared;
    if (inOutObjects == nullptr)
        return;

    G_Level_DisposeLevelObjects(inOutObjects);
    int32_t kept = 0;
    for (int i = 0; i < declared; ++i) {
        // An object without its unit key ends the objects: the file holds no more of them.
        int probe = position;
        int length = 0;
        if (U_Token_GetPtrAndLength(inText, "#unit_ID", probe, length, "<", ">") == nullptr)
            break;
        G_GameObject_ID unit = kG_GameObject_ID_None;
        U_Token_GetID(inText, position, "#unit_ID", unit);
        // The unit ID has already been read, so parsing moves past it. The skipped object still
        // uses up one of the declared slots: with 5 declared and one unknown unit, at most 4 are
        // kept.
        if (!U_Pak_Tag_IsInIndex(kU_Pak_TagType_UnitDef, unit))
            continue;
        // The object is linked before its fields are filled; from here on the list owns it.
        auto* object = new (std::nothrow) G_Level_Object{};
        if (object == nullptr)
            U_Assert_MemFailure("levelObjectPtr", "G_Level", 695);
        inOutObjects->CreateAndAddLink(object);
        object->unit = unit;
        U_Token_GetID(inText, position, "#layer_ID", object->layer);
        U_Token_GetInt(inText, position, "#xLoc_INT", object->x);
        U_Token_GetInt(inText, position, "#yLoc_INT", object->y);
        U_Token_GetInt(inText, position, "#headingDegrees_INT", object->heading);
        U_Token_GetBoolean(inText, position, "#isStationary_BOOL", object->isStationary);
        U_Token_GetBoolean(inText, position, "#enableTerrainEffects_BOOL", object->enableTerrainEffects);
        ++kept;
    }
    outHeader->numEntities = kept;
}

// Unscrambles and parses one level's tag data (the data stays the caller's).
void Priv_LoadFromData(const void* inData, const char* inFileName, G_Level* outHeader, U_LinkedList* inOutObjects)
{
    const int32_t size = U_Mem_Ptr_GetSize(inData);
    // A separate terminated copy is unscrambled and parsed, then freed below; inData itself is
    // never changed.
    char* text = static_cast<char*>(U_Pak_GetTerminatedString(inData));
    U_Utils_String_Encrypt(text, static_cast<size_t>(size));
    // Zeroed first, so any key missing from the text leaves its field at zero.
    std::memset(outHeader, 0, sizeof *outHeader);
    U_Token_SetUpForParsing(inFileName, true);
    Priv_Parse(text, outHeader, inOutObjects);
    U_Mem_Ptr_Dispose(text);
}
}  // namespace

// The list is built at once, so the lookups work as soon as Init returns.
void G_Level_Init()
{
    U_Manager_Register("Level", true);
    sPriv_Initialised = true;
    G_Level_BuildInfoList();
}

void G_Level_ShutDown()
{
    U_Manager_Deregister("Level", true);
    // The manager entry is removed even when Init never ran; only the list freeing depends on the
    // flag.
    if (!sPriv_Initialised)
        return;
    Priv_FreeList();
    sPriv_Initialised = false;
}

void G_Level_BuildInfoList()
{
    Priv_FreeList();
    sPriv_LevelInfoListPtr = new (std::nothrow) U_LinkedList;
    if (sPriv_LevelInfoListPtr == nullptr)
        U_Assert_MemFailure("sPriv_LevelInfoListPtr", "G_Level", 195);

    // List order follows the level order, not tag order. Each identifier scans the tags from the
    // first one and parses only headers, freeing each tag's data after reading it.
    for (int i = 0; i < kF_LevelOrder_NumLevels; ++i) {
        char identifier[kF_LevelOrder_IdentifierSize] = {};
        // The buffer is zeroed and at most size-1 bytes are copied, so the identifier is always
        // terminated.
        std::strncpy(identifier, kF_LevelOrder_Identifiers[i], sizeof identifier - 1);
        bool found = false;
        G_GameObject_ID id = kG_GameObject_ID_None;
        for (int32_t n = 0; !found; ++n) {
            void* data = U_Pak_GetPtrToNextTagData(n, kU_Pak_TagType_Level, id);
            if (data == nullptr)
                break;
            G_Level header;
            Priv_LoadFromData(data, U_Pak_Tag_GetFileName(kU_Pak_TagType_Level, id), &header, nullptr);
            U_Mem_Ptr_Dispose(data);
            found = std::strcmp(header.identifier, identifier) == 0;
        }
        if (!found)
            U_Assert_FileFailure("FALSE", "G_Level", 260);
        // The level order's index 0 becomes list number 1.
        auto* info = new (std::nothrow) Priv_LevelInfo{id, i + 1};
        if (info == nullptr)
            U_Assert_MemFailure("newLevelInfoPtr", "G_Level", 232);
        sPriv_LevelInfoListPtr->CreateAndAddLink(info);
    }
}

int G_Level_GetNumInLevelList()
{
    Priv_CheckList(273);
    return static_cast<int>(sPriv_LevelInfoListPtr->GetNumLinks());
}

// A linear scan. Numbers start at 1, so a return of 0 can never be mistaken for a real position.
int G_Level_Get1BasedNumForLevelID(long inID)
{
    Priv_CheckList(284);
    for (int32_t i = 0; i < sPriv_LevelInfoListPtr->GetNumLinks(); ++i) {
        const auto* info = static_cast<const Priv_LevelInfo*>(sPriv_LevelInfoListPtr->GetNthLinkObject(i));
        if (static_cast<long>(info->levelID) == inID)
            return info->number;
    }
    return 0;
}

long G_Level_GetLevelIDFor1BasedLevelListNumber(int inNumber)
{
    Priv_CheckList(322);
    for (int32_t i = 0; i < sPriv_LevelInfoListPtr->GetNumLinks(); ++i) {
        const auto* info = static_cast<const Priv_LevelInfo*>(sPriv_LevelInfoListPtr->GetNthLinkObject(i));
        if (info->number == inNumber)
            return static_cast<long>(info->levelID);
    }
    return static_cast<long>(kG_GameObject_ID_None);
}

void G_Level_LoadByLevelListNumber(int inNumber, G_Level* outHeader, U_LinkedList* inOutObjects)
{
    Priv_CheckList(322);
    const long id = G_Level_GetLevelIDFor1BasedLevelListNumber(inNumber);
    // An unknown list number is a data failure and never reaches the load.
    if (id == static_cast<long>(kG_GameObject_ID_None))
        U_Assert_DataFailure("tagID not_eq kG_GameObject_ID_None", "G_Level", 376);
    G_Level_LoadByID(id, outHeader, inOutObjects);
}

void G_Level_LoadByID(long inID, G_Level* outHeader, U_LinkedList* inOutObjects)
{
    const auto id = static_cast<G_GameObject_ID>(inID);
    void* data = U_Pak_GetAndCheckPtrToTagData(kU_Pak_TagType_Level, id);
    Priv_LoadFromData(data, U_Pak_Tag_GetFileName(kU_Pak_TagType_Level, id), outHeader, inOutObjects);
    // The tag data is freed after parsing, as Priv_LoadFromData leaves it to its caller.
    U_Mem_Ptr_Dispose(data);
}

void G_Level_DisposeLevelObjects(U_LinkedList* inOutObjects)
{
    // Deletes only the objects; the list itself stays with the caller.
    if (inOutObjects == nullptr)
        return;
    while (inOutObjects->GetNumLinks() > 0)
        delete static_cast<G_Level_Object*>(inOutObjects->DeleteFirstLink());
}

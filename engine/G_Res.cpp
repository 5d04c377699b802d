// The resource registry (each sound and sprite group loaded once, recorded with its use class,
// unloaded at shut-down) and the permanent data tables read at start-up.
#include "G_Res.h"

#include "F_ListText.h"
#include "U_App.h"
#include "U_Error.h"
#include "U_LinkedList.h"
#include "U_Manager.h"
#include "U_Mem.h"
#include "U_Pak.h"
#include "U_Token.h"

#include <cstring>
#include <new>

namespace {
// One loaded resource; the data itself belongs to the sound or sprite module.
struct G_Res_Record {
    // Set to kU_Utils_IntegrityWord when G_Res_Load makes the record; nothing in this file reads
    // it back.
    int32_t integrity;
    G_Res_Type type;
    // Holds the most permanent use seen so far: a later load keeps the smaller enum value, so a
    // Temporary (2) load followed by a Level (1) load leaves Level here.
    G_Res_Useage useage;
    G_GameObject_ID id;
};

// Set by G_Res_Init and cleared by G_Res_ShutDown, so a second shut-down without a new init does
// no unloading.
bool sPriv_Initialised = false;
// Owns the list and every record in it; G_Res_Init creates it, and so does the first successful
// G_Res_Load if it is still null.
U_LinkedList* sPriv_ListPtr = nullptr;

// The permanent tables, zero until G_Res_LoadPermData and G_Res_LoadPermGameStrings fill them; the
// getters below read them by index.
G_GameObject_ID sPriv_SpriteIDs[kG_Res_NumPermSpriteIDs];
G_GameObject_ID sPriv_SoundIDs[kG_Res_NumPermSoundIDs];
U_Rect sPriv_Rects[kG_Res_NumPermRects];
float sPriv_Floats[kG_Res_NumPermFloats];
uint16_t sPriv_Colors[kG_Res_NumPermColors];
G_GameObject_ID sPriv_ObjectIDs[kG_Res_NumPermObjectIDs];
char sPriv_GameStrings[kG_Res_NumPermGameStrings][kG_Res_PermGameStringSize];

// The loaders the sound and sprite modules registered, by type.
struct Priv_Loader {
    // Both start null; a null load is logged as a failed load and a null unload skips straight to
    // forgetting the record.
    G_Res_LoadFunction load = nullptr;
    G_Res_UnloadFunction unload = nullptr;
};
Priv_Loader sPriv_SoundLoader;
Priv_Loader sPriv_SpriteLoader;

// Only sounds and sprites have loader slots; any other type gives null, which G_Res_SetLoader
// ignores and G_Res_Load logs as an "Unknown" resource.
Priv_Loader* Priv_GetLoader(G_Res_Type inType)
{
    if (inType == kG_Res_Type_Sound)
        return &sPriv_SoundLoader;
    if (inType == kG_Res_Type_Sprite)
        return &sPriv_SpriteLoader;
    return nullptr;
}

// What G_Res_GetPermRect hands out for an index outside the rectangle table.
constexpr U_Rect kPriv_ZeroRect = {0, 0, 0, 0};

// Deletes the records and the list without calling any unloader, so G_Res_ShutDown unloads sprites
// and sounds before calling it; G_Res_Init calls it to drop a registry left from an earlier run.
void Priv_FreeRegistry()
{
    if (sPriv_ListPtr == nullptr)
        return;
    // The walk takes exactly the number of links counted at the start, stepping one shared link
    // reference forward each time.
    const int32_t count = sPriv_ListPtr->GetNumLinks();
    U_LinkRef ref;
    for (int32_t i = 0; i < count; ++i)
        delete static_cast<G_Res_Record*>(sPriv_ListPtr->GetNextLinkObject(ref));
    delete sPriv_ListPtr;
    sPriv_ListPtr = nullptr;
}

// A linear search over every record; the first with both the same type and the same identifier
// wins, so one identifier can be recorded once as a sound and once as a sprite.
G_Res_Record* Priv_FindRecord(G_Res_Type inType, G_GameObject_ID inID)
{
    if (sPriv_ListPtr == nullptr)
        return nullptr;
    const int32_t count = sPriv_ListPtr->GetNumLinks();
    U_LinkRef ref;
    for (int32_t i = 0; i < count; ++i) {
        G_Res_Record* record = static_cast<G_Res_Record*>(sPriv_ListPtr->GetNextLinkObject(ref));
        if (record->type == inType && record->id == inID)
            return record;
    }
    return nullptr;
}

// Entry i of the tag's identifier list goes into slot i, for exactly inCount slots.
void Priv_LoadIDList(G_GameObject_ID inListID, G_GameObject_ID* outIDs, int inCount)
{
    for (int i = 0; i < inCount; ++i)
        outIDs[i] = U_Pak_GetObjectID(inListID, static_cast<unsigned>(i));
}

// The numbers: every value of the float list in file order, each scanned as "%f", until the
// table is full. Values past the table are ignored; fewer values end the program.
void G_Res_Priv_LoadPermFloats()
{
    U_App_Log("    Loading Permanent Floats");
    void* data = U_Pak_GetAndCheckPtrToTagData(kU_Pak_TagType_FloatList, kG_Res_TagID_FloatList_Game);
    // The size is read before the tag data is disposed, since the copy, the in-place pass over the
    // text and the working buffer all use it.
    const int32_t size = U_Mem_Ptr_GetSize(data);
    char* text = static_cast<char*>(U_Pak_GetTerminatedString(data));
    U_Mem_Ptr_Dispose(data);
    U_Utils_String_Encrypt(text, static_cast<size_t>(size));
    // The search cuts the text it runs over, so each search gets a fresh copy.
    char* working = static_cast<char*>(U_Mem_Ptr_New(size + 1, false));
    // A failed allocation ends the program through the memory-failure report.
    if (working == nullptr)
        U_Assert_MemFailure("mungeDataPtr", "G_Resource", 848);

    U_Token_SetUpForParsing(U_Pak_Tag_GetFileName(kU_Pak_TagType_FloatList, kG_Res_TagID_FloatList_Game), true);
    // Cleared first so every slot starts at 0 before the scan.
    std::memset(sPriv_Floats, 0, sizeof(sPriv_Floats));
    int numRead = 0;
    int position = 0;
    while (numRead < kG_Res_NumPermFloats) {
        // The copy includes the terminator, hence the extra byte in the working buffer.
        std::memcpy(working, text, static_cast<size_t>(size) + 1);
        int valuePosition = 0;
        const char* value = U_Token_Get(working, position, kF_ListText_EntryMark, valuePosition, kF_ListText_ValueOpen,
                                        kF_ListText_ValueClose);
        if (value == nullptr)
            break;
        U_Token_ScanFloat(value, sPriv_Floats[numRead]);
        ++numRead;
        // Stops when the next value was not found past the previous one, so a search that keeps
        // returning the same place cannot loop forever.
        if (valuePosition <= position)
            break;
        position = valuePosition;
    }
    U_Mem_Ptr_Dispose(working);
    U_Mem_Ptr_Dispose(text);

    // A full table of 220 passes; the loop never reads more than that, so extra values are
    // ignored.
    if (numRead < kG_Res_NumPermFloats) {
        U_App_Log("\n    DATA ERROR:  Permanent Float list has incorrect number of floating point values.");
        U_Assert_DataFailure("FALSE", "G_Resource", 904);
    }
}
}  // namespace

void G_Res_Init()
{
    // Registration comes first; then any earlier registry is freed and an empty list made, and a
    // failed allocation ends the program.
    U_Manager_Register("Resource", true);
    sPriv_Initialised = true;
    Priv_FreeRegistry();
    sPriv_ListPtr = new (std::nothrow) U_LinkedList;
    if (sPriv_ListPtr == nullptr)
        U_Assert_MemFailure("sPriv_ListPtr", "G_Resource", 99);
}

void G_Res_ShutDown()
{
    // Deregistration happens whether or not the module was initialised; sprites are unloaded
    // before sounds.
    U_Manager_Deregister("Resource", true);
    if (sPriv_Initialised) {
        G_Res_UnloadAll(kG_Res_Type_Sprite);
        G_Res_UnloadAll(kG_Res_Type_Sound);
        sPriv_Initialised = false;
        Priv_FreeRegistry();
    }
}

void G_Res_SetLoader(G_Res_Type inType, G_Res_LoadFunction inLoad, G_Res_UnloadFunction inUnload)
{
    // A later call for the same type replaces the earlier pair.
    if (Priv_Loader* loader = Priv_GetLoader(inType))
        *loader = Priv_Loader{inLoad, inUnload};
}

bool G_Res_Load(G_Res_Type inType, G_GameObject_ID inID, G_Res_Useage inUseage)
{
    if (inID == kG_GameObject_ID_None)
        return false;
    // An existing record is not loaded again; its use is only lowered toward Permanent (0) and the
    // call reports success.
    if (G_Res_Record* record = Priv_FindRecord(inType, inID)) {
        if (inUseage < record->useage)
            record->useage = inUseage;
        return true;
    }
    // The sound and sprite loaders log a resource that will not load.
    bool loaded = false;
    if (const Priv_Loader* loader = Priv_GetLoader(inType)) {
        if (loader->load != nullptr)
            loaded = loader->load(inID, inUseage);
        else
            G_Res_LogLoadFailure(inType, inID);
    } else {
        char name[5];
        G_GameObject_GetStringID(inID, name);
        U_App_Log("    RESOURCE FAILURE: Couldn't load a %s resource. Type:  %i, ID:  '%s'.", "Unknown",
                  static_cast<int>(inType), name);
    }
    // Only a successful load is recorded, so a failed one leaves no record and the next call tries
    // the loader again.
    if (!loaded)
        return false;
    G_Res_Record* record = new (std::nothrow) G_Res_Record{kU_Utils_IntegrityWord, inType, inUseage, inID};
    if (record == nullptr)
        U_Assert_MemFailure("newResourcePtr", "G_Resource", 176);
    // The list is made here as well so that a load before G_Res_Init still has somewhere to record
    // the resource.
    if (sPriv_ListPtr == nullptr) {
        sPriv_ListPtr = new (std::nothrow) U_LinkedList;
        if (sPriv_ListPtr == nullptr)
            U_Assert_MemFailure("sPriv_ListPtr", "G_Resource", 99);
    }
    sPriv_ListPtr->CreateAndAddLink(record);
    return true;
}

void G_Res_UnloadAll(G_Res_Type inType)
{
    if (sPriv_ListPtr == nullptr)
        return;
    const int32_t count = sPriv_ListPtr->GetNumLinks();
    U_LinkRef ref;
    for (int32_t i = 0; i < count; ++i) {
        G_Res_Record* record = static_cast<G_Res_Record*>(sPriv_ListPtr->GetNextLinkObject(ref));
        // Records of other types stay in the list untouched.
        if (record->type != inType)
            continue;
        const Priv_Loader* loader = Priv_GetLoader(inType);
        // A record is forgotten even when its type has no unloader.
        if (loader != nullptr && loader->unload != nullptr)
            loader->unload(record->id);
        delete record;
        sPriv_ListPtr->DeleteLink(ref.link, ref);
    }
}

bool G_Res_CanBeLoaded(G_Res_Type inType, G_GameObject_ID inID)
{
    // Only the tag index is consulted: a sound type maps to a sound tag and every other type to an
    // 8-bit image tag, whether or not the resource is loaded.
    const U_Pak_TagType tagType = inType == kG_Res_Type_Sound ? kU_Pak_TagType_Sound : kU_Pak_TagType_Image8;
    return U_Pak_Tag_IsInIndex(tagType, inID);
}

bool G_Res_IsLoaded(G_Res_Type inType, G_GameObject_ID inID) { return Priv_FindRecord(inType, inID) != nullptr; }

void G_Res_LoadPermData()
{
    U_App_Log("    Loading Permanent Sprite IDs");
    Priv_LoadIDList(kG_Res_TagID_IDList_GameSprites, sPriv_SpriteIDs, kG_Res_NumPermSpriteIDs);
    U_App_Log("    Loading Permanent Sound IDs");
    Priv_LoadIDList(kG_Res_TagID_IDList_GameSounds, sPriv_SoundIDs, kG_Res_NumPermSoundIDs);
    U_App_Log("    Loading Permanent Rects");
    for (int i = 0; i < kG_Res_NumPermRects; ++i)
        U_Pak_GetRect(kG_Res_TagID_RectList_Interface, static_cast<unsigned>(i), sPriv_Rects[i]);
    // The numbers are read between the rectangles and the colours, each table in turn, in the
    // order the log lines show.
    G_Res_Priv_LoadPermFloats();
    U_App_Log("    Loading Permanent Colors");
    for (int i = 0; i < kG_Res_NumPermColors; ++i)
        sPriv_Colors[i] = U_Pak_GetColor(kG_Res_TagID_ColorList_Game, static_cast<unsigned>(i));
    U_App_Log("    Loading Permanent Object IDs");
    Priv_LoadIDList(kG_Res_TagID_IDList_GameObjects, sPriv_ObjectIDs, kG_Res_NumPermObjectIDs);
}

void G_Res_LoadPermGameStrings()
{
    U_App_Log("    Loading Game Strings");
    // Cleared first so each slot is terminated even if a string fills its 128 bytes.
    std::memset(sPriv_GameStrings, 0, sizeof(sPriv_GameStrings));
    for (int i = 0; i < kG_Res_NumPermGameStrings; ++i) {
        if (!U_Pak_GetString(kG_Res_TagID_StringList_PermGameStrings, static_cast<unsigned>(i), sPriv_GameStrings[i],
                             kG_Res_PermGameStringSize)) {
            const char* fileName =
                U_Pak_Tag_GetFileName(kU_Pak_TagType_StringList, kG_Res_TagID_StringList_PermGameStrings);
            U_App_Log("\n    FILE DATA ERROR: Could not load String Index %i in File \"%s\"", i,
                      fileName != nullptr ? fileName : "");
            U_Assert_FileFailure("FALSE", "G_Resource", 610);
        }
    }
}

void G_Res_GetInterfaceString(unsigned inIndex, const char* inOperation, const char* inFile, unsigned inLine,
                              U_Utils_String256 outText)
{
    // The read is limited to the size of U_Utils_String256.
    if (!U_Pak_GetString(kG_Res_TagID_StringList_Interface, inIndex, outText, sizeof(U_Utils_String256)))
        U_Assert_FileFailure(inOperation, inFile, inLine);
}

void G_Res_LogLoadFailure(G_Res_Type inType, G_GameObject_ID inID)
{
    char name[5];
    G_GameObject_GetStringID(inID, name);
    U_App_Log("    RESOURCE FAILURE: Couldn't load a %s resource. Type:  %i, ID:  '%s'.",
              inType == kG_Res_Type_Sound ? "Sound" : "Sprite", static_cast<int>(inType), name);
}

G_GameObject_ID G_Res_GetPermObjectID(int inIndex)
{
    // Both ends are checked, so a negative index also gives "none".
    return inIndex >= 0 && inIndex < kG_Res_NumPermObjectIDs ? sPriv_ObjectIDs[inIndex] : kG_GameObject_ID_None;
}

G_GameObject_ID G_Res_GetPermSpriteID(int inIndex)
{
    return inIndex >= 0 && inIndex < kG_Res_NumPermSpriteIDs ? sPriv_SpriteIDs[inIndex] : kG_GameObject_ID_None;
}

G_GameObject_ID G_Res_GetPermSoundID(int inIndex)
{
    return inIndex >= 0 && inIndex < kG_Res_NumPermSoundIDs ? sPriv_SoundIDs[inIndex] : kG_GameObject_ID_None;
}

void G_Res_GetPermRect(int inIndex, U_Rect& outRect)
{
    outRect = inIndex >= 0 && inIndex < kG_Res_NumPermRects ? sPriv_Rects[inIndex] : kPriv_ZeroRect;
}

float G_Res_GetPermFloat(int inIndex)
{
    return inIndex >= 0 && inIndex < kG_Res_NumPermFloats ? sPriv_Floats[inIndex] : 0.0f;
}

int32_t G_Res_GetPermInt(int inIndex) { return U_Utils_TruncateToInt(G_Res_GetPermFloat(inIndex)); }

const char* G_Res_GetPermGameString(G_Res_PermGameStringIndex inIndex)
{
    // The enum is taken as a plain int so that a value outside the named range, including a
    // negative one, gives an empty text.
    const int index = static_cast<int>(inIndex);
    return index >= 0 && index < kG_Res_NumPermGameStrings ? sPriv_GameStrings[index] : "";
}

// Fuzzes what the game reads from a pack at start-up, behind the checksum test: every unit,
// weapon and player definition in the pack is parsed (each on its own, so that one that ends
// in a fatal report does not hide the others) and every level is loaded with its objects.
#include "FuzzPakCrc.h"

#include "G_Level.h"
#include "G_PlayerDefinitions.h"
#include "G_Res.h"
#include "G_UnitDef.h"
#include "G_WeaponDefinitions.h"
#include "U_LinkedList.h"

#include <cstring>
#include <memory>

namespace {
// Sprites named by definitions load as far as the resource registry is concerned.
bool Priv_FakeSpriteLoad(G_GameObject_ID, G_Res_Useage) { return true; }
void Priv_FakeSpriteUnload(G_GameObject_ID) {}

struct Priv_TextFree {
    void operator()(char* inText) const { U_Mem_Ptr_Dispose(inText); }
};
struct Priv_UnitFree {
    void operator()(G_UnitDef* inUnit) const { G_UnitDef_Dispose(inUnit); }
};
struct Priv_WeaponFree {
    void operator()(G_WepDef* inDef) const { G_WepDef_Dispose(inDef); }
};

// Parses the n-th definition of a type into a new record; false when there is none.
template <typename T, typename Free>
bool Priv_ParseNth(int n, U_Pak_TagType inType, void (*inSetToDefaults)(T*),
                   void (*inParse)(G_GameObject_ID, char*, T*))
{
    try {
        G_GameObject_ID id = kG_GameObject_ID_None;
        std::unique_ptr<char, Priv_TextFree> text(G_UnitDef_GetDefinitionText(n, inType, id));
        if (text == nullptr)
            return id != kG_GameObject_ID_None;
        std::unique_ptr<T, Free> record(new T);
        std::memset(static_cast<void*>(record.get()), 0, sizeof(T));
        inSetToDefaults(record.get());
        inParse(id, text.get(), record.get());
    } catch (const FuzzPak_FatalReport&) {
    }
    return true;
}

struct Priv_PlayerFree {
    void operator()(G_PlayerDef* inDef) const { delete inDef; }
};

void Priv_LoadLevels()
{
    for (int32_t n = 0;; ++n) {
        G_GameObject_ID id = kG_GameObject_ID_None;
        void* data = nullptr;
        try {
            data = U_Pak_GetPtrToNextTagData(n, kU_Pak_TagType_Level, id);
        } catch (const FuzzPak_FatalReport&) {
        }
        U_Mem_Ptr_Dispose(data);
        if (id == kG_GameObject_ID_None)
            return;
        U_LinkedList objects;
        try {
            G_Level header;
            G_Level_LoadByID(static_cast<long>(id), &header, &objects);
        } catch (const FuzzPak_FatalReport&) {
        }
        G_Level_DisposeLevelObjects(&objects);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    FuzzPak_InFolder inFolder;
    G_Res_SetLoader(kG_Res_Type_Sprite, Priv_FakeSpriteLoad, Priv_FakeSpriteUnload);
    FuzzPak_WritePackWithFixedCRCs(inData, inSize);
    try {
        U_Pak_BuildTagIndex(false, false);
    } catch (const FuzzPak_FatalReport&) {
        return 0;
    }
    for (int n = 0; Priv_ParseNth<G_UnitDef, Priv_UnitFree>(n, kU_Pak_TagType_UnitDef, G_UnitDef_SetToDefaults,
                                                              G_UnitDef_Priv_ParseFile);
         ++n) {
    }
    for (int n = 0; Priv_ParseNth<G_WepDef, Priv_WeaponFree>(n, kU_Pak_TagType_WeaponDef, G_WepDef_SetToDefaults,
                                                               G_WepDef_Priv_ParseFile);
         ++n) {
    }
    for (int n = 0; Priv_ParseNth<G_PlayerDef, Priv_PlayerFree>(n, kU_Pak_TagType_PlayerDef,
                                                                  G_PlayerDef_SetToDefaults, G_PlayerDef_Priv_ParseFile);
         ++n) {
    }
    Priv_LoadLevels();
    G_Res_UnloadAll(kG_Res_Type_Sprite);
    return 0;
}

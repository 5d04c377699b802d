// The fifteen tag types: their identifiers (which also name their folders, in " Data/Local"
// and inside the packs), the file suffixes the tag index accepts for each, and the one suffix
// the content tool gives its pack entries.
#pragma once
#include "F_ID.h"

constexpr F_ID kF_TagType_Image8 = F_ID_Make("im08");
constexpr F_ID kF_TagType_Image16 = F_ID_Make("im16");
constexpr F_ID kF_TagType_Sound = F_ID_Make("soun");
constexpr F_ID kF_TagType_StringList = F_ID_Make("stli");
constexpr F_ID kF_TagType_FloatList = F_ID_Make("flli");
constexpr F_ID kF_TagType_WeaponDef = F_ID_Make("wede");
constexpr F_ID kF_TagType_RectList = F_ID_Make("reli");
constexpr F_ID kF_TagType_IDList = F_ID_Make("edli");
constexpr F_ID kF_TagType_ColorList = F_ID_Make("coli");
constexpr F_ID kF_TagType_TextFormat = F_ID_Make("tefo");
constexpr F_ID kF_TagType_PlayerDef = F_ID_Make("plde");
constexpr F_ID kF_TagType_Prefs = F_ID_Make("pref");
constexpr F_ID kF_TagType_Film = F_ID_Make("film");
constexpr F_ID kF_TagType_UnitDef = F_ID_Make("unde");
constexpr F_ID kF_TagType_Level = F_ID_Make("leve");

constexpr int kF_TagType_Count = 15;
constexpr int kF_TagType_MaxSuffixes = 15;
// The longest suffix the index compares (with its ".").
constexpr int kF_TagType_MaxSuffixLength = 15;

struct F_TagType {
    F_ID type;
    const char* packSuffix;                        // what the content tool writes
    const char* suffixes[kF_TagType_MaxSuffixes];  // what the index accepts, in search order
};

// The types in the order the index scans their folders and searches their suffixes.
extern const F_TagType kF_TagTypes[kF_TagType_Count];

// The type whose accepted suffixes hold inSuffix exactly (with its "."); false when none does
// or it is longer than kF_TagType_MaxSuffixLength.
bool F_TagType_FromSuffix(const char* inSuffix, F_ID& outType);
// The table entry of a type, or NULL for an identifier that is no tag type.
const F_TagType* F_TagType_Find(F_ID inType);

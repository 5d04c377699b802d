// The tag type table and its look-ups.
#include "F_TagTypes.h"

#include <cstring>

// Each row holds the type, the suffix for pack entries, then up to kF_TagType_MaxSuffixes accepted
// suffixes. Slots left out of a row's initializer are null, which is why the look-up skips nulls.
// Case variants are listed one by one because matching is exact. Rows are searched in order, so a
// suffix listed under two types would resolve to the earlier row.
const F_TagType kF_TagTypes[kF_TagType_Count] = {
    {kF_TagType_Image8, ".gif", {".im08", ".Im08", ".IM08", ".gif", ".GIF", ".giff", ".GIFf", ".GIFF"}},
    {kF_TagType_Image16, ".tga", {".im16", ".Im16", ".IM16", ".tga", ".TGA", ".Targa", ".targa", ".TARGA"}},
    {kF_TagType_Sound,
     ".aiff",
     {".snd", ".Snd", ".SND", ".sound", ".Sound", ".SOUND", ".aif", ".Aif", ".AIF", ".aiff", ".Aiff", ".AIFF", ".ima",
      ".IMA"}},
    {kF_TagType_StringList,
     ".stli",
     {".txt", ".Txt", ".TXT", ".text", ".Text", ".TEXT", ".string", ".String", ".STRING", ".stli", ".Stli", ".STLI"}},
    {kF_TagType_FloatList, ".flli", {".flt", ".Flt", ".FLT", ".float", ".Float", ".FLOAT", ".flli", ".Flli", ".FLLI"}},
    {kF_TagType_WeaponDef, ".wede", {".we", ".WE", ".wep", ".Wep", ".WEP", ".wede", ".Wede", ".WEDE"}},
    {kF_TagType_RectList,
     ".reli",
     {".rect", ".Rect", ".RECT", ".reli", ".Reli", ".RELI", ".rectlist", ".RectList", ".RECTLIST"}},
    {kF_TagType_IDList, ".idli", {".id", ".ID", ".Id", ".idli", ".IDLI", ".Idli", ".idlist", ".IDLIST", ".IDList"}},
    {kF_TagType_ColorList,
     ".coli",
     {".co", ".CO", ".Co", ".coli", ".COLI", ".Coli", ".color", ".COLOR", ".Color", ".colorlist", ".COLORLIST",
      ".ColorList"}},
    {kF_TagType_TextFormat,
     ".tefo",
     {".tefo", ".Tefo", ".TEFO", ".textformat", ".TEXTFORMAT", ".Textformat", ".TextFormat"}},
    {kF_TagType_PlayerDef, ".plde", {".plde", ".Plde", ".PLDE", ".player", ".PLAYER", ".Player"}},
    {kF_TagType_Prefs, ".pref", {".pref", ".Pref", ".PREF"}},
    {kF_TagType_Film, ".film", {".film", ".Film", ".FILM"}},
    {kF_TagType_UnitDef, ".unde", {".unde", ".Unde", ".UNDE", ".unitdef", ".UnitDef", ".UNITDEF", ".unit"}},
    {kF_TagType_Level, ".leve", {".lvl", ".Lvl", ".LVL", ".leve", ".Leve", ".LEVE", ".level", ".Level", ".LEVEL"}},
};

// Scans every row and every suffix slot; the first exact match wins. For example, ".TGA" gives
// kF_TagType_Image16, while ".Tga" matches nothing and gives false.
bool F_TagType_FromSuffix(const char* inSuffix, F_ID& outType)
{
    // Input longer than this cannot match any listed suffix (the longest listed has ten
    // characters), so it is rejected before the scan.
    if (std::strlen(inSuffix) > static_cast<size_t>(kF_TagType_MaxSuffixLength))
        return false;
    for (const F_TagType& entry : kF_TagTypes)
        for (const char* suffix : entry.suffixes)
            if (suffix != nullptr && std::strcmp(suffix, inSuffix) == 0) {
                // outType is written only on a match; on false the caller's value is left as it
                // was.
                outType = entry.type;
                return true;
            }
    return false;
}

// Linear search; a returned pointer points into the static table and stays valid for the program's
// life.
const F_TagType* F_TagType_Find(F_ID inType)
{
    for (const F_TagType& entry : kF_TagTypes)
        if (entry.type == inType)
            return &entry;
    return nullptr;
}

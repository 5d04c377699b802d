// Packs and the data folder.
#include "T_Pack.h"

#include "T_Zip.h"
#include "U_Pak.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

namespace {

std::string Priv_TypeText(G_GameObject_ID inType)
{
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i)
        text[static_cast<size_t>(i)] = static_cast<char>((inType >> (8 * i)) & 0xFF);
    return text;
}

// One suffix per type, each one the tag index accepts for it.
const char* Priv_Suffix(G_GameObject_ID inType)
{
    switch (inType) {
    case kU_Pak_TagType_Image8: return ".gif";
    case kU_Pak_TagType_Image16: return ".tga";
    case kU_Pak_TagType_Sound: return ".aiff";
    case kU_Pak_TagType_StringList: return ".stli";
    case kU_Pak_TagType_FloatList: return ".flli";
    case kU_Pak_TagType_WeaponDef: return ".wede";
    case kU_Pak_TagType_RectList: return ".reli";
    case kU_Pak_TagType_IDList: return ".idli";
    case kU_Pak_TagType_ColorList: return ".coli";
    case kU_Pak_TagType_TextFormat: return ".tefo";
    case kU_Pak_TagType_PlayerDef: return ".plde";
    case kU_Pak_TagType_Prefs: return ".pref";
    case kU_Pak_TagType_Film: return ".film";
    case kU_Pak_TagType_UnitDef: return ".unde";
    case kU_Pak_TagType_Level: return ".leve";
    default: throw std::runtime_error("unknown tag type " + Priv_TypeText(inType));
    }
}

void Priv_WriteWhole(const std::filesystem::path& inPath, const T_Bytes& inBytes)
{
    const std::filesystem::path temporary = inPath.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(inBytes.data()), static_cast<std::streamsize>(inBytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, inPath);
}

} // namespace

std::string T_Pack_EntryName(const T_Tag& inTag)
{
    return Priv_TypeText(inTag.type) + "/" + inTag.resourceName + "[" + inTag.id + "]" + Priv_Suffix(inTag.type);
}

void T_Packs::Add(const std::string& inPack, G_GameObject_ID inType, const std::string& inID,
                  const std::string& inResourceName, T_Bytes inData)
{
    // The index reads at most 31 characters of a name and takes the suffix from the first ".".
    if (inID.size() != 4 || inID.find_first_of("[]./") != std::string::npos)
        throw std::runtime_error("tag identifier must be four plain characters: " + inID);
    if (inResourceName.empty() || inResourceName.size() > 31 ||
        inResourceName.find_first_of("[]./") != std::string::npos)
        throw std::runtime_error("bad resource name: " + inResourceName);
    if (inData.empty())
        throw std::runtime_error("empty tag: " + inResourceName);
    T_Tag tag{inType, inID, inResourceName, std::move(inData)};
    const std::string entry = T_Pack_EntryName(tag);
    if (entry.size() - 5 > 31)
        throw std::runtime_error("file name too long for the tag index: " + entry);
    for (const T_Tag* other : Tags())
        if (other->type == inType && other->id == inID)
            throw std::runtime_error("tag made twice: " + entry);
    std::vector<T_Tag>& pack = fPacks[inPack];
    fOrder.emplace_back(inPack, pack.size());
    pack.push_back(std::move(tag));
}

std::vector<const T_Tag*> T_Packs::Tags() const
{
    std::vector<const T_Tag*> tags;
    for (const auto& [pack, index] : fOrder)
        tags.push_back(&fPacks.at(pack)[index]);
    return tags;
}

std::map<std::string, T_Bytes> T_Packs::Build() const
{
    std::map<std::string, T_Bytes> archives;
    for (const auto& [name, tags] : fPacks) {
        T_Zip zip;
        for (const T_Tag& tag : tags)
            zip.AddEntry(T_Pack_EntryName(tag), tag.data);
        archives[std::string(kT_Pack_NamePrefix) + name + ".zip"] = zip.Finish();
    }
    return archives;
}

void T_Pack_WriteDataFolder(const std::string& inDataFolder, const std::map<std::string, T_Bytes>& inPacks)
{
    namespace fs = std::filesystem;
    const fs::path data(inDataFolder);
    // Joining: the type list of the tag index (kU_Pak_TagTypes) once its table is linked in.
    const G_GameObject_ID types[] = {kU_Pak_TagType_Image8, kU_Pak_TagType_Image16, kU_Pak_TagType_Sound,
                                     kU_Pak_TagType_StringList, kU_Pak_TagType_FloatList, kU_Pak_TagType_WeaponDef,
                                     kU_Pak_TagType_RectList, kU_Pak_TagType_IDList, kU_Pak_TagType_ColorList,
                                     kU_Pak_TagType_TextFormat, kU_Pak_TagType_PlayerDef, kU_Pak_TagType_Prefs,
                                     kU_Pak_TagType_Film, kU_Pak_TagType_UnitDef, kU_Pak_TagType_Level};
    for (G_GameObject_ID type : types)
        fs::create_directories(data / "Local" / Priv_TypeText(type));
    const fs::path paks = data / "Paks";
    fs::create_directories(paks);
    std::set<std::string> made;
    for (const auto& [name, bytes] : inPacks) {
        Priv_WriteWhole(paks / name, bytes);
        made.insert(name);
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(paks)) {
        const std::string name = entry.path().filename().string();
        const bool ours = name.rfind(kT_Pack_NamePrefix, 0) == 0 && entry.path().extension() == ".zip";
        if (ours && made.count(name) == 0)
            fs::remove(entry.path());
    }
}

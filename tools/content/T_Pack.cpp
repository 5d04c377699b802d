// Packs and the data folder.
#include "T_Pack.h"

#include "F_TagTypes.h"
#include "F_Zip.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

namespace {

// The suffix the content tool gives pack entries of the type.
const char* Priv_Suffix(F_ID inType)
{
    // Unknown types throw, so no entry is ever named without a suffix.
    const F_TagType* type = F_TagType_Find(inType);
    if (type == nullptr)
        throw std::runtime_error("unknown tag type " + F_ID_Text(inType));
    return type->packSuffix;
}

// Writes to a ".part" file beside the target and renames it over the target, so the target holds
// either its old bytes or the complete new ones. The inner scope closes the stream before the
// rename.
void Priv_WriteWhole(const std::filesystem::path& inPath, const F_Bytes& inBytes)
{
    const std::filesystem::path temporary = inPath.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(inBytes.data()), static_cast<std::streamsize>(inBytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + temporary.string());
    }
    // An existing pack of the same name is replaced by the rename.
    std::filesystem::rename(temporary, inPath);
}

} // namespace

std::string T_Pack_EntryName(const T_Tag& inTag)
{
    return F_ID_Text(inTag.type) + "/" + inTag.resourceName + "[" + inTag.id + "]" + Priv_Suffix(inTag.type);
}

void T_Packs::Add(const std::string& inPack, F_ID inType, const std::string& inID,
                  const std::string& inResourceName, F_Bytes inData)
{
    // The index reads at most 31 characters of a name and takes the suffix from the first ".".
    if (inID.size() != 4 || inID.find_first_of("[]./") != std::string::npos)
        throw std::runtime_error("tag identifier must be four plain characters: " + inID);
    // Resource names must be 1 to 31 characters, free of the characters that delimit the entry
    // name.
    if (inResourceName.empty() || inResourceName.size() > 31 ||
        inResourceName.find_first_of("[]./") != std::string::npos)
        throw std::runtime_error("bad resource name: " + inResourceName);
    if (inData.empty())
        throw std::runtime_error("empty tag: " + inResourceName);
    T_Tag tag{inType, inID, inResourceName, std::move(inData)};
    const std::string entry = T_Pack_EntryName(tag);
    // The entry name less its first five characters must fit within the index's 31.
    if (entry.size() - 5 > 31)
        throw std::runtime_error("file name too long for the tag index: " + entry);
    // Searches every tag in every pack, so an identifier repeated in another pack is caught too;
    // each Add costs time in proportion to the tags already made.
    for (const T_Tag* other : Tags())
        if (other->type == inType && other->id == inID)
            throw std::runtime_error("tag made twice: " + entry);
    // The pack is made on first use. The order keeps pack name and index rather than pointers,
    // because push_back can move the vector's elements.
    std::vector<T_Tag>& pack = fPacks[inPack];
    fOrder.emplace_back(inPack, pack.size());
    pack.push_back(std::move(tag));
}

// The pointers point into the packs' vectors and may be left dangling by a later Add.
std::vector<const T_Tag*> T_Packs::Tags() const
{
    std::vector<const T_Tag*> tags;
    for (const auto& [pack, index] : fOrder)
        tags.push_back(&fPacks.at(pack)[index]);
    return tags;
}

// Makes one zip per pack, in pack-name order, with entries in the order they were added; "Music"
// becomes "Corvane Music.zip". A failed AddEntry throws.
std::map<std::string, F_Bytes> T_Packs::Build() const
{
    std::map<std::string, F_Bytes> archives;
    for (const auto& [name, tags] : fPacks) {
        F_Zip_Writer zip;
        for (const T_Tag& tag : tags)
            if (!zip.AddEntry(T_Pack_EntryName(tag), tag.data.data(), tag.data.size()))
                throw std::runtime_error("Zip entry out of range: " + T_Pack_EntryName(tag));
        archives[std::string(kT_Pack_NamePrefix) + name + ".zip"] = zip.Finish();
    }
    return archives;
}

void T_Pack_WriteDataFolder(const std::string& inDataFolder, const std::map<std::string, F_Bytes>& inPacks)
{
    namespace fs = std::filesystem;
    const fs::path data(inDataFolder);
    // create_directories leaves existing folders and their files as they are, so what the player
    // saved in Local stays.
    for (const F_TagType& type : kF_TagTypes)
        fs::create_directories(data / "Local" / F_ID_Text(type.type));
    const fs::path paks = data / "Paks";
    fs::create_directories(paks);
    std::set<std::string> made;
    for (const auto& [name, bytes] : inPacks) {
        Priv_WriteWhole(paks / name, bytes);
        made.insert(name);
    }
    // Stale packs are removed only after every new pack is written.
    for (const fs::directory_entry& entry : fs::directory_iterator(paks)) {
        const std::string name = entry.path().filename().string();
        // Only ".zip" files whose names start with the prefix count as the generator's: "Corvane
        // Old.zip" is removed if it was not built, while "Other.zip" and leftover ".part" files
        // are kept.
        const bool ours = name.rfind(kT_Pack_NamePrefix, 0) == 0 && entry.path().extension() == ".zip";
        if (ours && made.count(name) == 0)
            fs::remove(entry.path());
    }
}

// The tags the generator makes, gathered into named resource packs, and the writing of the
// whole " Data" folder: the packs into " Data/Paks" and the fifteen empty type folders of
// " Data/Local", without touching what the player saved there.
#pragma once
#include "F_Bytes.h"
#include "F_ID.h"

#include <map>
#include <string>
#include <vector>

struct T_Tag {
    F_ID type;
    std::string id;            // four characters
    std::string resourceName;  // what the game shows and logs for the tag
    F_Bytes data;
};

// The pack entry's name: "<type>/<resource name>[<id>].<suffix>".
std::string T_Pack_EntryName(const T_Tag& inTag);

class T_Packs {
public:
    // Adds a tag to the named pack (made on first use). Identifiers must be unique per type
    // across all packs, as the game's tag index demands.
    void Add(const std::string& inPack, F_ID inType, const std::string& inID,
             const std::string& inResourceName, F_Bytes inData);
    // Pack file name (e.g. "Corvane Music.zip") to its archive bytes.
    std::map<std::string, F_Bytes> Build() const;
    // Every tag, in the order added.
    std::vector<const T_Tag*> Tags() const;

private:
    std::map<std::string, std::vector<T_Tag>> fPacks;
    std::vector<std::pair<std::string, size_t>> fOrder;
};

// Prefix of every pack the generator owns: packs of that name that it no longer makes are
// removed; other files in " Data/Paks" are left alone.
constexpr const char* kT_Pack_NamePrefix = "Corvane ";

// Writes the packs into <data folder>/Paks (each replaced whole, never half written) and
// makes the local type folders.
void T_Pack_WriteDataFolder(const std::string& inDataFolder, const std::map<std::string, F_Bytes>& inPacks);

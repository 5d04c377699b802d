// Sprite groups as plate tags.
#include "T_Sprites.h"

#include "F_TagTypes.h"
#include "T_Plate.h"

#include <cctype>
#include <stdexcept>

void T_Sprites_AddGroup(T_Packs& ioPacks, const std::string& inPack, const std::string& inID,
                        const std::string& inName, const std::vector<T_Image>& inFrames)
{
    std::string alphaID = inID;
    bool hasLower = false;
    // The alpha identifier is the upper-cased copy. At least one lower-case letter is needed so
    // that the two tag identifiers differ.
    for (char& c : alphaID) {
        hasLower = hasLower || std::islower(static_cast<unsigned char>(c));
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // An identifier without lower-case letters would be its own alpha plate.
    if (!hasLower)
        throw std::runtime_error("a sprite identifier needs a lower-case letter: " + inID);
    // T_Plate_Build throws on an empty list or an oversized frame before either Add, so a failed
    // group adds neither tag.
    T_Plate_Pair plates = T_Plate_Build(inFrames);
    ioPacks.Add(inPack, kF_TagType_Image8, inID, inName + " IC", std::move(plates.colorGif));
    ioPacks.Add(inPack, kF_TagType_Image8, alphaID, inName + " IA", std::move(plates.alphaGif));
}

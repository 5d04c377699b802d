// Fuzzes the weapon definition reader over one text, plain or (when it holds no type key)
// unscrambled first, with the parser's reports on; the record is freed with its spawn sets.
#include "G_WeaponDefinitions.h"
#include "U_Token.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    std::string text(reinterpret_cast<const char*>(inData), inSize);
    G_WepDef def;
    std::memset(&def, 0, sizeof(def));
    G_WepDef_SetToDefaults(&def);
    U_Token_SetUpForParsing("Fuzz[fuzz].wede", true);
    G_WepDef_Priv_ParseFile(G_GameObject_MakeID("fuzz"), text.data(), &def);
    G_WepDef_SetToDefaults(&def);
    return 0;
}

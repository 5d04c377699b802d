// Fuzzes the player definition reader over one text, plain or (when it holds no name key)
// unscrambled first, with the parser's reports on.
#include "G_PlayerDefinitions.h"
#include "U_Token.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    std::string text(reinterpret_cast<const char*>(inData), inSize);
    G_PlayerDef def;
    G_PlayerDef_SetToDefaults(&def);
    U_Token_SetUpForParsing("Fuzz[fuzz].plde", true);
    G_PlayerDef_Priv_ParseFile(G_GameObject_MakeID("fuzz"), text.data(), &def);
    return 0;
}

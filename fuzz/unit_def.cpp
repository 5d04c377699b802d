// Fuzzes the unit definition reader over one text, plain or (when it holds no name key)
// unscrambled first, with the parser's reports on; the record is freed with its spawn sets.
#include "G_UnitDef.h"
#include "U_Token.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    std::string text(reinterpret_cast<const char*>(inData), inSize);
    auto unit = std::make_unique<G_UnitDef>();
    std::memset(unit.get(), 0, sizeof(G_UnitDef));
    G_UnitDef_SetToDefaults(unit.get());
    U_Token_SetUpForParsing("Fuzz[fuzz].unde", true);
    G_UnitDef_Priv_ParseFile(G_GameObject_MakeID("fuzz"), text.data(), unit.get());
    G_UnitDef_SetToDefaults(unit.get());
    return 0;
}

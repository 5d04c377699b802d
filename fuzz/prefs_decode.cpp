// Fuzzes the preferences decoder: any bytes must decode without fault, every name must come
// out terminated inside its field, and a decoded record must survive writing and reading back.
#include "U_Prefs.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    auto prefs = std::make_unique<U_Prefs>();
    if (!U_Prefs_ReadRecord(inData, inSize, *prefs))
        return 0;
    for (int row = 0; row < kU_Prefs_NumHighScores; ++row) {
        if (strnlen(prefs->fHighScoreNames[row], kU_Prefs_NameSize) >= kU_Prefs_NameSize ||
            strnlen(prefs->fHighScoreLevelNames[row], kU_Prefs_LevelNameSize) >= kU_Prefs_LevelNameSize)
            std::abort();
    }
    for (int player = 0; player < kU_Prefs_NumPlayers; ++player) {
        if (strnlen(prefs->fPlayerNames[player], kU_Prefs_NameSize) >= kU_Prefs_NameSize)
            std::abort();
    }

    std::vector<uint8_t> once(kU_Prefs_RecordSize);
    U_Prefs_WriteRecord(*prefs, once.data());
    auto again = std::make_unique<U_Prefs>();
    if (!U_Prefs_ReadRecord(once.data(), once.size(), *again))
        std::abort();
    std::vector<uint8_t> twice(kU_Prefs_RecordSize);
    U_Prefs_WriteRecord(*again, twice.data());
    if (once != twice)
        std::abort();
    return 0;
}

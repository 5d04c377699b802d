// Fuzzes the film loader: any bytes either load or are refused without fault, and a loaded
// film plays both players to their end reading only inside the film.
#include "G_Film.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    auto film = std::make_unique<G_Film>();
    const int32_t size = inSize > INT32_MAX ? INT32_MAX : static_cast<int32_t>(inSize);
    if (!film->LoadFromBytes(inData, size, "fuzz"))
        return 0;
    long level, seed;
    G_Game_Type type;
    film->StartPlayback(&level, &type, &seed);
    for (int frame = 0; frame <= kG_Film_MaxFrames + 1; ++frame) {
        G_Input_PlayerInputs inputs{};
        film->GetInputs(kG_Game_PlayerNum_0, &inputs);
        film->GetInputs(kG_Game_PlayerNum_1, &inputs);
        if (film->IsFinished())
            return 0;
    }
    std::abort();  // a film holds at most kG_Film_MaxFrames frames
}

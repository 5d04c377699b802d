// Fuzzes the tagged-text parser: every typed reader in file order, the destructive split
// and the non-destructive search, over one terminated text.
#include "U_Token.h"

#include <cstddef>
#include <cstdint>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    const std::string text(reinterpret_cast<const char*>(inData), inSize);
    const char* keys[] = {"#a_ID", "#b_INT", "#c_FLOAT", "#d_BOOL", "#e_STR", "#f_COLOR", "#g_RECT"};
    U_Token_SetUpForParsing("Fuzz[fuzz].unit", true);
    // Twice round, so that every reader also runs after every other.
    int position = 0;
    for (int round = 0; round < 2; ++round) {
        G_GameObject_ID id = kG_GameObject_ID_None;
        int number = 0;
        float real = 0.0f;
        bool flag = false;
        char name[8];
        uint16_t pixel = 0;
        U_Rect rect;
        U_Token_GetID(text.c_str(), position, keys[0], id);
        U_Token_GetInt(text.c_str(), position, keys[1], number);
        U_Token_GetFloat(text.c_str(), position, keys[2], real);
        U_Token_GetBoolean(text.c_str(), position, keys[3], flag);
        U_Token_GetString(text.c_str(), position, keys[4], name, sizeof(name));
        U_Token_GetColor(text.c_str(), position, keys[5], pixel);
        U_Token_GetRect(text.c_str(), position, keys[6], rect);
        position = 0;
    }
    // The list walk: each search from the previous value, on a restored copy.
    int at = 0;
    for (int entry = 0; entry < 64; ++entry) {
        std::string copy = text;
        int next = 0, length = 0;
        char* value = U_Token_Get(copy.data(), at, "#", next, "<", ">");
        const char* found = U_Token_Find(text.c_str(), at, "#", next, length, "<", ">");
        if (value == nullptr || found == nullptr)
            break;
        at = next;
    }
    std::string copy = text;
    U_Token_Get(copy.data(), "#", "<", ">");
    return 0;
}

// The content generator's entry: builds every content area and writes the " Data" folder
// named on the command line.
#include "T_Areas.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder>\n", argc > 0 ? argv[0] : "corvane_content_tool");
        return 2;
    }
    try {
        T_Packs packs;
        T_Areas_BuildAll(packs);
        T_Pack_WriteDataFolder(argv[1], packs.Build());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "content generator: %s\n", error.what());
        return 1;
    }
    return 0;
}

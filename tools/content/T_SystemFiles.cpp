// The system files the generator reads: the DejaVu outline fonts of its lettering.
#include "T_SystemFiles.h"

#include <stdexcept>

#ifndef CORVANE_FONT_DIR
// The default directory; defining CORVANE_FONT_DIR at build time replaces it.
#define CORVANE_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

const std::vector<T_SystemFile>& T_SystemFiles()
{
    // Function-local statics are built once, on first call, so the returned reference stays valid
    // for the whole run.
    static const std::string dir = CORVANE_FONT_DIR;
    static const std::vector<T_SystemFile> files = {
        {dir + "/DejaVuSans.ttf", "fonts-dejavu-core"},
        {dir + "/DejaVuSans-Bold.ttf", "fonts-dejavu-core"},
        {dir + "/DejaVuSansCondensed-Bold.ttf", "fonts-dejavu-extra"},
    };
    return files;
}

const T_SystemFile& T_SystemFiles_Find(const std::string& inFileName)
{
    for (const T_SystemFile& file : T_SystemFiles()) {
        const size_t slash = file.path.rfind('/');
        // Compares only the text after the last slash. A path with no slash makes rfind return
        // npos, npos + 1 wraps to 0, and the whole path is compared.
        if (file.path.compare(slash + 1, std::string::npos, inFileName) == 0)
            return file;
    }
    throw std::logic_error("the system file " + inFileName + " is not in the generator's table of system files");
}

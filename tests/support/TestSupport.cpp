// Shared test helpers and the test programs' main.
#include "TestSupport.h"

#include "Kit_Clock.h"
#include "Kit_System.h"
#include "Kit_Video.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

TestAppFolder::TestAppFolder(bool inWithDataFolder)
{
    char cwd[4096];
    // The directory in use before is kept so that the destructor can return to it; a failed getcwd
    // leaves it empty.
    if (::getcwd(cwd, sizeof(cwd)) != nullptr)
        fPreviousDir = cwd;
    std::string pattern = (std::filesystem::temp_directory_path() / "corvane-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in pattern itself and creates the folder.
    char* made = ::mkdtemp(pattern.data());
    if (made == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    fPath = made;
    if (inWithDataFolder)
        std::filesystem::create_directory(fPath + "/ Data");
    // The kit learns the folder before it becomes current. A failure to enter it throws, so
    // construction completes only inside the folder.
    Kit_SetApplicationFolder(fPath);
    if (::chdir(fPath.c_str()) != 0)
        throw std::runtime_error("cannot enter the temporary folder");
}

TestAppFolder::~TestAppFolder()
{
    // Leaves the folder before removing it; a failed return is ignored.
    if (!fPreviousDir.empty() && ::chdir(fPreviousDir.c_str()) != 0) {
    }
    std::error_code ignored;
    // Owner rights are restored first, so that folders a test made unreadable can still be
    // removed. Errors while clearing are ignored.
    std::filesystem::permissions(fPath, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(fPath, ignored);
    Kit_SetApplicationFolder("");
}

void TestInstallGameData(const TestAppFolder& inFolder, bool inWithDemoFilms)
{
    TestInstallGameDataIn(inFolder.Path(), inWithDemoFilms);
}

void TestInstallGameDataIn(const std::string& inFolder, bool inWithDemoFilms)
{
    namespace fs = std::filesystem;
    const std::string data = inFolder + "/ Data";
    fs::create_directories(data + "/Local");
    fs::create_directories(data + "/Paks");
    for (const fs::directory_entry& pack : fs::directory_iterator(std::string(CORVANE_DATA_DIR) + "/Paks"))
        if (pack.path().extension() == ".zip" && (inWithDemoFilms || pack.path().filename() != CORVANE_DEMO_PACK))
            fs::create_symlink(pack.path(), data + "/Paks/" + pack.path().filename().string());
    for (const char* type : {"im08", "im16", "soun", "stli", "flli", "wede", "reli", "edli", "coli", "tefo", "plde",
                             "pref", "film", "unde", "leve"})
        std::filesystem::create_directory(data + "/Local/" + type);
}

void TestUseHeadlessKit()
{
    Kit_SetHeadless(true);
    Kit_Clock_UseVirtual(0, 1);
    Kit_Video_KeepPresentedPages(true);
}

size_t TestCountOf(const std::string& inText, const std::string& inPart)
{
    size_t count = 0;
    // Searching again from at + 1 counts overlapping parts, so "aa" occurs twice in "aaa".
    for (size_t at = inText.find(inPart); at != std::string::npos; at = inText.find(inPart, at + 1))
        ++count;
    return count;
}

std::string TestReadFile(const std::string& inPath)
{
    // A file that cannot be opened gives an empty string.
    std::ifstream in(inPath, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void TestWriteFile(const std::string& inPath, const std::string& inBytes)
{
    std::ofstream out(inPath, std::ios::binary | std::ios::trunc);
    out << inBytes;
}

int main(int argc, char** argv)
{
    // Tests never open the machine's own window or sound device.
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    // Fatal reports are tested in child processes; the program has threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    return RUN_ALL_TESTS();
}

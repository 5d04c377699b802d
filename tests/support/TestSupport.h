// What the test programs share: a temporary application folder with its " Data" folder,
// headless kit set-up, and file helpers.
#pragma once
#include <string>

// A fresh application folder (with " Data" unless told otherwise) that becomes the current
// directory and the kit's application folder; removed with everything in it at the end.
class TestAppFolder {
public:
    explicit TestAppFolder(bool inWithDataFolder = true);
    ~TestAppFolder();
    TestAppFolder(const TestAppFolder&) = delete;
    TestAppFolder& operator=(const TestAppFolder&) = delete;

    const std::string& Path() const { return fPath; }
    std::string DataPath(const std::string& inName) const { return fPath + "/ Data/" + inName; }

private:
    std::string fPath;
    std::string fPreviousDir;
};

// Gives the folder's " Data" the game's generated packs (linked, not copied) and empty
// local type folders, so that the whole program can start in it. The pack of recorded
// demonstration films only when asked: tests that write demonstration films of their own
// count on finding those alone.
void TestInstallGameData(const TestAppFolder& inFolder, bool inWithDemoFilms = false);
// The same for any application folder.
void TestInstallGameDataIn(const std::string& inFolder, bool inWithDemoFilms = false);

// Headless kit with a virtual clock from 0 ms that moves 1 ms per read, so waits end.
void TestUseHeadlessKit();

std::string TestReadFile(const std::string& inPath);
// How often inPart occurs in inText (overlapping occurrences counted).
size_t TestCountOf(const std::string& inText, const std::string& inPart);
void TestWriteFile(const std::string& inPath, const std::string& inBytes);

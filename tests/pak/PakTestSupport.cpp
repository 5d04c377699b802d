// The pack tests' fixture.
#include "PakTestSupport.h"

#include "TestEngine.h"
#include "U_Utils.h"

#include <filesystem>

// The folder is made before the engine starts, and the engine runs without its core and with every
// message box written to stderr, so death tests can match box text in their expected output.
void PakTest::SetUp()
{
    fFolder = std::make_unique<TestAppFolder>();
    TestStartEngine({.boxes = &kTestBoxes_ToStderr, .core = false});
}

// Stops the engine before the folder is released, the reverse of SetUp's order, so the engine
// never outlives its folder.
void PakTest::TearDown()
{
    TestStopEngine();
    fFolder.reset();
}

std::string PakTest::WriteLocal(const std::string& inType, const std::string& inName, const std::string& inBytes)
{
    const std::string folder = DataPath("Local/" + inType);
    std::filesystem::create_directories(folder);
    TestWriteFile(folder + "/" + inName, inBytes);
    return folder + "/" + inName;
}

std::string PakTest::WritePack(const std::string& inName, const std::string& inBytes)
{
    std::filesystem::create_directories(DataPath("Paks"));
    TestWriteFile(DataPath("Paks/" + inName), inBytes);
    return DataPath("Paks/" + inName);
}

std::string PakTest::Log() const { return TestReadFile(DataPath("CorvaneWin32.log")); }

// Takes the text by value and scrambles that copy in place, so the caller's string is left
// unchanged.
std::string PakTest_Scramble(std::string inText)
{
    U_Utils_String_Encrypt(inText.data(), inText.size());
    return inText;
}

// The pack tests' fixture.
#include "PakTestSupport.h"

#include "Kit_System.h"
#include "U_App.h"
#include "U_Utils.h"

#include <cstdio>
#include <filesystem>

namespace {
const Kit_MessageBoxSink kPriv_Sink = {
    [](const std::string& inTitle, const std::string& inText) {
        std::fprintf(stderr, "BOX %s: %s\n", inTitle.c_str(), inText.c_str());
    },
    [](const std::string&, const std::string&) { return false; },
};
}  // namespace

void PakTest::SetUp()
{
    TestUseHeadlessKit();
    Kit_SetMessageBoxSink(&kPriv_Sink);
    fFolder = std::make_unique<TestAppFolder>();
    U_App_Log_Start(" Data", nullptr);
}

void PakTest::TearDown()
{
    fFolder.reset();
    Kit_SetMessageBoxSink(nullptr);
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

std::string PakTest_Scramble(std::string inText)
{
    U_Utils_String_Encrypt(inText.data(), inText.size());
    return inText;
}

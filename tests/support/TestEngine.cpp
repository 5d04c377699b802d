// The shared headless start and stop, the message-box sinks and the fixture base.
#include "TestEngine.h"

#include "G_Res.h"
#include "Kit_Clock.h"
#include "Kit_Input.h"
#include "Kit_Video.h"
#include "TestPermData.h"
#include "U_App.h"
#include "U_Error.h"
#include "U_Manager.h"
#include "U_Mem.h"
#include "U_Pak.h"
#include "WinMain.h"

#include <cstdio>
#include <fstream>

// Shows nothing, and its second function answers false to every Yes/No box.
const Kit_MessageBoxSink kTestBoxes_Quiet = {
    [](const std::string&, const std::string&) {},
    [](const std::string&, const std::string&) { return false; },
};

const Kit_MessageBoxSink kTestBoxes_ToFile = {
    [](const std::string& inTitle, const std::string&) {
        // The file is reopened in append mode for each box, so titles pile up across boxes and the
        // text is dropped.
        std::ofstream(kTestBoxesFile, std::ios::app) << inTitle << "\n";
    },
    [](const std::string&, const std::string&) { return false; },
};

const Kit_MessageBoxSink kTestBoxes_ToStderr = {
    [](const std::string& inTitle, const std::string& inText) {
        std::fprintf(stderr, "BOX %s: %s\n", inTitle.c_str(), inText.c_str());
    },
    [](const std::string&, const std::string&) { return false; },
};

namespace {
// What the running start began (and the hooks it replaced), for the stop.
struct Priv_Started {
    TestStart start;
    U_Error_Hooks previousHooks;
};
// Holds a value from TestStartEngine until TestStopEngine; while it is empty, the stop does
// nothing.
std::optional<Priv_Started> sPriv_Started;
}  // namespace

void TestStartEngine(const TestStart& inStart)
{
    // A second start without a stop keeps the hooks found before the first.
    sPriv_Started = Priv_Started{inStart, sPriv_Started ? sPriv_Started->previousHooks : U_Error_GetHooks()};

    TestUseHeadlessKit();
    Kit_Clock_UseVirtual(0, inStart.clockStepMs);
    Kit_SetMessageBoxSink(inStart.boxes);
    if (inStart.errorHooks)
        Main_InstallErrorHooks();
    if (inStart.window) {
        // ASSERT_TRUE returns from this function when it fails, so nothing after it is started.
        ASSERT_TRUE(Kit_Init()) << Kit_GetLastError();
        ASSERT_TRUE(Kit_Video_CreateWindow("Corvane")) << Kit_GetLastError();
    }
    U_App_ResetState();
    if (inStart.app)
        U_App_Init();
    if (inStart.keyboard)
        Kit_KeyboardInit();
    U_App_Log_Start(" Data", nullptr);
    if (inStart.core) {
        U_Manager_Init();
        U_Mem_Init();
    }
    if (inStart.permData) {
        TestWritePermData(*inStart.permData);
        U_Pak_Init();
        G_Res_Init();
        G_Res_LoadPermData();
    }
}

void TestStopEngine()
{
    if (!sPriv_Started)
        return;
    // Copied and cleared before anything is torn down, so a second stop finds nothing and returns
    // at once.
    const Priv_Started started = *sPriv_Started;
    sPriv_Started.reset();

    // Pieces stop in the reverse of their start order: resources before the tag index, and memory
    // before the manager registry.
    if (started.start.permData) {
        G_Res_ShutDown();
        U_Pak_ShutDown();
    }
    if (started.start.core) {
        U_Mem_ShutDown();
        U_Manager_ShutDown();
    }
    if (started.start.app)
        U_App_ShutDown();
    if (started.start.window) {
        Kit_Video_DestroyWindow();
        Kit_ShutDown();
    }
    Kit_Input_ClearScript();
    // Puts back the hooks saved at the first start, whether or not this start installed the
    // program's hooks.
    U_Error_SetHooks(started.previousHooks);
    Kit_SetMessageBoxSink(nullptr);
    Kit_SetHeadless(false);
    Kit_Clock_UseReal();
}

TestEngineFixture::TestEngineFixture()
{
    // The child of a death test must see this fixture's folder, so it is forked, not re-run.
    GTEST_FLAG_SET(death_test_style, "fast");
}

// The log is read from the data path of the fixture's application folder.
std::string TestEngineFixture::Log() const { return TestReadFile(fFolder.DataPath("CorvaneWin32.log")); }

std::string TestEngineFixture::Boxes() const { return TestReadFile(fFolder.Path() + "/" + kTestBoxesFile); }

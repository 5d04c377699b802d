// The headless start every engine test makes, in one place: the message-box sinks, one
// start (and its matching stop) with the pieces a test needs chosen by name, and the fixture
// base that owns the application folder the start works in.
#pragma once
#include "Kit_System.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

// Message-box sinks; each answers No to a Yes/No box.
extern const Kit_MessageBoxSink kTestBoxes_Quiet;     // shows nothing
extern const Kit_MessageBoxSink kTestBoxes_ToFile;    // each title, one a line, into kTestBoxesFile
extern const Kit_MessageBoxSink kTestBoxes_ToStderr;  // "BOX <title>: <text>" on stderr
// The file kTestBoxes_ToFile appends to, in the current folder (the application folder).
constexpr const char* kTestBoxesFile = "boxes.txt";

// The pieces of a start, to be given by name: `TestStartEngine({.window = true})`.
// Always: headless kit on the virtual clock, the sink, the tick state reset and the log in
// " Data" of the current folder.
struct TestStart {
    // The kit's message-box sink (nullptr: none, the kit prints the boxes on stderr).
    const Kit_MessageBoxSink* boxes = &kTestBoxes_Quiet;
    // Milliseconds the virtual clock moves at each read.
    uint32_t clockStepMs = 1;
    // Main_InstallErrorHooks(): a fatal report runs the program's shut-down sequence before it
    // ends the process. Off by default: the module tests check what their own module logs and
    // shows; with the hooks every report would also shut down every module of the program.
    bool errorHooks = false;
    // Kit_Init() and the headless window "Corvane" (what the display needs).
    bool window = false;
    // U_App_Init(): memory limit, keyboard, mouse and pads, the application folder; stopped
    // with U_App_ShutDown().
    bool app = false;
    // The keyboard alone (Kit_KeyboardInit), for tests that type without the whole U_App_Init.
    bool keyboard = false;
    // The manager registry and the memory manager.
    bool core = true;
    // When given: the complete permanent lists (numbers 0 but those given) written as local
    // tags, the tag index built over the " Data" folder, the resource registry started and
    // the permanent data loaded. Tags a test adds are written before the start.
    std::optional<std::map<int, float>> permData = std::nullopt;
};

// Starts the pieces in program order; a failure is a fatal test failure. Usable in a death
// test's child as well.
void TestStartEngine(const TestStart& inStart = {});
// Stops what TestStartEngine started, in reverse order, and leaves the kit as it was found
// (no sink, not headless, the real clock, the previous error hooks). Does nothing when
// nothing is started.
void TestStopEngine();

// Fixture base: a fresh application folder (current folder for the whole test) and death
// tests in the "fast" style, since the child must share that folder. SetUp and TearDown
// start and stop the engine with the default pieces; a fixture that needs others calls
// StartEngine(...) in its own SetUp and StopEngine() last in its TearDown.
class TestEngineFixture : public ::testing::Test {
protected:
    TestEngineFixture();

    void SetUp() override { StartEngine(); }
    void TearDown() override { StopEngine(); }

    void StartEngine(const TestStart& inStart = {}) { TestStartEngine(inStart); }
    void StopEngine() { TestStopEngine(); }

    // The log, and the box titles kTestBoxes_ToFile recorded.
    std::string Log() const;
    std::string Boxes() const;

    TestAppFolder fFolder;
};

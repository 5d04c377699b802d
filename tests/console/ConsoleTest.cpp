// The developer console: registering and finding commands, typing and editing a line, the
// time-out, recall, execution and the fade-out of a closed console.
#include "G_Console.h"
#include "G_Message.h"
#include "G_Res.h"
#include "Kit_Clock.h"
#include "Kit_Input.h"
#include "TestPermData.h"
#include "TestEngine.h"
#include "TestScreen.h"
#include "U_Pak.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
constexpr int kIdleFrames = 100;

// What the test handlers were given.
std::vector<std::string> gCalls;

bool RecordA(const char* inLine)
{
    gCalls.push_back(std::string("A:") + inLine);
    return true;
}
bool RecordB(const char* inLine)
{
    gCalls.push_back(std::string("B:") + inLine);
    return false;
}

std::string InterfaceStrings()
{
    std::string lines;
    for (int i = 0; i < 17; ++i)
        lines += (i == 16 ? std::string("> ") : "Line " + std::to_string(i)) + "\r";
    return lines;
}
}  // namespace

class ConsoleTest : public TestEngineFixture {
protected:
    void SetUp() override
    {
        TestWriteLocalTag("stli", "Interface[inte].txt", InterfaceStrings(), true);
        StartEngine({.keyboard = true,
                     .permData = std::map<int, float>{{kPerm_Float_ConsoleIdleTime, kIdleFrames},
                                                      {kPerm_Float_ConsoleFadeStep, 5},
                                                      {kPerm_Float_MessageMaxCount, 8}}});
        G_Message_Init();
        G_Console_Init();
        G_Console_RegisterCommand("Echo", "Records its line.", RecordA, true, false, false);
        G_Console_RegisterCommand("fail", "Records its line and fails.", RecordB, true, false, true);
        gCalls.clear();
        fTime = 1;
    }
    void TearDown() override
    {
        G_Console_ShutDown();
        G_Message_ShutDown();
        StopEngine();
    }

    // Opens the console and types the characters, one frame each.
    void Type(const std::string& inChars)
    {
        if (!G_Console_IsActive())
            G_Console_Activate(fTime);
        std::vector<Kit_ScriptEvent> script;
        for (char c : inChars)
            script.push_back({Kit_Clock_Milliseconds(), Kit_ScriptKind::kChar, static_cast<unsigned char>(c), 0, 0, 0});
        Kit_Input_SetScript(script);
        for (size_t i = 0; i < inChars.size(); ++i)
            G_Console_Process(++fTime);
    }

    // The messages on screen, in list order.
    std::vector<std::string> Messages() const { return TestMessageTexts(); }

    unsigned long fTime = 0;
};

TEST_F(ConsoleTest, FirstWordNamesTheCommandInAnyCaseAndTheHandlerGetsTheWholeLine)
{
    struct Case {
        const char* typed;
        std::vector<std::string> calls;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"echo\r", {"A:echo"}, {}},
        {"ECHO one two\r", {"A:ECHO one two"}, {}},
        {"Fail  x\r", {"B:Fail  x"}, {}},
        {"echoes\r", {}, {"Unknown Command"}},
        {" echo\r", {}, {"Unknown Command"}},  // a leading blank gives an empty name
        {"\r", {}, {}},
        // The console's own commands are never registered.
        {"help\r", {}, {"Unknown Command"}},
        {"?\r", {}, {"Unknown Command"}},
        // Characters from 128 up are typed and looked up like any other.
        {"echo\xE9\r", {}, {"Unknown Command"}},
    };
    for (const Case& c : cases) {
        gCalls.clear();
        G_Message_ResetAtLevelStart();
        Type(c.typed);
        EXPECT_FALSE(G_Console_IsActive()) << c.typed;
        EXPECT_EQ(gCalls, c.calls) << c.typed;
        EXPECT_EQ(Messages(), c.messages) << c.typed;
    }
}

TEST_F(ConsoleTest, DuplicateNamesAreLoggedAndTheFirstWins)
{
    G_Console_RegisterCommand("ECHO", "Second.", RecordB, false, false, false);
    EXPECT_NE(Log().find("ERROR: command was already in the list!  Command: 'ECHO'"), std::string::npos) << Log();
    Type("echo\r");
    EXPECT_EQ(gCalls, std::vector<std::string>{"A:echo"});

    // A name registered with the do-not-register flag is neither stored nor logged.
    G_Console_RegisterCommand("quiet", "Never there.", RecordA, false, true, false);
    Type("quiet\r");
    EXPECT_EQ(Log().find("'QUIET'"), std::string::npos);
    EXPECT_EQ(gCalls, std::vector<std::string>{"A:echo"});
}

TEST_F(ConsoleTest, EditingKeys)
{
    struct Case {
        const char* typed;
        const char* line;
    };
    const Case cases[] = {
        {"\b", ""},                // backspace on an empty line does nothing
        {"ab\b", "a"},
        {"a`b~c", "abc"},          // the console keys are swallowed
        {"\x1E", ""},              // recall with nothing executed yet does nothing
        {"ab\x1E", "ab"},
    };
    for (const Case& c : cases) {
        G_Console_Reset(fTime);
        Type(c.typed);
        EXPECT_TRUE(G_Console_IsActive()) << c.typed;
        EXPECT_STREQ(G_Console_GetLine(), c.line) << c.typed;
    }
}

TEST_F(ConsoleTest, ThirtyCharactersExecuteOnTheNextKey)
{
    const std::string thirty = "echo " + std::string(25, 'x');
    Type(thirty);
    EXPECT_TRUE(G_Console_IsActive());
    EXPECT_EQ(G_Console_GetLine(), thirty);
    Type("y");
    EXPECT_FALSE(G_Console_IsActive());
    EXPECT_EQ(gCalls, std::vector<std::string>{"A:" + thirty});
}

TEST_F(ConsoleTest, AnIdleLineIsExecutedWhenTheTimeOutIsSeen)
{
    Type("echo idle");
    const unsigned long lastKey = fTime;
    G_Console_Process(lastKey + kIdleFrames);
    EXPECT_TRUE(G_Console_IsActive());
    G_Console_Process(lastKey + kIdleFrames + 1);
    EXPECT_FALSE(G_Console_IsActive());
    EXPECT_EQ(gCalls, std::vector<std::string>{"A:echo idle"});
}

TEST_F(ConsoleTest, RecallBringsBackTheLastLineThatNamedACommand)
{
    Type("fail once\r");
    Type("nothing\r");
    Type("\x1E");
    EXPECT_STREQ(G_Console_GetLine(), "fail once");
    Type("\r");
    EXPECT_EQ(gCalls, (std::vector<std::string>{"B:fail once", "B:fail once"}));

    // A reset clears the typed line but keeps the recall line.
    Type("echo");
    G_Console_Reset(fTime);
    EXPECT_FALSE(G_Console_IsActive());
    EXPECT_FALSE(G_Console_IsVisible());
    Type("\x1E");
    EXPECT_STREQ(G_Console_GetLine(), "fail once");
}

TEST_F(ConsoleTest, AClosedConsoleFadesUntilInvisibleWhateverItsStep)
{
    struct Case {
        float step;
        int visibleFrames;  // frames drawn after closing before it disappears
    };
    const Case cases[] = {{5, 6}, {8, 3}, {32, 0}, {40, 0}, {0, 31}, {-3, 31}};
    for (const Case& c : cases) {
        G_Res_ShutDown();
        TestWritePermData({{kPerm_Float_ConsoleIdleTime, kIdleFrames}, {kPerm_Float_ConsoleFadeStep, c.step}});
        U_Pak_BuildTagIndex(false, false);
        G_Res_Init();
        G_Res_LoadPermData();

        Type("echo\r");
        ASSERT_FALSE(G_Console_IsActive());
        int visible = 0;
        for (int frame = 0; frame < 40 && G_Console_IsVisible(); ++frame) {
            G_Console_BuildDrawList();
            visible += G_Console_IsVisible() ? 1 : 0;
        }
        EXPECT_FALSE(G_Console_IsVisible()) << c.step;
        EXPECT_EQ(visible, c.visibleFrames) << c.step;
    }
}

TEST_F(ConsoleTest, AnOpenConsoleStaysVisible)
{
    Type("ec");
    for (int frame = 0; frame < 50; ++frame)
        G_Console_BuildDrawList();
    EXPECT_TRUE(G_Console_IsVisible());
    EXPECT_TRUE(G_Console_IsActive());
}

namespace {
// The game's hold on the input as the console's hooks see it, and what was asked of it.
bool gHeld = false;
bool gLevelSelect = false;
std::vector<std::string> gInputCalls;
}  // namespace

// An open console takes the game's input and gives it back as it closes or is reset: with the
// keyboard in play, without it during level selection, and not at all when the game held none.
TEST_F(ConsoleTest, TheGamesInputIsTheConsolesWhileItIsOpen)
{
    G_Console_InputHooks hooks;
    hooks.hasAssumedControl = [] { return gHeld; };
    hooks.releaseControl = [] {
        gHeld = false;
        gInputCalls.push_back("release");
    };
    hooks.assumeControl = [](bool inTakeKeyboard) {
        gHeld = true;
        gInputCalls.push_back(inTakeKeyboard ? "assume with keyboard" : "assume without keyboard");
    };
    hooks.levelSelectIsRunning = [] { return gLevelSelect; };
    G_Console_SetInputHooks(hooks);
    struct Case {
        const char* what;
        bool held, levelSelect, resetInstead;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"in play", true, false, false, {"release", "assume with keyboard"}},
        {"in level selection", true, true, false, {"release", "assume without keyboard"}},
        {"reset in play", true, false, true, {"release", "assume with keyboard"}},
        {"nothing held", false, false, false, {"release"}},
    };
    for (const Case& c : cases) {
        gHeld = c.held;
        gLevelSelect = c.levelSelect;
        gInputCalls.clear();
        G_Console_Activate(fTime);
        EXPECT_FALSE(gHeld) << c.what;
        if (c.resetInstead)
            G_Console_Reset(++fTime);
        else
            Type("echo\r");
        EXPECT_FALSE(G_Console_IsActive()) << c.what;
        EXPECT_EQ(gInputCalls, c.calls) << c.what;
        EXPECT_EQ(gHeld, c.held) << c.what;
        // Given back once only.
        G_Console_Reset(++fTime);
        EXPECT_EQ(gInputCalls.size(), c.calls.size()) << c.what;
    }
    G_Console_SetInputHooks({});
}

// The program on a real X server with a window manager, as a user's desktop runs it.
#include "TestSupport.h"
#include "TestXSession.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

namespace {
bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

// The first start on a desktop: the preferences dialog is saved with Return, the menu shows,
// and its quit key ends the program through the whole shut-down sequence.
TEST(DesktopTest, FirstStartReachesTheMenuAndQuitsFromIt)
{
    TEST_X_SESSION_OR_SKIP();
    TestXSession session;
    ASSERT_TRUE(session.StartServer());
    ASSERT_TRUE(session.StartProgram());
    ASSERT_TRUE(session.WaitForMainMenu()) << session.Report();
    EXPECT_FALSE(session.Screenshot(session.Folder() + "/menu").empty());
    ASSERT_TRUE(session.Key("q"));
    const int status = session.WaitForProgram(20);
    ASSERT_NE(status, -1) << "the program did not end\n" << session.Report();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << session.Report();
    EXPECT_TRUE(EndsWith(session.Log(), "Shutting Down CorvaneWin32\n")) << session.Report();
    EXPECT_TRUE(std::filesystem::exists(session.PreferencesPath()));
}

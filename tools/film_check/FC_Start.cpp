// The headless start and stop of the program's modules.
#include "FC_Start.h"

#include "G_Bgnd.h"
#include "G_Console.h"
#include "G_Input.h"
#include "G_Message.h"
#include "G_PlayerDefinitions.h"
#include "G_Res.h"
#include "G_Res_PermResources.h"
#include "G_Text.h"
#include "G_UnitDefinitions.h"
#include "G_WeaponDefinitions.h"
#include "Kit_Clock.h"
#include "Kit_Video.h"
#include "U_App.h"
#include "U_Display.h"
#include "U_Manager.h"
#include "U_Math.h"
#include "U_Mem.h"
#include "U_Music.h"
#include "U_Pak.h"
#include "U_Prefs.h"
#include "U_Sound.h"
#include "U_Sprite.h"
#include "WinMain.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {
const char* sPriv_Tool = "corvane";
// The temporary folder, removed however the tool ends.
std::string sPriv_Folder;
void Priv_RemoveFolder()
{
    if (sPriv_Folder.empty())
        return;
    std::error_code error;
    std::filesystem::remove_all(sPriv_Folder, error);
    sPriv_Folder.clear();
}
}  // namespace

void FC_StartHeadless(const std::string& inAppFolder, Kit_AudioDevice inAudio)
{
    // The folder is entered first so that the relative " Data" path used later by the log and the
    // modules resolves inside the temporary application folder.
    if (::chdir(inAppFolder.c_str()) != 0)
        FC_Fail("cannot enter the temporary folder");
    Kit_SetHeadless(true);
    Kit_Clock_UseVirtual(0, 1);
    Kit_SetMessageBoxSink(&kFC_ReportSink);
    Kit_SetApplicationFolder(inAppFolder);
    // A window is still made in headless mode. Any failure ends the tool with the kit's own last
    // error as the reason.
    if (!Kit_Init() || !Kit_Video_CreateWindow("Corvane"))
        FC_Fail("cannot start the kit: " + std::string(Kit_GetLastError()));
    FC_StartModules(inAudio);
}

void FC_StopHeadless()
{
    FC_StopModules();
    Kit_Video_DestroyWindow();
    Kit_ShutDown();
}

void FC_StartModules(Kit_AudioDevice inAudio)
{
    U_App_Init();
    // The log goes into " Data" relative to the working directory, so it only lands in the
    // temporary folder because of the earlier chdir.
    U_App_Log_Start(" Data", nullptr);
    Main_InitCoreModules();
    // The audio device is chosen before music and sound start, so both open on the device the tool
    // asked for.
    Kit_Audio_UseDevice(inAudio);
    // The spool buffer size and the channel count are read from the permanent resources, which the
    // core modules have to have loaded by this point.
    U_Music_Init(U_Utils_TruncateToInt(G_Res_GetPermFloat(kPerm_Float_MusicSpoolBufferSize)));
    U_Sound_Init(U_Utils_TruncateToInt(G_Res_GetPermFloat(kPerm_Float_SoundChannels)));
    gDisplay.Init(640, 480, 16, false);
    U_Sprite_Init(kU_Display_Buffer_Front, kU_Display_Buffer_Background);
    G_Text_Init();
    G_Message_Init();
    Main_InitGameModules(true);
    // As fast as it can: no frame-rate limit.
    U_Prefs_SetBoolean(kU_Prefs_Bool_FrameRateLimit, false);
}

void FC_StopModules()
{
    Main_ShutDownModules();
}

void FC_SetToolName(const char* inTool) { sPriv_Tool = inTool; }

void FC_Fail(const std::string& inReason)
{
    std::fprintf(stderr, "%s: %s\n", sPriv_Tool, inReason.c_str());
    // exit rather than abort, so the atexit handler registered by FC_MakeTemporaryFolder still
    // removes the temporary folder.
    std::exit(1);
}

// A fatal report of the program is the reason: its title and its text on one line.
const Kit_MessageBoxSink kFC_ReportSink = {
    [](const std::string& inTitle, const std::string& inText) {
        // Carriage returns and line feeds become spaces, so a multi-line report still prints as
        // the single "<tool>: <title>: <text>" line.
        std::string line = inText;
        for (char& c : line)
            if (c == '\r' || c == '\n')
                c = ' ';
        std::fprintf(stderr, "%s: %s: %s\n", sPriv_Tool, inTitle.c_str(), line.c_str());
    },
    [](const std::string&, const std::string&) { return false; },
};

std::string FC_MakeTemporaryFolder()
{
    std::string pattern = std::string("/tmp/") + sPriv_Tool + "_XXXXXX";
    // mkdtemp replaces the trailing six X characters in place, which needs the writable buffer
    // that std::string::data gives.
    if (::mkdtemp(pattern.data()) == nullptr)
        FC_Fail("cannot make a temporary folder");
    sPriv_Folder = pattern;
    // Each call registers the handler again. After the first run clears sPriv_Folder, the later
    // runs find it empty and return.
    std::atexit(Priv_RemoveFolder);
    return sPriv_Folder;
}

std::string FC_MakeAppFolderOver(const std::string& inDataFolder, const std::string& inLeaveOut)
{
    namespace fs = std::filesystem;
    const fs::path data(inDataFolder);
    const std::string app = FC_MakeTemporaryFolder();
    const fs::path paks = fs::path(app) / " Data" / "Paks";
    std::error_code error;
    fs::create_directories(paks, error);
    fs::create_directories(fs::path(app) / " Data" / "Local" / "film", error);
    // The check comes after the folder is made, so the exit inside FC_Fail still removes it.
    if (!fs::is_directory(data / "Paks"))
        FC_Fail("no packs in \"" + inDataFolder + "\"");
    // Only .zip files are linked, and inLeaveOut is compared with the bare file name. Link errors
    // are swallowed by the error code. The film folder was made empty, so no earlier film is seen.
    for (const fs::directory_entry& entry : fs::directory_iterator(data / "Paks"))
        if (entry.path().extension() == ".zip" && entry.path().filename() != inLeaveOut)
            fs::create_symlink(fs::absolute(entry.path()), paks / entry.path().filename(), error);
    return app;
}

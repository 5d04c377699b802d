// The content checks' shared fixture: the " Data" folder the build generated (or, when
// CORVANE_CONTENT_DATA names one, that folder, so the checks can be run by hand on any data),
// installed into a fresh application folder for each test with the engine's index over it.
// The packs are linked, not copied; the local folders start empty (a local folder given by
// hand is copied, overrides and all).
#pragma once
#include "G_Res.h"
#include "TestEngine.h"
#include "U_Image.h"
#include "U_Mem.h"
#include "U_Pak.h"
#include "U_PixelBuffer.h"
#include "U_Prefs.h"
#include "U_SpritePlate.h"
#include "U_Utils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#ifndef CORVANE_CONTENT_TOOL
#error "the build names the content generator in CORVANE_CONTENT_TOOL"
#endif
#ifndef CORVANE_GENERATED_DATA
#error "the build names the data folder it generated in CORVANE_GENERATED_DATA"
#endif

namespace content {

namespace fs = std::filesystem;


inline const char* const kPacks[] = {"Corvane Interface.zip", "Corvane Font.zip", "Corvane Sounds.zip", "Corvane Music.zip", "Corvane Arsenal.zip",
                                     "Corvane Levels.zip"};

// Runs a shell command; its exit status and standard output.
inline int RunShell(const std::string& inCommand, std::string* outOutput = nullptr)
{
    FILE* pipe = ::popen(inCommand.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buffer[4096];
    size_t count;
    std::string output;
    while ((count = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, count);
    const int status = ::pclose(pipe);
    if (outOutput != nullptr)
        *outOutput = output;
    return status;
}

inline std::string Quoted(const std::string& inPath) { return "'" + inPath + "'"; }

inline int RunTool(const std::string& inDataFolder)
{
    return RunShell(Quoted(CORVANE_CONTENT_TOOL) + " " + Quoted(inDataFolder) + " 2>&1");
}

// The packs the generator makes, as the build generated them.
inline std::string BuildPack(const std::string& inName) { return std::string(CORVANE_GENERATED_DATA) + "/Paks/" + inName; }

inline bool HaveUnzip() { return RunShell("unzip -v >/dev/null 2>&1") == 0; }

} // namespace content

class ContentTest : public TestEngineFixture {
protected:
    static void SetUpTestSuite()
    {
        const char* given = std::getenv("CORVANE_CONTENT_DATA");
        sGivenByHand = given != nullptr && *given != 0;
        sSource = sGivenByHand ? std::string(given) : std::string(CORVANE_GENERATED_DATA);
    }

    void SetUp() override
    {
        namespace fs = content::fs;
        ASSERT_TRUE(fs::is_directory(sSource + "/Paks")) << sSource << " holds no packs";
        const std::string data = fFolder.Path() + "/ Data";
        std::error_code error;
        if (sGivenByHand)
            fs::copy(sSource + "/Local", data + "/Local", fs::copy_options::recursive, error);
        ASSERT_FALSE(error) << error.message();
        for (const char* type : {"im08", "im16", "soun", "stli", "flli", "wede", "reli", "edli", "coli", "tefo", "plde",
                                 "pref", "film", "unde", "leve"})
            fs::create_directories(data + "/Local/" + type);
        fs::create_directories(data + "/Paks");
        // The build's folder also holds the demonstration films recorded over the packs; the
        // checks look at what the generator made.
        for (const fs::directory_entry& pack : fs::directory_iterator(sSource + "/Paks"))
            if (pack.path().extension() == ".zip" && (sGivenByHand || pack.path().filename() != CORVANE_DEMO_PACK))
                fs::create_symlink(fs::absolute(pack.path()), data + "/Paks/" + pack.path().filename().string());
        StartEngine(Start());
        fStarted = true;
        U_Pak_Init();
        U_Prefs_Init();
        G_Res_Init();
        StartMore();
    }

    // What a check starts besides the index, the preferences and the resource registry; it
    // stops it again in StopMore.
    virtual TestStart Start() const { return {.boxes = &kTestBoxes_ToFile}; }
    virtual void StartMore() {}
    virtual void StopMore() {}

    void TearDown() override
    {
        if (!fStarted)
            return;
        StopMore();
        G_Res_ShutDown();
        U_Prefs_ShutDown();
        U_Pak_ShutDown();
        StopEngine();
        EXPECT_FALSE(content::fs::exists(kTestBoxesFile)) << Boxes();
    }

    static std::string Generated(const std::string& inName) { return sSource + "/" + inName; }

public:
    // Every tag of a type, in index order.
    static std::vector<G_GameObject_ID> TagsOfType(U_Pak_TagType inType)
    {
        std::vector<G_GameObject_ID> ids;
        G_GameObject_ID id;
        char fileName[32];
        for (int32_t n = 0; U_Pak_Tag_GetNextID(n, inType, id, fileName); ++n)
            ids.push_back(id);
        return ids;
    }

    // A tag's bytes (unscrambled when asked).
    static std::string TagBytes(U_Pak_TagType inType, G_GameObject_ID inID, bool inUnscramble)
    {
        void* block = U_Pak_GetPtrToTagData(inType, inID);
        if (block == nullptr)
            return std::string();
        std::string bytes(static_cast<const char*>(block), U_Mem_Ptr_GetSize(block));
        U_Mem_Ptr_Dispose(block);
        if (inUnscramble)
            U_Utils_String_Encrypt(bytes.data(), bytes.size());
        return bytes;
    }

protected:
    // The frame rectangles of a sprite group, as the game's plate scan finds them in its alpha
    // plate (both plates must be there and of one size).
    static std::vector<U_Rect> ScanPlate(G_GameObject_ID inID)
    {
        std::vector<U_Rect> rects;
        char upper[5];
        G_GameObject_GetStringID(inID, upper);
        U_Utils_String_ToUpper(upper);
        std::unique_ptr<U_PixelBuffer> alpha(U_Image_GetPixelBuffer(G_GameObject_MakeID(upper), 8, kU_Image_Type_GIF));
        std::unique_ptr<U_PixelBuffer> color(U_Image_GetPixelBuffer(inID, 16, kU_Image_Type_GIF));
        if (!alpha || !color)
            return rects;
        int aw = 0, ah = 0, cw = 0, ch = 0;
        alpha->GetDimensions(&aw, &ah);
        color->GetDimensions(&cw, &ch);
        EXPECT_EQ(aw, cw);
        EXPECT_EQ(ah, ch);
        uint8_t* base = nullptr;
        int32_t rowBytes = 0;
        alpha->GetPixelInfo(&base, &rowBytes);
        EXPECT_EQ(U_SpritePlate_Scan(base, rowBytes, aw, ah, rects), kU_SpritePlate_OK);
        for (const U_Rect& r : rects)
            EXPECT_TRUE(r.right - r.left >= 1 && r.right - r.left <= 300 && r.bottom - r.top >= 1 &&
                        r.bottom - r.top <= 256);
        return rects;
    }

    static inline std::string sSource;
    static inline bool sGivenByHand = false;
    bool fStarted = false;
};


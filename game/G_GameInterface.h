// The frame interface: what every frame of play and of the level selection does around its
// own work. Frame start handles the console, messages, the volume, detail and pause keys,
// Escape and the sampling of the players' inputs; frame end draws in the fixed order, waits
// out the optional frame-rate limit, presents, enters the pause screen when asked and lowers
// the detail by itself when the game keeps running slow. It counts the frames it has drawn.
#pragma once

#include <cstdint>

enum G_Interface_UpdateFlag : int32_t {
    kG_Interface_Update_WholeFrontBuffer = 0,
    kG_Interface_Update_GameAreaAndScoreBar = 1,
};

// The pause screen, which belongs to the menus above the game: it returns when the pause
// ends, true when the player chose to quit. The menus register it when they start; until
// then a pause ends at once.
typedef bool (*G_Interface_PauseGameFunction)(G_Interface_UpdateFlag inUpdateFlag, bool inUnused1, bool inUnused2);
void G_Interface_SetPauseGame(G_Interface_PauseGameFunction inPauseGame);

class G_GameInterface {
public:
    G_GameInterface();
    ~G_GameInterface();

    // The game loop: Init(isFilm, 1, true); the level selection: Init(false, 0, false).
    void Init(bool inIsFilm, G_Interface_UpdateFlag inUpdateFlag, bool inAutomaticDetail);
    void ShutDown();
    void ResetAtLevelStart();

    unsigned long GetInterfaceTime() const { return fInterfaceTime; }
    // Returns the interface time; outEscape is set when the loop should end.
    unsigned long Process_StartFrame(bool* outProcess, bool* outEscape);
    // drawGame: in play (the terrain and the particles are drawn).
    void Process_EndFrame(bool inDrawGame);
    bool IsCurrentlyPaused() const { return fPausePending; }

private:
    void FPS_Reset();
    void FPS_Check();
    void Processing_Reset() { fProcessThisFrame = true; }
    bool Processing_DoThisFrame() const { return fProcessThisFrame; }
    bool CheckForEscape();
    void CheckForPause();
    void SettingsInputs_Handle();
    void Draw(bool inDrawGame);
    void ResetInternals();

    bool fPausePending;
    bool fIsFilm;
    bool fQuitRequested;
    bool fAutomaticDetail;
    G_Interface_UpdateFlag fUpdateFlag;
    uint32_t fInterfaceTime;
    bool fKeyLatchF3;
    bool fKeyLatchF4;
    bool fKeyLatchF5;
    int32_t fEscapeHoldCount;
    uint32_t fRatePeriodStart;
    uint32_t fLastFrameTick;
    int32_t fFramesThisPeriod;
    int32_t fLastFrameRate;
    int32_t fSlowPeriods;
    bool fProcessThisFrame;
};

// The world the menu and the level selection run in: the front-end world with every module a
// game needs started as the program starts them, player 1's inputs fed frame by frame, and a
// watch on the sounds the screens start.
#pragma once
#include "FrontEndWorld.h"
#include "G_Input.h"

#include <functional>
#include <map>

class MenuWorld : public FrontEndWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    // Player 1's inputs by the number of inputs sampled so far (one per processed frame).
    void FeedPlayer1(std::function<G_Input_PlayerInputs(int inSample)> inFeed);
    // Counts each start of the permanent sounds given, from now on: every voice is played out
    // at once, so that a sound started again is seen again.
    void WatchSounds(const std::vector<int>& inPermSounds);
    int Starts(int inPermSound) const;
    // A routine run on every keyboard poll while the test runs.
    void OnPoll(std::function<void()> inRoutine);
};

// The centre of a thing on the page and its colour there.
struct MenuPixel {
    int r, g, b;  // 0..31
};
MenuPixel MenuWorld_PixelAt(int inX, int inY);

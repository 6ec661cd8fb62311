// Scenarios over the real frame loop and the scripted platform, so tests read
// like the game's rules:
//
//   Scenario s;                       // fresh platform, game started up
//   s.holdKey(KEY_RETURN).forFrames(1);
//   s.runUntilScene(Shop);
//   s.click(320, 400);
//   EXPECT_EQ(s.drawsInLastPicture(s.assets().back), 2);
//
// Frames run through runFrame() exactly as runGame() runs them. Header-only:
// it drives the game, so it is built with the tests rather than with the
// platform library the game links against.
#pragma once

#include <string>
#include <vector>

#include "scripted_platform.h"
#include "screens/shop.h"
#include "shell/frame_loop.h"

class Scenario;

// A held input that can be let go after some frames.
class Hold {
public:
    Hold(Scenario& scenario, int key) : scenario_(scenario), key_(key) {}
    // Runs n frames with the input held, then releases it.
    Scenario& forFrames(int n);

private:
    Scenario& scenario_;
    int key_;  // -1 for the left mouse button
};

class Scenario {
public:
    // Resets the scripted platform and, unless told not to, runs the real
    // start-up (so assets hold the handles the scripted loads issued).
    explicit Scenario(bool startUpNow = true);

    Game game;
    GameState& state() { return game.state; }
    const Assets& assets() const { return game.assets; }
    scripted::World& platform() { return scripted::world(); }

    int startUp();

    // --- input levels, as the game will read them from now on ----------------
    Hold holdKey(int key);
    Scenario& releaseKey(int key);
    Hold holdMouse(int x, int y);  // cursor at (x, y), left button held
    Scenario& releaseMouse();
    Scenario& moveMouse(int x, int y);
    Scenario& releaseAll();
    // Left button held at (x, y) for one frame, then released.
    Scenario& click(int x, int y);
    // What every block sees after the next pause(s): one entry per pause.
    Scenario& afterNextPause(const scripted::InputLevels& levels);

    // --- running --------------------------------------------------------------
    // One pass of the frame loop; false once the loop has been left.
    bool frame();
    // Up to n passes; stops early when the loop is left.
    Scenario& frames(int n);
    // Runs frames until scene is `scene` at the end of a frame; false if the
    // loop was left or maxFrames passed first.
    bool runUntilScene(int scene, int maxFrames = 100000);
    bool loopLeft() const { return left_; }
    int framesRun() const { return framesRun_; }

    // Puts the play state where the shop leaves it when it starts a stage
    // (rocket at (30, 100), speed -3, empty pools, no banner, streak 0), sets
    // stage and playTimeFrames, and hands over to Play as the stage-start
    // screen does (stageFrame 0, music not started). The next frame is the
    // stage's first Play frame.
    Scenario& enterStage(int stage, int playTimeFrames);

    // --- what the game did ----------------------------------------------------
    std::size_t mark() const { return scripted::world().mark(); }
    std::vector<scripted::Event> since(std::size_t from) const { return scripted::world().since(from); }
    std::vector<scripted::Event> lastPicture() const { return scripted::world().presentedPicture(0); }
    int drawsInLastPicture(int handle) const;
    std::vector<scripted::Event> drawsInLastPictureOf(int handle) const;
    std::vector<int> soundsStartedSince(std::size_t from) const;
    std::vector<int> soundsStoppedSince(std::size_t from) const;

private:
    friend class Hold;
    bool left_ = false;
    int framesRun_ = 0;
};

// --- definitions ---------------------------------------------------------------

inline Scenario& Hold::forFrames(int n) {
    scenario_.frames(n);
    if (key_ < 0) {
        scenario_.releaseMouse();
    } else {
        scenario_.releaseKey(key_);
    }
    return scenario_;
}

inline Scenario::Scenario(bool startUpNow) {
    scripted::reset();
    if (startUpNow) startUp();
}

inline int Scenario::startUp() { return ::startUp(game); }

inline Hold Scenario::holdKey(int key) {
    scripted::world().input.hold(key);
    return Hold(*this, key);
}

inline Scenario& Scenario::releaseKey(int key) {
    scripted::world().input.release(key);
    return *this;
}

inline Hold Scenario::holdMouse(int x, int y) {
    scripted::world().input.at(x, y).left(true);
    return Hold(*this, -1);
}

inline Scenario& Scenario::releaseMouse() {
    scripted::world().input.left(false);
    return *this;
}

inline Scenario& Scenario::moveMouse(int x, int y) {
    scripted::world().input.at(x, y);
    return *this;
}

inline Scenario& Scenario::releaseAll() {
    scripted::world().input = scripted::InputLevels{};
    return *this;
}

inline Scenario& Scenario::click(int x, int y) { return holdMouse(x, y).forFrames(1); }

inline Scenario& Scenario::afterNextPause(const scripted::InputLevels& levels) {
    scripted::world().afterPause.push_back(levels);
    return *this;
}

inline bool Scenario::frame() {
    if (left_) return false;
    ++framesRun_;
    if (runFrame(game) == FrameEnd::LeaveLoop) left_ = true;
    return !left_;
}

inline Scenario& Scenario::frames(int n) {
    for (int i = 0; i < n && frame(); ++i) {
    }
    return *this;
}

inline bool Scenario::runUntilScene(int scene, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (!frame()) return false;
        if (game.state.scene == scene) return true;
    }
    return false;
}

inline Scenario& Scenario::enterStage(int stage, int playTimeFrames) {
    GameState& s = game.state;
    resetPlayState(s);
    s.stage = stage;
    s.playTimeFrames = playTimeFrames;
    s.musicStarted = false;
    s.stageFrame = 0;
    s.frameCounter = 0;
    s.scene = Play;
    return *this;
}

inline int Scenario::drawsInLastPicture(int handle) const {
    return scripted::countDraws(lastPicture(), handle);
}

inline std::vector<scripted::Event> Scenario::drawsInLastPictureOf(int handle) const {
    return scripted::drawsOf(lastPicture(), handle);
}

inline std::vector<int> Scenario::soundsStartedSince(std::size_t from) const {
    return scripted::soundsStarted(since(from));
}

inline std::vector<int> Scenario::soundsStoppedSince(std::size_t from) const {
    std::vector<int> out;
    for (const scripted::Event& e : since(from)) {
        if (e.op == scripted::Op::StopSound) out.push_back(e.handle);
    }
    return out;
}

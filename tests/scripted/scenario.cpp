/*
 * Lets a test steer the game one frame at a time against the scripted platform. Input calls change
 * the levels in world().input, frame() passes the game through runFrame(), and the query methods
 * then read the event log that pass left behind. The world is a single global, so constructing a
 * Scenario wipes what an earlier one recorded.
 */
#include "scenario.h"

using scripted::Event;
using scripted::Op;
using scripted::world;

Scenario& Hold::forFrames(int n) {
    scenario_.frames(n);
    if (key_ < 0) {
        scenario_.releaseMouse();
    } else {
        scenario_.releaseKey(key_);
    }
    return scenario_;
}

// The reset comes first so that the start-up loads land in a fresh log. The result of startUp() is
// dropped here; pass false and call it directly to check it.
Scenario::Scenario(bool startUpNow) {
    scripted::reset();
    if (startUpNow) startUp();
}

int Scenario::startUp() { return ::startUp(game); }

Hold Scenario::holdKey(int key) {
    world().input.hold(key);
    return Hold(*this, key);
}

Scenario& Scenario::releaseKey(int key) {
    world().input.release(key);
    return *this;
}

Hold Scenario::holdMouse(int x, int y) {
    world().input.at(x, y).left(true);
    return Hold(*this, -1);
}

Scenario& Scenario::releaseMouse() {
    world().input.left(false);
    return *this;
}

Scenario& Scenario::moveMouse(int x, int y) {
    world().input.at(x, y);
    return *this;
}

Scenario& Scenario::releaseAll() {
    world().input = scripted::InputLevels{};
    return *this;
}

Scenario& Scenario::click(int x, int y) { return holdMouse(x, y).forFrames(1); }

Scenario& Scenario::afterNextPause(const scripted::InputLevels& levels) {
    world().afterPause.push_back(levels);
    return *this;
}

// The pass that leaves the loop is counted but already returns false; later calls run nothing and
// leave the count alone.
bool Scenario::frame() {
    if (left_) return false;
    ++framesRun_;
    if (runFrame(game) == FrameEnd::LeaveLoop) left_ = true;
    return !left_;
}

Scenario& Scenario::frames(int n) {
    for (int i = 0; i < n && frame(); ++i) {
    }
    return *this;
}

// The scene is tested after a frame, so at least one runs even if the game is already there.
bool Scenario::runUntilScene(int scene, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (!frame()) return false;
        if (game.state.scene == scene) return true;
    }
    return false;
}

Scenario& Scenario::enterStage(int stage, int playTimeFrames) {
    GameState& s = game.state;
    s.playerX = 30;
    s.playerY = 100;
    s.playerVX = 0;
    s.playerVY = 0;
    s.coinStreak = 0;
    s.scrollSpeed = -3;
    s.comboShown = false;
    for (FlyingObject& rock : s.rocks) rock.active = false;
    for (FlyingObject& coin : s.coins) coin.active = false;
    s.stage = stage;
    s.playTimeFrames = playTimeFrames;
    s.musicStarted = false;
    s.stageFrame = 0;
    s.frameCounter = 0;
    s.scene = Play;
    return *this;
}

int Scenario::drawsInLastPicture(int handle) const {
    return scripted::countDraws(lastPicture(), handle);
}

std::vector<Event> Scenario::drawsInLastPictureOf(int handle) const {
    return scripted::drawsOf(lastPicture(), handle);
}

std::vector<int> Scenario::soundsStartedSince(std::size_t from) const {
    return scripted::soundsStarted(since(from));
}

std::vector<int> Scenario::soundsStoppedSince(std::size_t from) const {
    std::vector<int> out;
    for (const Event& e : since(from)) {
        if (e.op == Op::StopSound) out.push_back(e.handle);
    }
    return out;
}

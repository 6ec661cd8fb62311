/*
 * Runs the step of the current scene and settles the keys when that step has changed the scene.
 * Table order decides when the new scene first runs: Tutorial stands after Title and steps in the
 * same call, while Shop stands before Tutorial and waits for the next one. The marks made here in
 * heldOver are tested and cleared by gatedKeyDown.
 */
#include "shell/dispatch.h"

#include "play/play.h"
#include "shell/key_gate.h"

namespace {

// The steps that never leave the program, in the table's shape.
template <void (*Step)(GameState&, const Assets&)>
StepResult carryOn(GameState& state, const Assets& assets) {
    Step(state, assets);
    return StepResult::Continue;
}

// The keys a screen's gate knows, less the sound key.
constexpr int kScreenKeys[] = {KEY_UP,    KEY_DOWN, KEY_LEFT,      KEY_RIGHT,   KEY_SPACE,
                               KEY_RETURN, KEY_P,   KEY_PAD_START, KEY_PAD_BACK};

struct Chain {
    int from;
    int to;
};
// The hand-overs along which a press goes on to the next screen.
constexpr Chain kChains[] = {{Title, Tutorial}, {Shop, Controls}};

bool chained(int from, int to) {
    for (const Chain& c : kChains) {
        if (c.from == from && c.to == to) return true;
    }
    return false;
}

}  // namespace

const SceneBlockTable kSceneBlocks = {
    {Title, titleStep},
    {Play, carryOn<playFrame>, drawPausedPlay},
    {Shop, carryOn<shopStep>},
    {GameClear, carryOn<gameClearStep>},
    {Failed, failedStep},
    {Tutorial, carryOn<tutorialStep>},
    {Controls, carryOn<controlsStep>},
    {StageSuccess, carryOn<stageSuccessStep>},
    {StageStart, carryOn<stageStartStep>},
    {BuyNotice, carryOn<buyNoticeStep>},
};

void handOverKeys(GameState& state, int from, int to) {
    // Done for the chained scenes too: at -1, an arrow that passes the gate acts at once, as a new
    // press.
    for (int& age : state.menuKeyAge) age = -1;
    state.reminderFrames = 0;
    if (chained(from, to)) return;
    for (int key : kScreenKeys) {
        // Enter held from Tutorial into Shop sets bit 5; gatedKeyDown then answers false until it
        // has read the key as up.
        if (screenKeyLevel(key)) state.heldOver |= gateBit(key);
    }
}

StepResult runSceneBlocks(GameState& state, const Assets& assets, const SceneBlockTable& blocks) {
    for (const SceneBlock& block : blocks) {
        if (state.scene != block.scene) continue;
        const StepResult result = block.step(state, assets);
        if (result == StepResult::LeaveProgram) return StepResult::LeaveProgram;
        if (state.scene != block.scene) handOverKeys(state, block.scene, state.scene);
    }
    return StepResult::Continue;
}

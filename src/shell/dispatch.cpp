#include "shell/dispatch.h"

namespace {

// The steps that never leave the program, in the table's shape.
template <void (*Step)(GameState&, const Assets&)>
StepResult carryOn(GameState& state, const Assets& assets) {
    Step(state, assets);
    return StepResult::Continue;
}

}  // namespace

const SceneBlockTable kSceneBlocks = {
    {Title, titleStep},
    {Play, carryOn<playFrame>},
    {Shop, carryOn<shopStep>},
    {GameClear, carryOn<gameClearStep>},
    {Failed, failedStep},
    {Tutorial, carryOn<tutorialStep>},
    {Controls, carryOn<controlsStep>},
    {StageSuccess, carryOn<stageSuccessStep>},
    {StageStart, carryOn<stageStartStep>},
    {BuyNotice, carryOn<buyNoticeStep>},
};

StepResult runSceneBlocks(GameState& state, const Assets& assets, const SceneBlockTable& blocks) {
    for (const SceneBlock& block : blocks) {
        if (state.scene != block.scene) continue;
        if (block.step(state, assets) == StepResult::LeaveProgram) return StepResult::LeaveProgram;
    }
    return StepResult::Continue;
}

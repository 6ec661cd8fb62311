// The time shop: money is turned into play time at 300 per second, time can
// be sold back, and the next stage is started.
#include "platform/platform.h"
#include "shell/key_gate.h"
#include "screens/screen_input.h"
#include "screens/shop.h"
#include "shell/digits.h"
#include "shell/scenes.h"

namespace {

constexpr int kSecondPrice = 300;
constexpr int kFramesPerSecond = 60;
// A second can be bought while the time held is at most this, so 9060 is
// the most that can be held.
constexpr int kBuyCeiling = 9000;

constexpr Region kBuyOne{207, 430, 45, 150};
constexpr Region kSellOne{205, 430, 335, 440};
constexpr Region kBuyAll{10, 215, 205, 290};
constexpr Region kSellAll{420, 625, 205, 290};
constexpr Region kStart{440, 630, 395, 465};
// How long a key press with no time bought keeps the reminder up.
constexpr int kReminderFrames = 120;
constexpr int kOnePause = 100;
constexpr int kAllPause = 150;

bool canBuy(const GameState& state) {
    return state.money >= kSecondPrice && state.playTimeFrames <= kBuyCeiling;
}

void buySecond(GameState& state) {
    state.playTimeFrames += kFramesPerSecond;
    state.money -= kSecondPrice;
}

void sellSecond(GameState& state) {
    state.playTimeFrames -= kFramesPerSecond;
    state.money += kSecondPrice;
}

// The pause after a trade; the keys held meanwhile count it as time held.
void tradePause(GameState& state, int milliseconds) {
    pauseMs(milliseconds);
    menuTimePasses(state, milliseconds);
}

// An arrow pressed in the shop, as the shop acts on it this frame: on its
// press, then repeated once held past the first delay (key_gate.h).
bool arrowActs(GameState& state, int keyCode) {
    return menuKeyActs(state, keyCode, gatedKeyDown(state, keyCode));
}

void startStage(GameState& state, const Assets& assets) {
    state.stage += 1;
    stopSound(assets.shopMusic);
    state.musicStarted = false;
    state.frameCounter = 0;  // the stage-start screen counts its 60 frames from here
    state.scene = state.stage == 1 ? Controls : StageStart;
    pauseMs(300);
}

void drawReminder() {
    const Colour red = rgbColor(255, 0, 0);
    drawTextFormat(400, 355, red, "マズ　ジカン　ヲ　コウニュウ");
    drawTextFormat(500, 375, red, "シテクダサイ");
}

}  // namespace

void resetPlayState(GameState& state) {
    state.playerX = 30;
    state.playerY = 100;
    state.playerVX = 0;
    state.playerVY = 0;
    state.coinStreak = 0;
    state.scrollSpeed = -3;
    state.comboShown = false;
    for (FlyingObject& rock : state.rocks) rock.active = false;
    for (FlyingObject& coin : state.coins) coin.active = false;
}

void shopStep(GameState& state, const Assets& assets) {
    resetPlayState(state);

    // No time held and too little money to buy a second: no stage can ever
    // start from here, so the run is lost as if its time had run out. Tested
    // before the shop draws or starts its music, so the back buffer is still
    // the frame head's cleared one and the failure screen, which runs later
    // in this same frame, is all the player sees and hears.
    if (state.playTimeFrames == 0 && state.money < kSecondPrice) {
        stopSound(assets.shopMusic);
        state.musicStarted = false;
        state.scene = Failed;
        return;
    }

    musicStep(state, assets.shopMusic);

    drawCentred(320, 240, 5, assets.nomal);
    drawCentred(320, 240, 5, assets.next);
    drawCentred(320, 240, 5, assets.rate);

    // The rate: 300 money for 1 second.
    drawCentred(240, 20, 3, assets.number[0]);
    drawCentred(220, 20, 3, assets.number[0]);
    drawCentred(200, 20, 3, assets.number[3]);
    drawCentred(410, 20, 3, assets.number[1]);

    drawCentred(195, 245, 4, assets.coinIcon[1]);
    drawCentred(600, 250, 4, assets.clockIcon[1]);

    // One cursor position for the whole frame, also after the pauses below.
    int x = 0;
    int y = 0;
    mousePosition(&x, &y);
    // Each arrow presses the button on its side of the screen: up the one
    // above, down the one below, left the money box, right the clock box.
    // Keys held from the screen before wait to be pressed again (dispatch.h).
    const bool up = arrowActs(state, KEY_UP);
    const bool down = arrowActs(state, KEY_DOWN);
    const bool left = arrowActs(state, KEY_LEFT);
    const bool right = arrowActs(state, KEY_RIGHT);

    if (canBuy(state) && ((kBuyOne.holds(x, y) && leftHeld()) || up)) {
        buySecond(state);
        playSound(assets.selectSound);
        tradePause(state, kOnePause);
    }
    if (state.playTimeFrames > 0 && ((kSellOne.holds(x, y) && leftHeld()) || down)) {
        sellSecond(state);
        playSound(assets.selectSound);
        tradePause(state, kOnePause);
    }
    if ((kBuyAll.holds(x, y) && leftHeld()) || left) {
        while (canBuy(state)) buySecond(state);
        playSound(assets.selectSound);
        tradePause(state, kAllPause);
    }
    if ((kSellAll.holds(x, y) && leftHeld()) || right) {
        while (state.playTimeFrames > 0) sellSecond(state);
        playSound(assets.selectSound);
        tradePause(state, kAllPause);
    }

    bool started = false;
    bool reminded = false;
    if (kStart.holds(x, y)) {
        if (state.playTimeFrames == 0) {
            drawReminder();
            reminded = true;
        } else if (leftHeld()) {
            startStage(state, assets);
            started = true;
        }
    }
    // Space or Enter (a controller's A or Start) pressed in the shop starts
    // the stage (held on through the pause, it passes the controls picture
    // over: dispatch.h's chains).
    const bool space = !started && gatedKeyDown(state, KEY_SPACE);
    const bool enter = !started && gatedKeyDown(state, KEY_RETURN);
    if ((space || enter) && state.playTimeFrames != 0) {
        startStage(state, assets);
        started = true;
    }
    if (started || state.playTimeFrames != 0) {
        state.reminderFrames = 0;
    } else {
        // With no time bought, the press says why nothing happened, as the
        // pointer over START does; once: held on, it starts nothing either.
        const bool spacePress = gatedKeyPressed(state, KEY_SPACE);
        const bool enterPress = gatedKeyPressed(state, KEY_RETURN);
        if (spacePress || enterPress) state.reminderFrames = kReminderFrames;
        if (state.reminderFrames > 0) {
            state.reminderFrames -= 1;
            if (!reminded) drawReminder();
        }
    }

    drawDigits(assets, state.money, 165, 250, 20, 3, 5);
    drawDigits(assets, state.playTimeFrames / kFramesPerSecond, 565, 250, 20, 3, 5);
}

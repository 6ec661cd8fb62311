// The whole state of the game: one record, owned by the main routine for the
// life of the process and handed to every scene block.
#pragma once

enum Scene : int {
    Title = 0,
    Play = 1,
    Shop = 2,
    GameClear = 3,
    // 4 is not a scene.
    Failed = 5,
    Tutorial = 6,
    Controls = 7,
    StageSuccess = 8,
    StageStart = 9,
    BuyNotice = 10,
};

// One rock or coin.
struct FlyingObject {
    float x = 0;
    float y = 0;
    float vx = 0;
    float vy = 0;
    float ax = 0;
    bool active = false;
};

constexpr int kPoolSize = 80;

struct GameState {
    int scene = Title;
    int money = 12000;
    int playTimeFrames = 0;
    int stage = 0;
    int stageFrame = 0;
    int frameCounter = 0;
    bool musicStarted = false;
    int titleMoney = 0;
    int coinStreak = 0;
    bool comboShown = false;
    int comboTier = 0;
    int comboAge = 0;
    float playerX = 30;
    float playerY = 100;
    float playerVX = 0;
    float playerVY = 0;
    float scrollSpeed = -3;
    float speedStep = 0;
    double distance = 0;
    int stageLength = 0;
    float backgroundOffset = 0;
    int rockInterval = 0;
    int coinInterval = 0;
    FlyingObject rocks[kPoolSize];
    FlyingObject coins[kPoolSize];
    // Play stands still while set (P or a controller's Start).
    bool paused = false;
    // Keys held when the scene last changed, or pause and sound keys already
    // acted on (bits of key_gate.h): each acts again only once let go and
    // pressed.
    int heldOver = 0;
    // The menu arrows held on this screen: frames since each was pressed
    // (the menu's pauses counted), -1 while it is up. Cleared at every
    // change of scene.
    int menuKeyAge[4] = {-1, -1, -1, -1};
    // Frames left of the shop's red reminder brought up by a key; cleared at
    // every change of scene.
    int reminderFrames = 0;
};

// Handles of everything loaded at start-up. Filled once, then only read.
// -1 marks a file that failed to load; the platform ignores such handles.
#pragma once

struct Assets {
    // Sounds, 3 voices each.
    int titleMusic = -1;   // "title.mp3"
    int shopMusic = -1;    // "subBGM.mp3"
    int endingMusic = -1;  // "ending.mp3"
    int playMusic = -1;    // "mainBGM.mp3"
    int stageClear = -1;   // "stage clear.mp3" (loaded, never played)
    int gameOverMusic = -1;  // "gameover.mp3"
    int coinSound = -1;    // "コイン.mp3"
    int rockSound = -1;    // "岩.mp3"
    int selectSound = -1;  // "選択音.mp3"

    // Pictures cut into cells.
    int coinItem[3] = {-1, -1, -1};      // "coin_item.png"
    int coinIcon[2] = {-1, -1};          // "coin_icon.png"
    int clockIcon[2] = {-1, -1};         // "clock_icon1.png"
    int bigRocket[8] = {-1, -1, -1, -1, -1, -1, -1, -1};  // "big_rocket.png"
    int inseki[5] = {-1, -1, -1, -1, -1};  // "inseki.png"
    int number[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};  // "number.png"

    // Single pictures.
    int back = -1;        // "back.png"
    int scoreBar = -1;    // "score_bar.png"
    int titleBack = -1;   // "title_back.png"
    int title1 = -1;      // "title_1.png"
    int title2 = -1;      // "title_2.png"
    int title3 = -1;      // "title_3.png"
    int title4 = -1;      // "title_4.png"
    int stage = -1;       // "stage.png"
    int combo = -1;       // "combo.png"
    int nomal = -1;       // "nomal.png"
    int next = -1;        // "next.png"
    int rate = -1;        // "rate.png"
    int gameClear = -1;   // "game_clear.png"
    int failed = -1;      // "Failed....png"
    int tutorial = -1;    // "tutorial.png"
    int sousa = -1;       // "sousa.png"
    int success = -1;     // "success.png"
    int stageStart = -1;  // "stage_start.png"
    int retry = -1;       // "retry.png"
    int quit = -1;        // "Quit.png"
    int buy = -1;         // "Buy.png"
    int lengthBar = -1;   // "length_bar.png"
    int srocket = -1;     // "srocket.png"
};

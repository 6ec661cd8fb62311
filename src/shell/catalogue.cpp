/*
 * Loads the sounds and pictures and puts their handles into game.assets, where the scene steps
 * find them. The three load helpers each build the path in a FilePath on the stack and hand it to
 * the platform's loader. None of them tests the result, so one failed file does not keep the rest
 * from loading. The colour key has to be set before the first picture load. The same call also
 * empties the rock and coin pools.
 */
#include "platform/platform.h"
#include "shell/frame_loop.h"

namespace {

// "file/" + name, built without the heap. Names are short; a longer one is
// cut rather than overrun.
struct FilePath {
    char text[64] = "file/";
    explicit FilePath(const char* name) {
        int at = 5;
        // The test on at + 1 keeps a byte free for the terminator: the last character can land in
        // text[62] and the end mark in text[63], so 58 bytes of a name fit after the 5 of "file/".
        for (int i = 0; name[i] != '\0' && at + 1 < static_cast<int>(sizeof text); ++i) {
            text[at++] = name[i];
        }
        text[at] = '\0';
    }
};

void loadSoundFile(int& handle, const char* name) {
    FilePath path(name);
    handle = loadSound(path.text, 3);
}

// N is taken from the handle array itself, so the cells asked for always match the room for them.
// The grid may hold more: coin_item.png is cut 2 by 2, but coinItem takes 3 cells.
template <int N>
void loadGridFile(int (&handles)[N], const char* name, int columns, int rows, int cellWidth,
                  int cellHeight) {
    FilePath path(name);
    loadImageGrid(path.text, N, columns, rows, cellWidth, cellHeight, handles);
}

void loadImageFile(int& handle, const char* name) {
    FilePath path(name);
    handle = loadImage(path.text);
}

}  // namespace

void loadCatalogue(Game& game) {
    Assets& a = game.assets;
    loadSoundFile(a.titleMusic, "title.mp3");
    loadSoundFile(a.shopMusic, "subBGM.mp3");
    loadSoundFile(a.endingMusic, "ending.mp3");
    loadSoundFile(a.playMusic, "mainBGM.mp3");
    loadSoundFile(a.stageClear, "stage clear.mp3");
    loadSoundFile(a.gameOverMusic, "gameover.mp3");
    loadSoundFile(a.coinSound, "コイン.mp3");
    loadSoundFile(a.rockSound, "岩.mp3");
    loadSoundFile(a.selectSound, "選択音.mp3");

    // Clears just the flag; positions and speeds keep their old values.
    for (FlyingObject& rock : game.state.rocks) rock.active = false;
    for (FlyingObject& coin : game.state.coins) coin.active = false;

    // Pictures without alpha take the key set when they are loaded.
    setColorKey(240, 240, 240);

    loadGridFile(a.coinItem, "coin_item.png", 2, 2, 8, 8);
    loadGridFile(a.coinIcon, "coin_icon.png", 2, 1, 16, 16);
    loadGridFile(a.clockIcon, "clock_icon1.png", 2, 1, 16, 16);
    loadGridFile(a.bigRocket, "big_rocket.png", 8, 1, 20, 20);
    loadGridFile(a.inseki, "inseki.png", 5, 1, 8, 8);
    loadGridFile(a.number, "number.png", 10, 1, 8, 16);

    loadImageFile(a.back, "back.png");
    loadImageFile(a.scoreBar, "score_bar.png");
    loadImageFile(a.titleBack, "title_back.png");
    loadImageFile(a.title1, "title_1.png");
    loadImageFile(a.title2, "title_2.png");
    loadImageFile(a.title3, "title_3.png");
    loadImageFile(a.title4, "title_4.png");
    loadImageFile(a.stage, "stage.png");
    loadImageFile(a.combo, "combo.png");
    loadImageFile(a.nomal, "nomal.png");
    loadImageFile(a.next, "next.png");
    loadImageFile(a.rate, "rate.png");
    loadImageFile(a.gameClear, "game_clear.png");
    loadImageFile(a.failed, "Failed....png");
    loadImageFile(a.tutorial, "tutorial.png");
    loadImageFile(a.sousa, "sousa.png");
    loadImageFile(a.success, "success.png");
    loadImageFile(a.stageStart, "stage_start.png");
    loadImageFile(a.retry, "retry.png");
    loadImageFile(a.quit, "Quit.png");
    loadImageFile(a.buy, "Buy.png");
    loadImageFile(a.lengthBar, "length_bar.png");
    loadImageFile(a.srocket, "srocket.png");
}

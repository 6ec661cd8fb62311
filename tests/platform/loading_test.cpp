// Files that cannot be loaded, and handles that were never issued.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "headless.h"

namespace {

enum class Bad { Missing, Empty, Directory, Garbage, Truncated, Unreadable, NamedPipe };

// A load that blocks (on a named pipe with no writer) ends the test
// program by SIGALRM rather than hanging it.
struct Deadline {
    Deadline() { alarm(30); }
    ~Deadline() { alarm(0); }
};

struct BadFile {
    const char* name;
    Bad kind;
};

class BadFiles : public Headless, public ::testing::WithParamInterface<BadFile> {
protected:
    // Makes the bad file for `name` (with the given good file to truncate).
    std::string make(const std::string& name, const std::string& goodFile) {
        std::string p = path(name);
        switch (GetParam().kind) {
            case Bad::Missing: break;
            case Bad::Empty: std::ofstream(p).close(); break;
            case Bad::Directory: mkdir(p.c_str(), 0755); break;
            case Bad::Garbage: std::ofstream(p) << "this is not what the name says it is\n"; break;
            case Bad::Truncated: {
                std::ifstream in(goodFile, std::ios::binary);
                std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                std::ofstream(p, std::ios::binary) << bytes.substr(0, 40);
                break;
            }
            case Bad::Unreadable:
                std::ofstream(p) << "x";
                chmod(p.c_str(), 0);
                break;
            case Bad::NamedPipe: mkfifo(p.c_str(), 0644); break;
        }
        return p;
    }
    bool skipUnreadableAsRoot() { return GetParam().kind == Bad::Unreadable && geteuid() == 0; }
};

TEST_P(BadFiles, ImageLoadGivesMinusOneAndOneWarningNamingTheFile) {
    if (skipUnreadableAsRoot()) GTEST_SKIP() << "root reads every file";
    std::vector<std::uint32_t> pixels(16 * 16, 0xFF123456u);
    testpng::write(path("good.png"), 16, 16, pixels, false);
    std::string p = make("picture.png", path("good.png"));
    int handle = 0;
    Deadline deadline;
    std::string err = stderrOf([&] { handle = loadImage(p.c_str()); });
    EXPECT_EQ(handle, -1);
    EXPECT_NE(err.find("picture.png"), std::string::npos) << err;
    EXPECT_EQ(lineCount(err), 1) << err;

    int cells[2] = {5, 5};
    err = stderrOf([&] { EXPECT_EQ(loadImageGrid(p.c_str(), 2, 2, 1, 8, 8, cells), -1); });
    EXPECT_EQ(cells[0], -1);
    EXPECT_EQ(cells[1], -1);
    EXPECT_EQ(lineCount(err), 1) << err;
}

TEST_P(BadFiles, SoundLoadGivesMinusOneAndOneWarningNamingTheFile) {
    if (skipUnreadableAsRoot()) GTEST_SKIP() << "root reads every file";
    std::string p = make("sound.mp3", dataFile("tone_44k.mp3"));
    int handle = 0;
    Deadline deadline;
    std::string err = stderrOf([&] { handle = loadSound(p.c_str(), 3); });
    EXPECT_EQ(handle, -1);
    EXPECT_NE(err.find("sound.mp3"), std::string::npos) << err;
    EXPECT_EQ(lineCount(err), 1) << err;
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadFiles,
                         ::testing::Values(BadFile{"Missing", Bad::Missing}, BadFile{"Empty", Bad::Empty},
                                           BadFile{"Directory", Bad::Directory},
                                           BadFile{"Garbage", Bad::Garbage},
                                           BadFile{"Truncated", Bad::Truncated},
                                           BadFile{"Unreadable", Bad::Unreadable},
                                           BadFile{"NamedPipe", Bad::NamedPipe}),
                         [](const auto& info) { return std::string(info.param.name); });

class Handles : public Headless {};

TEST_F(Handles, OperationsOnInvalidOrForeignHandlesDoNothing) {
    std::vector<std::uint32_t> pixels(4 * 4, 0xFFFFFFFFu);
    testpng::write(path("white.png"), 4, 4, pixels, false);
    int image = loadImage(path("white.png").c_str());
    int sound = loadSound(dataFile("tone_44k.mp3").c_str(), 3);
    ASSERT_NE(image, -1);
    ASSERT_NE(sound, -1);
    EXPECT_NE(image, sound);
    for (int handle : {-1, sound, image + 1, image + 1000, 0, 1, 0x7FFFFFFF, int(0x80000000u)}) {
        drawImage(10, 10, handle, true);
        drawImageScaled(100, 100, 4.0, 0.0, handle, true, false);
    }
    for (int handle : {-1, image, sound + 1, 0, 0x7FFFFFFF}) {
        playSound(handle);
        stopSound(handle);
    }
    auto back = backBuffer();
    for (std::uint32_t p : back) ASSERT_EQ(rgb(p), 0u);
}

TEST_F(Handles, GridWithImpossibleLayoutIsRefused) {
    std::vector<std::uint32_t> pixels(16 * 16, 0xFFFFFFFFu);
    testpng::write(path("g.png"), 16, 16, pixels, false);
    int cells[2] = {5, 5};
    EXPECT_EQ(loadImageGrid(path("g.png").c_str(), 2, 0, 1, 8, 8, cells), -1);
    EXPECT_EQ(cells[0], -1);
    EXPECT_EQ(cells[1], -1);
    EXPECT_EQ(loadImageGrid(path("g.png").c_str(), 2, 2, 1, 0, 8, cells), -1);
}

TEST(PlatformNotStarted, OperationsBeforeInitDoNothing) {
    EXPECT_EQ(pumpMessages(), -1);
    EXPECT_EQ(keyDown(KEY_ESCAPE), 0);
    EXPECT_EQ(mouseButtons(), 0);
    EXPECT_EQ(loadImage("/nonexistent.png"), -1);
    drawImage(0, 0, 0, true);
    clearBackBuffer();
    presentFrame();
    shutdownPlatform();
}

}  // namespace

// Files that cannot be loaded, and handles that were never issued.
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Peak resident memory while `body` runs, in MB above what was resident
// before it.
template <class F>
double peakGrowthMb(F body) {
    auto statusKb = [](const char* field) {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
        }
        return -1L;
    };
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from now
    long before = statusKb("VmRSS:");
    body();
    return double(statusKb("VmHWM:") - before) / 1024.0;
}

// A hostile file of the committed fuzzing corpus (made by
// tests/fuzz/make_inputs.py), or a sparse file of `sparseBytes` bytes that
// begins with one of them.
struct Hostile {
    const char* name;
    const char* corpusFile;  // under tests/fuzz/corpus/
    unsigned long long sparseBytes;
    const char* reason;  // in the warning
};

class HostileFiles : public Headless, public ::testing::WithParamInterface<Hostile> {
protected:
    // The file, under the name the game would give it.
    std::string make(const char* asName) {
        const Hostile& h = GetParam();
        std::string from = std::string(VEXMOOR_SOURCE_DIR) + "/tests/fuzz/corpus/" + h.corpusFile;
        std::string p = path(asName);
        std::ifstream in(from, std::ios::binary);
        EXPECT_TRUE(in.good()) << from;
        std::ofstream(p, std::ios::binary) << in.rdbuf();
        if (h.sparseBytes) {
            EXPECT_EQ(truncate(p.c_str(), off_t(h.sparseBytes)), 0);
        }
        return p;
    }
    // Loads with a deadline, expecting -1, one warning naming the file and
    // its reason, and little memory.
    void expectRefused(const std::string& p, const char* name, int (*load)(const char*)) {
        int handle = 0;
        std::string err;
        Deadline deadline;
        double peak = peakGrowthMb([&] { err = stderrOf([&] { handle = load(p.c_str()); }); });
        EXPECT_EQ(handle, -1);
        EXPECT_EQ(lineCount(err), 1) << err;
        EXPECT_NE(err.find(name), std::string::npos) << err;
        EXPECT_NE(err.find(GetParam().reason), std::string::npos) << err;
        EXPECT_LT(peak, 100.0) << "MB more resident while loading";
    }
};

class HostilePictures : public HostileFiles {};
class HostileSounds : public HostileFiles {};

TEST_P(HostilePictures, AreRefusedBeforeDecodingWithOneWarning) {
    std::string p = make("picture.png");
    expectRefused(p, "picture.png", [](const char* f) { return loadImage(f); });
    expectRefused(p, "picture.png", [](const char* f) {
        int cells[2];
        return loadImageGrid(f, 2, 2, 1, 8, 8, cells);
    });
}

TEST_P(HostileSounds, AreRefusedBeforeDecodingWithOneWarning) {
    std::string p = make("sound.mp3");
    expectRefused(p, "sound.mp3", [](const char* f) { return loadSound(f, 3); });
}

constexpr unsigned long long kGiB = 1ull << 30;

INSTANTIATE_TEST_SUITE_P(
    Kinds, HostilePictures,
    ::testing::Values(Hostile{"Png30000x30000", "picture/png_30000x30000.png", 0, "declares 30000x30000 pixels"},
                      Hostile{"Png65535x65535", "picture/png_65535x65535.png", 0, "declares 65535x65535 pixels"},
                      Hostile{"Png4097Wide", "picture/png_4097x1.png", 0, "declares 4097x1 pixels"},
                      Hostile{"InflatesFarPastItsSize", "picture/png_16x16_inflating_to_16MB.png", 0,
                              "pixel data does not match its size"},
                      Hostile{"ChunkPastTheEnd", "picture/found_idat_length_past_end.png", 0,
                              "a chunk runs past the end"},
                      Hostile{"PcxAsPng", "picture/pcx_32767x32767.png", 0, "not a PNG picture"},
                      Hostile{"XcfAsPng", "picture/xcf_30000x30000.png", 0, "not a PNG picture"},
                      Hostile{"GifAsPng", "picture/gif_65535x65535.png", 0, "not a PNG picture"},
                      Hostile{"TiffAsPng", "picture/tiff_30000x30000.png", 0, "not a PNG picture"},
                      Hostile{"SvgAsPng", "picture/svg.png", 0, "not a PNG picture"},
                      Hostile{"PngOf65MB", "picture/png_4097x1.png", 65ull << 20, "larger than 64 MB"},
                      Hostile{"PngOf2GiB", "picture/png_4097x1.png", 2 * kGiB, "larger than 64 MB"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Kinds, HostileSounds,
    ::testing::Values(Hostile{"ClaimsABillionFrames", "sound/mp3_claims_a_billion_frames.mp3", 0,
                              "claims 1000000000 frames"},
                      Hostile{"Truncated", "sound/mp3_truncated.mp3", 0, "not a playable MP3"},
                      Hostile{"Mp3Of65MB", "sound/mp3_truncated.mp3", 65ull << 20, "larger than 64 MB"},
                      Hostile{"Mp3Of2GiB", "sound/mp3_truncated.mp3", 2 * kGiB, "larger than 64 MB"}),
    [](const auto& info) { return std::string(info.param.name); });

class Limits : public Headless {};

// The largest pictures allowed still load, and the game's sounds with their
// own Info headers are not taken for lies.
TEST_F(Limits, PicturesUpToTheLimitAndHonestHeadersLoad) {
    for (auto [w, h] : {std::pair{4096, 1}, std::pair{1, 4096}}) {
        std::vector<std::uint32_t> pixels(std::size_t(w) * h, 0xFF102030u);
        testpng::write(path("edge.png"), w, h, pixels, false);
        EXPECT_NE(loadImage(path("edge.png").c_str()), -1) << w << "x" << h;
    }
    for (const char* name : {"title.mp3", "選択音.mp3", "stage clear.mp3"}) {
        std::string file = std::string(VEXMOOR_SOURCE_DIR) + "/file/" + name;
        EXPECT_NE(loadSound(file.c_str(), 3), -1) << name;
    }
}

// A close or SIGTERM while the game loads: nothing more is loaded (nor
// warned about) and the next pumpMessages reports the window closed.
class StopWhileLoading : public Headless {};

TEST_F(StopWhileLoading, QuitRequestStopsTheLoadersAndEndsTheLoop) {
    std::vector<std::uint32_t> pixels(8 * 8, 0xFFFFFFFFu);
    testpng::write(path("good.png"), 8, 8, pixels, false);
    ASSERT_NE(loadImage(path("good.png").c_str()), -1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    int cells[2] = {5, 5};
    std::string err = stderrOf([&] {
        EXPECT_EQ(loadImage(path("good.png").c_str()), -1);
        EXPECT_EQ(loadImageGrid(path("good.png").c_str(), 2, 2, 1, 4, 4, cells), -1);
        EXPECT_EQ(loadSound(dataFile("tone_44k.mp3").c_str(), 3), -1);
        EXPECT_EQ(loadImage(path("missing.png").c_str()), -1);
    });
    EXPECT_EQ(err, "");
    EXPECT_EQ(cells[0], -1);
    EXPECT_EQ(pumpMessages(), -1);
}

TEST_F(StopWhileLoading, SigtermStopsTheLoadersAndEndsTheLoop) {
    struct sigaction current{};
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &current), 0);
    ASSERT_NE(current.sa_handler, SIG_DFL) << "SDL has not taken SIGTERM; raising it would end the test";
    ASSERT_NE(current.sa_handler, SIG_IGN);
    raise(SIGTERM);
    std::string err = stderrOf([&] { EXPECT_EQ(loadSound(dataFile("tone_44k.mp3").c_str(), 3), -1); });
    EXPECT_EQ(err, "");
    EXPECT_EQ(pumpMessages(), -1);
}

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

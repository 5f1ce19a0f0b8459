#if defined(DASH_HAS_DESKTOP)

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/store/SqliteStore.h"
#include "tests/desktop/WindowRun.h"

namespace dash {

namespace {

// A screenshot as 8-bit RGB, top row first.
struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};

    struct Rgb {
        int r, g, b;
    };
    Rgb at(int x, int y) const {
        const unsigned char* p = pixels.get() + (static_cast<std::size_t>(y) * width + x) * 3;
        return {p[0], p[1], p[2]};
    }
    /// How many pixels of the box (centre, half size) pass `test`.
    int count(int cx, int cy, int halfWidth, int halfHeight, const std::function<bool(Rgb)>& test) const {
        int found = 0;
        for (int y = std::max(cy - halfHeight, 0); y < std::min(cy + halfHeight, height); ++y)
            for (int x = std::max(cx - halfWidth, 0); x < std::min(cx + halfWidth, width); ++x)
                if (test(at(x, y))) ++found;
        return found;
    }
    /// The spread of brightness over the whole picture: near 0 for a blank one.
    double brightnessSpread() const {
        double sum = 0, squares = 0;
        const double n = static_cast<double>(width) * height;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Rgb c = at(x, y);
                const double v = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
                sum += v;
                squares += v * v;
            }
        return std::sqrt(std::max(0.0, squares / n - (sum / n) * (sum / n)));
    }
};

Picture load(const std::filesystem::path& file) {
    Picture picture;
    int channels = 0;
    picture.pixels.reset(stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 3));
    return picture;
}

class WindowRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (test::installedProgram("xvfb-run").empty()) GTEST_SKIP() << "xvfb-run is not installed";
    }
    void script(const std::string& text) const { std::ofstream(dir / "input.txt") << text; }
    test::RunResult run(std::vector<std::string> args, const std::string& actions = {}) const {
        args.insert(args.end(), {"--data-dir", (dir / "data").string()});
        return test::runInWindow(args, 120, actions);
    }
    // Real mouse and keys through the X server, as a player gives them, once the window is up. Without
    // a window manager nothing gives the window the keyboard: the player's first step does. The 450 x
    // 800 window sits in the middle of the 1280 x 1024 screen.
    static std::string player(const std::string& steps) {
        return "timeout 60 xdotool search --sync --onlyvisible --name Dashfield; sleep 0.5; "
               "xdotool search --name Dashfield windowfocus; xdotool mousemove 640 500; " +
               steps;
    }
    // Waits until the game has played `frames` frames, as the recording it flushes frame by frame shows.
    // A window can be up seconds before its first frame, and a frame can take half a second (under an
    // emulator, say): input given by the clock alone may reach the game all in one frame.
    static std::string framesPlayed(const std::filesystem::path& recording, int frames) {
        return "timeout 100 sh -c 'until [ \"$(grep -c \" frame \" " + recording.string() +
               " 2>/dev/null)\" -ge " + std::to_string(frames) + " ]; do sleep 0.1; done'; ";
    }
    void needXdotool() const {
        if (test::installedProgram("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    }

    test::TempDir dir;
};

// The whole way a player goes: the main menu, a click on PLAY, a few seconds of steering.
TEST_F(WindowRunTest, MenuToRunnerShowsTrackHudAndCharacter) {
    script("1.0 click PlayButton\n2.0 tilt 0.3\n2.6 tilt -0.3\n3.2 tilt 0\n");
    const std::filesystem::path shot = dir / "runner.png";
    const test::RunResult result =
        run({"--input", (dir / "input.txt").string(), "--screenshot", shot.string(), "--at", "4.5"});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const Picture picture = load(shot);
    ASSERT_NE(picture.pixels, nullptr) << "no PNG at " << shot;
    ASSERT_EQ(picture.width, 450);
    ASSERT_EQ(picture.height, 800);
    EXPECT_GT(picture.brightnessSpread(), 20.0) << "the picture is (nearly) one colour";

    // The coin label, yellow on the sky at the top left (centre 100, 36 of the 450 x 800 screen).
    const int coinLabel =
        picture.count(100, 36, 95, 20, [](Picture::Rgb c) { return c.r > 200 && c.g > 160 && c.b < 120; });
    EXPECT_GT(coinLabel, 150) << "the coin label is not drawn in its place";
    // The runner's character: blue, in the middle of the lower half, where the camera that follows
    // it puts it. The sky's blue is paler (more red in it).
    const int character = picture.count(
        225, 530, 70, 60, [](Picture::Rgb c) { return c.r < 100 && c.b > 170 && c.b > c.g + 40; });
    EXPECT_GT(character, 1500) << "the character is not on screen";
    // The track under it: the grey of the road fills the bottom of the screen.
    const int track = picture.count(225, 740, 200, 40, [](Picture::Rgb c) {
        return std::abs(c.r - c.g) < 25 && std::abs(c.g - c.b) < 30 && c.r > 60 && c.r < 160;
    });
    EXPECT_GT(track, 8000) << "the track is not under the character";
}

// Into the shop from the main menu, and a purchase: the camera takes the bought skin's colour edge to
// edge, and the preview wears it.
TEST_F(WindowRunTest, ShopPurchaseColoursTheCameraAndDressesThePreview) {
    std::filesystem::create_directories(dir / "data");
    std::string report;
    SqliteStore::open(dir / "data" / "settings.db", &report)->writeInt("Coins", 6500);
    script("1.0 click ShopButton\n2.0 click PlumetAndOrbun3Button\n");
    const std::filesystem::path shot = dir / "shop.png";
    const test::RunResult result =
        run({"--input", (dir / "input.txt").string(), "--screenshot", shot.string(), "--at", "3.0"});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const Picture picture = load(shot);
    ASSERT_NE(picture.pixels, nullptr) << "no PNG at " << shot;
    // Skin 11's "#7544CB" beside the preview, where only the background is.
    const int background = picture.count(40, 220, 30, 60, [](Picture::Rgb c) {
        return std::abs(c.r - 0x75) < 6 && std::abs(c.g - 0x44) < 6 && std::abs(c.b - 0xCB) < 6;
    });
    EXPECT_GT(background, 3000) << "the camera does not show the chosen skin's colour";
    // Skin 11's material is a cyan (with a darker zigzag) on the turning preview, above the buttons.
    const int preview = picture.count(225, 230, 60, 70, [](Picture::Rgb c) {
        return c.r < 90 && c.g > 110 && c.b > 110 && std::abs(c.g - c.b) < 40;
    });
    EXPECT_GT(preview, 1500) << "the preview does not wear the bought skin";
}

// F11 with no window manager: the window itself covers the display and the HUD is laid out for it;
// Escape on the main menu then asks before quitting (the game is still there to take the picture).
TEST_F(WindowRunTest, FullScreenWithoutAWindowManagerKeepsTheHudAndEscapeAsksFirst) {
    needXdotool();
    const std::filesystem::path shot = dir / "full.png";
    const test::RunResult result = run({"--screenshot", shot.string(), "--at", "3"},
                                       player("xdotool key F11; sleep 0.8; xdotool key Escape"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Picture picture = load(shot);
    ASSERT_NE(picture.pixels, nullptr) << "Escape quit the game before it could ask";
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 1024);
    // The question's yellow title in the middle of the display, over the darkened menu.
    const int title = picture.count(640, 512 - 79, 200, 22,
                                    [](Picture::Rgb c) { return c.r > 200 && c.g > 170 && c.b < 110; });
    EXPECT_GT(title, 800) << "no \"LEAVE DASHFIELD?\" where the full-screen HUD puts it";
}

// Slider steering: the arrow keys move the on-screen stick, and a drag with the mouse button held
// follows the mouse (X's global position goes stale while a button is held; the window's own events
// do not). The run's recording says where the stick went, whenever the X server delivered the input.
TEST_F(WindowRunTest, SliderFollowsTheKeysAndTheDrag) {
    needXdotool();
    test::runDashfield(
        {"settings", "set", "ControllsChoice", "Slider", "--data-dir", (dir / "data").string()});
    // The stick's track spans the bottom of the 450 x 800 window, its centre at (225, 738).
    const std::string stickCentre = std::to_string(415 + 225) + " " + std::to_string(112 + 738);
    const auto recordingOf = [this](const std::string& name) { return dir / (name + ".txt"); };
    struct Case {
        const char* name;
        std::string steps;
    };
    const Case cases[] = {
        // Keys ease the stick out over game time: held long enough, and for enough frames, that a slow,
        // loaded machine's frames still take it to the end.
        {"keys",
         "xdotool keydown Right; sleep 3; " + framesPlayed(recordingOf("keys"), 60) + "xdotool keyup Right"},
        // The press comes once the first slow frames are drawn and rests on the knob for a moment
        // before it moves, as a finger does: on the slow frames of a sanitizer build a press and a move
        // could otherwise reach the HUD in one frame, or the press land before the stick is there.
        {"drag", "sleep 2; xdotool mousemove " + stickCentre +
                     " mousedown 1; sleep 0.5; for step in 1 2 3 4 5; do xdotool mousemove_relative -- 30 0; "
                     "sleep 0.1; done; "
                     "sleep 1; xdotool mouseup 1"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path recording = recordingOf(c.name);
        const test::RunResult result =
            run({"--scene", "Runner", "--seconds", "8", "--record", recording.string()},
                player(framesPlayed(recording, 5) + c.steps));
        ASSERT_EQ(result.exitCode, 0) << c.name << ": " << result.err;
        // Keys push the stick ("1.25 stick 0.7 0 Joystick"); the mouse is one pointer, finger 0, whose
        // drag the world routes to the stick it went down on ("1.25 touch 0 move 0.81 0.92"). The stick's
        // knob reaches its ends 141 pixels either side of the middle of the 450-pixel screen.
        std::ifstream in(recording);
        double farthest = 0;
        bool otherFinger = false;
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string at, verb, finger, phase;
            double x = 0;
            if (!(words >> at >> verb)) continue;
            if (verb == "stick" && words >> x) farthest = std::max(farthest, x);
            if (verb != "touch" || !(words >> finger >> phase)) continue;
            otherFinger = otherFinger || finger != "0";
            if (phase == "move" && words >> x) farthest = std::max(farthest, (x * 450.0 - 225.0) / 141.0);
        }
        EXPECT_FALSE(otherFinger) << c.name << ": a mouse is one pointer";
        EXPECT_GT(farthest, 0.8) << c.name << ": the stick did not go right";
    }
}

TEST_F(WindowRunTest, FrameLimitEndsTheGameByItself) {
    const test::RunResult result = run({"--frames", "20"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

// The picture ends a run only when nothing else says how long it lasts.
TEST_F(WindowRunTest, ScreenshotKeepsPlayingToTheTimeGiven) {
    const std::filesystem::path shot = dir / "early.png", trace = dir / "trace.jsonl";
    const test::RunResult result =
        run({"--screenshot", shot.string(), "--at", "0.5", "--seconds", "2.5", "--trace", trace.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(std::filesystem::exists(shot));
    std::ifstream in(trace);
    std::string line, last;
    while (std::getline(in, line))
        last = line;
    const nlohmann::json summary = nlohmann::json::parse(last);
    ASSERT_EQ(summary["event"], "summary") << last;
    EXPECT_GE(summary["seconds"].get<double>(), 2.5 - 1e-3) << "the screenshot closed the window early";
}

TEST_F(WindowRunTest, UnwritableScreenshotIsAFailureWithItsReason) {
    const std::string shot = (dir / "no-such-folder" / "shot.png").string();
    const test::RunResult result = run({"--screenshot", shot, "--at", "0.2"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("cannot write the screenshot " + shot), std::string::npos) << result.err;
}

}  // namespace

}  // namespace dash

#endif

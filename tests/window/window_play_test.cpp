// The window as a player gets it: the real game binary in its real window (SDL's
// off-screen video driver, a real GL context), its sound through SDL's `disk` audio driver
// into a file this test reads, and real SDL events on SDL's queue (the console's `event`
// command) for keys, the mouse and a virtual game controller. Between commands the window
// plays on in real time, as it does for a player.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../e2e/game_process.h"

using nlohmann::json;
using spoton_test::GameProcess;
using spoton_test::TempDir;

namespace {

namespace fs = std::filesystem;

// Mixed output at or below this RMS (16-bit samples) is silence; music and jingles play
// in the thousands.
constexpr double kSilence = 4.0;
constexpr double kSound = 150.0;
// The disk driver writes 44.1 kHz 16-bit stereo in real time, one mixed buffer (1024
// frames) at a time, each right after it was mixed.
constexpr std::size_t kBytesPerSecond = 44100 * 2 * 2;
constexpr std::size_t kMixBufferBytes = 1024 * 2 * 2;

void SleepFor(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

class WindowPlay : public ::testing::Test {
  protected:
    TempDir dir;
    fs::path audioFile = dir.path() / "audio.raw";
    fs::path openedFile = dir.path() / "opened.txt";
    std::unique_ptr<GameProcess> game;

    // Starts the windowed game; links go to a stand-in browser that notes what it was given.
    void Start(std::vector<std::string> args = {"--no-ad-fill", "--seed", "7"}) {
        const fs::path bin = dir.path() / "bin";
        fs::create_directories(bin);
        {
            std::ofstream browser(bin / "xdg-open");
            browser << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << openedFile.string() << "'\n";
        }
        fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        GameProcess::Launch launch;
        launch.headless = false;
        launch.environment = {
            {"SDL_VIDEODRIVER", "offscreen"},
            {"SDL_AUDIODRIVER", "disk"},
            {"SDL_DISKAUDIOFILE", audioFile.string()},
            {"PATH", bin.string() + ":" + (path ? path : "/usr/bin:/bin")},
        };
        game = std::make_unique<GameProcess>(dir.path() / "data", std::move(args), launch);
    }
    void TearDown() override {
        if (game) {
            EXPECT_EQ(game->Send("quit")["ok"], true);
            const int status = game->CloseAndWait();
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "the window ends cleanly (no sanitizer report): status " << status;
        }
    }

    json Send(const std::string& line) { return game->Send(line); }
    json Inspect(const std::string& name) { return Send("inspect " + name); }
    std::string SceneName() { return Send("scene")["name"].get<std::string>(); }

    // Polls `pred` while the window plays on in real time, for at most `limit` seconds.
    template <class P>
    bool WaitFor(P pred, double limit) {
        for (double t = 0; t < limit; t += 0.05) {
            if (pred())
                return true;
            SleepFor(0.05);
        }
        return pred();
    }

    void ToGarage() {
        Send("wait 3.5");  // the splash, as a launch shows it
        ASSERT_TRUE(WaitFor(
            [&] {
                const json s = Send("scene");
                return s["name"] == "Garage" && s["loading"] == false;
            },
            20.0));
        Send("wait 0.5");
    }

    // The window-point rect {x, y, w, h} of a shown element, as the `ui` answer lays it
    // out (waiting a little for it: a panel may still be on its way). "Gas" also finds
    // the one shown of several ("Gas#1").
    std::vector<double> RectOf(const std::string& name) {
        json ui;
        for (int attempt = 0; attempt < 50; ++attempt) {
            ui = Send("ui");
            for (const json& el : ui["elements"]) {
                const std::string n = el["name"].get<std::string>();
                if (n == name || n.rfind(name + "#", 0) == 0)
                    return el["rect"].get<std::vector<double>>();
            }
            SleepFor(0.1);
        }
        ADD_FAILURE() << name << " is not on screen: " << ui.dump();
        return {-100, -100, 0, 0};
    }
    std::pair<int, int> CentreOf(const std::string& name) {
        const std::vector<double> r = RectOf(name);
        return {int(r[0] + r[2] / 2), int(r[1] + r[3] / 2)};
    }
    // A left click of the mouse on a shown element, through SDL's event queue.
    void ClickOn(const std::string& name) {
        const auto [x, y] = CentreOf(name);
        const std::string at = std::to_string(x) + " " + std::to_string(y);
        EXPECT_EQ(Send("event mouse move " + at)["ok"], true);
        EXPECT_EQ(Send("event mouse down " + at)["ok"], true);
        Send("frames 2");
        EXPECT_EQ(Send("event mouse up " + at)["ok"], true);
        Send("frames 2");
    }
    bool AnAdShows() {
        const json ads = Send("ads");
        return ads["interstitial"]["showing"] == true || ads["rewarded"]["showing"] == true ||
               ads["video"]["showing"] == true;
    }
    bool Shown(const std::string& name) { return Inspect(name)["activeInHierarchy"] == true; }
    void Key(const std::string& key) {
        Send("event key " + key + " down");
        Send("frames 2");
        Send("event key " + key + " up");
        Send("frames 2");
    }
    void PadButton(const std::string& button) {
        Send("event pad button " + button + " down");
        Send("frames 2");
        Send("event pad button " + button + " up");
        Send("frames 2");
    }

    // A finger's tap on a shown element, through SDL's event queue.
    void TapOn(const std::string& name) {
        const json size = Send("ui")["size"];
        const auto [x, y] = CentreOf(name);
        const std::string at = std::to_string(x / size[0].get<double>()) + " " +
                               std::to_string(y / size[1].get<double>());
        Send("event finger down 9 " + at);
        Send("frames 2");
        Send("event finger up 9 " + at);
        Send("frames 2");
    }
    // Steps a controller's focus (the d-pad) onto the shown button `name`, by whichever
    // way is farther; true once it is there.
    bool FocusOn(const std::string& name) {
        const auto [px, py] = CentreOf(name);
        for (int step = 0; step < 30 && Send("event pad")["focus"] != name; ++step) {
            const json focus = Send("event pad")["focus"];
            if (focus.is_null()) {
                PadButton("dpdown");
                continue;
            }
            const auto [fx, fy] = CentreOf(focus.get<std::string>());
            const int dx = px - fx, dy = py - fy;
            PadButton(std::abs(dx) > std::abs(dy) ? (dx > 0 ? "dpright" : "dpleft")
                                                  : (dy > 0 ? "dpdown" : "dpup"));
        }
        return Send("event pad")["focus"] == name;
    }

    // From the garage into level 1 through the level grid.
    void EnterLevelOne() { EnterLevel(0); }
    // From the garage into level `index` (0-based) through the level grid, unlocked first.
    void EnterLevel(int index) {
        if (index > 0)
            Send("store set Levels" + std::to_string(index) + " 1");
        ClickOn("OnPlay");
        Send("wait 0.5");
        ClickOn("LevelButton" + std::to_string(index));
        spoton_test::AnswerAd(*game);
        ASSERT_TRUE(WaitFor(
            [&] {
                const json s = Send("scene");
                return s["name"] == "GamePlay" && s["loading"] == false;
            },
            15.0));
        ASSERT_TRUE(WaitFor([&] { return Send("vehicle")["engineRunning"] == true; }, 5.0));
    }

    std::size_t AudioBytes() const {
        struct stat st {};
        return stat(audioFile.c_str(), &st) == 0 ? std::size_t(st.st_size) : 0;
    }
    // RMS of the next `seconds` of what the game sends to the speakers (the first tenth of
    // a second left out: what was mixed before the state being listened to).
    double Listen(double seconds) {
        const std::size_t from = AudioBytes() + kBytesPerSecond / 10;
        return Rms(from, from + std::size_t(seconds * double(kBytesPerSecond)));
    }
    // RMS of the sound written between the byte offsets `from` and `to` of the speakers'
    // stream, once the driver has written that far (however slowly a loaded machine lets
    // it); -1 when nothing is written at all.
    double Rms(std::size_t from, std::size_t to) {
        WaitFor([&] { return AudioBytes() >= to; }, 30.0);
        to = std::min(to, AudioBytes());
        if (to <= from + 4)
            return -1.0;  // nothing written: no audio output at all
        std::ifstream in(audioFile, std::ios::binary);
        in.seekg(std::streamoff(from & ~std::size_t(3)));
        std::vector<int16_t> samples((to - from) / 2);
        in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size() * 2));
        samples.resize(std::size_t(in.gcount()) / 2);
        double sum = 0.0;
        for (int16_t s : samples)
            sum += double(s) * double(s);
        return samples.empty() ? -1.0 : std::sqrt(sum / double(samples.size()));
    }
    // Whether a clip whose name starts with `prefix` was started since the last Forget().
    bool Played(const std::string& prefix) {
        const json audio = Send("audio");
        for (const json& source : audio["sources"])
            for (const json& clip : source["played"])
                started_.push_back(clip.get<std::string>());
        for (const std::string& clip : started_)
            if (clip.rfind(prefix, 0) == 0)
                return true;
        return false;
    }
    void Forget() {
        Send("audio");
        started_.clear();
    }
    std::vector<std::string> started_;  // clips started since the last Forget()
    std::vector<std::string> OpenedUrls() {
        std::vector<std::string> lines;
        std::ifstream in(openedFile);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

}  // namespace

TEST_F(WindowPlay, MusicAndTheWinJingleReachTheSpeakersAndAgainGivesADrivableCar) {
    Start();
    ToGarage();
    EXPECT_GT(Listen(1.0), kSound) << "the garage music is heard";
    EnterLevelOne();
    EXPECT_GT(Listen(0.6), kSound) << "the level's music is heard";
    EXPECT_EQ(Send("autopilot on")["ok"], true);
    ASSERT_TRUE(WaitFor([&] { return Send("vehicle")["kinematic"] == true; }, 40.0))
        << "the car reaches the bay";
    Forget();
    // The jingle comes with the level-complete panel, ten seconds into the win. It is
    // listened to where it went to the speakers, not from whenever the test noticed it (on
    // a loaded machine a frame, and so the answer to `audio`, can take a second or more,
    // by when the jingle is fading out): it begins after what was written before the last
    // look that had not seen it, and within a buffer of what was written once it was seen.
    std::size_t before = AudioBytes(), seen = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            const std::size_t now = AudioBytes();
            if (!Played("GameWin")) {
                before = now;
                return false;
            }
            seen = AudioBytes();
            return true;
        },
        40.0))
        << "started: " << json(started_).dump() << " panel " << Inspect("LevelCompleted").dump()
        << Send("store get Sound").dump() << Send("audio").dump();
    // At least its first half second lies in that stretch; the rest of it is the quiet
    // after the celebration (the music is paused for the win).
    EXPECT_GT(Rms(before, seen + kMixBufferBytes + kBytesPerSecond / 2), kSound)
        << "the win jingle is heard";

    // "Again" on the complete panel: the same level from the start, a car that drives and
    // no second payment.
    ASSERT_EQ(Inspect("LevelCompleted")["active"], true);
    const json coins = Send("store get CC")["value"];
    ClickOn("Restart#1");  // the complete panel's
    Send("autopilot off");
    Send("event key Up down");
    ASSERT_TRUE(WaitFor([&] { return Send("vehicle")["speed"].get<double>() > 3.0; }, 5.0))
        << "the fresh car drives: " << Send("vehicle").dump()
        << Inspect("LevelCompleted")["active"];
    Send("event key Up up");
    EXPECT_EQ(Send("vehicle")["kinematic"], false);
    EXPECT_EQ(Inspect("LevelCompleted")["active"], false) << "no instant result";
    EXPECT_EQ(Send("store get CC")["value"], coins) << "nothing paid again";
}

TEST_F(WindowPlay, TheMusicAndSoundSwitchesSilenceTheGame) {
    Start();
    ToGarage();
    ClickOn("MusicSystem0");
    EXPECT_EQ(Send("store get Music")["value"], 0);
    EXPECT_LT(Listen(1.0), kSilence) << "music off: the garage is silent";
    ClickOn("MusicSystem1");
    EXPECT_GT(Listen(1.0), kSound) << "music on again";
    ClickOn("MusicSystem0");
    ClickOn("SoundSystem0");
    EXPECT_EQ(Send("store get Sound")["value"], 0);
    EnterLevelOne();
    EXPECT_EQ(Send("autopilot on")["ok"], true);
    ASSERT_TRUE(WaitFor([&] { return Send("vehicle")["kinematic"] == true; }, 40.0))
        << "the car reaches the bay";
    // The win pauses the music; with the sound off its doors and jingle stay quiet.
    Forget();
    EXPECT_LT(Listen(1.5), kSilence) << "sound off: the doors are silent";
    ASSERT_TRUE(WaitFor([&] { return Inspect("LevelCompleted")["active"] == true; }, 40.0));
    EXPECT_LT(Listen(0.5), kSilence) << "sound off: no jingle";
    EXPECT_FALSE(Played("GameWin"));
}

TEST_F(WindowPlay, EscapeAndPPauseAndResumeTheLevelAsThePauseButtonDoes) {
    Start();
    ToGarage();
    EnterLevelOne();
    for (const char* key : {"Escape", "P"}) {
        SCOPED_TRACE(key);
        Key(key);
        EXPECT_NEAR(Send("scene")["timeScale"].get<double>(), 0.01, 1e-6);
        EXPECT_EQ(Inspect("PausePanel")["active"], true);
        Key(key);
        EXPECT_EQ(Send("scene")["timeScale"].get<double>(), 1.0);
        EXPECT_EQ(Inspect("PausePanel")["active"], false);
    }
}

TEST_F(WindowPlay, CAndAControllersRightShoulderSwitchTheDrivingView) {
    Start();
    ToGarage();
    ASSERT_EQ(Send("event pad attach")["ok"], true);
    Send("frames 2");
    EnterLevelOne();
    EXPECT_EQ(Send("camera")["view"], "chase");
    Key("C");
    EXPECT_EQ(Send("camera")["view"], "top") << "C";
    PadButton("rightshoulder");
    EXPECT_EQ(Send("camera")["view"], "driver") << "the right shoulder";
    Key("C");
    EXPECT_EQ(Send("camera")["view"], "chase") << "round to the chase view";
    // Paused, the pause panel covers the view button: C does nothing.
    Key("Escape");
    Key("C");
    EXPECT_EQ(Send("camera")["view"], "chase");
    Key("Escape");
    ASSERT_EQ(Send("event pad detach")["ok"], true);
    Send("frames 2");
}

TEST_F(WindowPlay, FingersOnTheGasAndTheWheelDrive) {
    Start();
    ToGarage();
    EnterLevelOne();
    const json size = Send("ui")["size"];
    const double w = size[0].get<double>(), h = size[1].get<double>();
    const auto [gx, gy] = CentreOf("Gas");
    const std::vector<double> wheel = RectOf("SteeringWheel");
    const double wx = wheel[0] + wheel[2] / 2, wy = wheel[1] + wheel[3] / 2;
    const double r = 0.35 * wheel[2];
    auto at = [&](double x, double y) {
        return std::to_string(x / w) + " " + std::to_string(y / h);
    };
    Send("event finger down 1 " + at(gx, gy));  // a thumb on the gas
    // Another on the wheel's right rim, turning it a quarter clockwise.
    Send("event finger down 2 " + at(wx + r, wy));
    Send("frames 2");
    Send("event finger move 2 " + at(wx + 0.7 * r, wy + 0.7 * r));
    Send("frames 2");
    Send("event finger move 2 " + at(wx, wy + r));
    ASSERT_TRUE(WaitFor([&] { return Send("vehicle")["speed"].get<double>() > 3.0; }, 5.0))
        << "the finger on the gas drives";
    const double x = Send("vehicle")["position"][0].get<double>();
    Send("wait 1");
    EXPECT_GT(Send("vehicle")["position"][0].get<double>(), x + 0.05) << "turning right";
    Send("event finger up 1 " + at(gx, gy));
    Send("event finger up 2 " + at(wx, wy + r));
    Send("frames 2");
}

TEST_F(WindowPlay, AControllerDrivesShiftsPausesAndFeelsTheCrash) {
    Start();
    ToGarage();
    ASSERT_EQ(Send("event pad attach")["ok"], true);
    Send("frames 2");
    EXPECT_EQ(Send("event pad")["opened"], 1) << "opened as it came";
    EnterLevelOne();

    PadButton("x");
    EXPECT_EQ(Send("vehicle")["neutral"], true) << "X: neutral";
    PadButton("y");
    EXPECT_EQ(Send("vehicle")["neutral"], false) << "Y: drive";

    Send("event pad axis righttrigger 32767");
    ASSERT_TRUE(WaitFor([&] { return Send("vehicle")["speed"].get<double>() > 5.0; }, 5.0))
        << "the right trigger is the gas";
    PadButton("start");
    EXPECT_NEAR(Send("scene")["timeScale"].get<double>(), 0.01, 1e-6) << "Start pauses";
    PadButton("start");
    EXPECT_EQ(Send("scene")["timeScale"].get<double>(), 1.0) << "and resumes";

    Send("event pad axis leftx 32767");  // full lock right: into the cones and the fence
    ASSERT_TRUE(WaitFor([&] { return Send("device")["vibrations"].get<int>() > 0; }, 15.0))
        << "the crash";
    EXPECT_GT(Send("event pad")["rumbles"].get<int>(), 0) << "the controller rumbled";

    ASSERT_EQ(Send("event pad detach")["ok"], true);
    Send("frames 2");
    EXPECT_EQ(Send("event pad")["opened"], 0) << "closed as it went";
}

TEST_F(WindowPlay, AControllerWalksTheMenusAndPressesAButton) {
    Start();
    ToGarage();
    ASSERT_EQ(Send("event pad attach")["ok"], true);
    Send("frames 2");
    EXPECT_EQ(Send("event pad")["focus"], nullptr) << "no focus before the controller is used";
    // The d-pad steps the focus towards Play, by whichever way is farther.
    const auto [px, py] = CentreOf("OnPlay");
    for (int step = 0; step < 20 && Send("event pad")["focus"] != "OnPlay"; ++step) {
        const json focus = Send("event pad")["focus"];
        if (focus.is_null()) {
            PadButton("dpdown");
            continue;
        }
        const auto [fx, fy] = CentreOf(focus.get<std::string>());
        const int dx = px - fx, dy = py - fy;
        PadButton(std::abs(dx) > std::abs(dy) ? (dx > 0 ? "dpright" : "dpleft")
                                              : (dy > 0 ? "dpdown" : "dpup"));
    }
    ASSERT_EQ(Send("event pad")["focus"], "OnPlay");
    PadButton("a");
    Send("wait 0.5");
    EXPECT_EQ(Inspect("LevelButton0")["activeInHierarchy"], true) << "A opened the level grid";
}

// The level grid's pages by every hand the window knows: the mouse on the arrows, a finger
// on a tab, a controller's focus and A on a tab; then a level of the second page, clicked,
// starts and drives.
TEST_F(WindowPlay, TheLevelGridPagesByMouseFingerAndControllerAndALevelThereStarts) {
    Start();
    ToGarage();
    const int level = 21;  // on the second page
    Send("store set Levels" + std::to_string(level) + " 1");
    const std::string button = "LevelButton" + std::to_string(level);
    ClickOn("OnPlay");
    ASSERT_TRUE(WaitFor([&] { return Shown("LevelButton0"); }, 2.0));
    EXPECT_FALSE(Shown(button));
    ClickOn("NextLevelPage");
    ASSERT_TRUE(WaitFor([&] { return Shown(button); }, 2.0)) << "the mouse on the arrow";
    EXPECT_FALSE(Shown("LevelButton0"));
    TapOn("ShowLevelPage0");
    ASSERT_TRUE(WaitFor([&] { return Shown("LevelButton0"); }, 2.0)) << "a finger on the tab";
    ASSERT_EQ(Send("event pad attach")["ok"], true);
    Send("frames 2");
    ASSERT_TRUE(FocusOn("ShowLevelPage1")) << "the controller's focus reaches the tab";
    PadButton("a");
    ASSERT_TRUE(WaitFor([&] { return Shown(button); }, 2.0)) << "A on the tab";
    ASSERT_EQ(Send("event pad detach")["ok"], true);
    ClickOn(button);
    spoton_test::AnswerAd(*game);
    ASSERT_TRUE(WaitFor(
        [&] {
            const json s = Send("scene");
            return s["name"] == "GamePlay" && s["loading"] == false;
        },
        15.0));
    ASSERT_TRUE(WaitFor([&] { return Send("vehicle")["engineRunning"] == true; }, 5.0));
    EXPECT_EQ(Send("level")["index"], level);
    Send("drive 1 0");
    EXPECT_TRUE(WaitFor([&] { return Send("vehicle")["speed"].get<double>() > 1.0; }, 5.0))
        << "the level plays";
    Send("drive 0 0");
}

// The interstitial's close X lies over the driving screen's pause button. The level
// button's interstitial stays up while the level loads beneath it: a double tap on its X
// closes it, and the second tap does not pause the level (nor bring the pause's ad); a tap
// a moment later does. The console's clicks are not held back.
TEST_F(WindowPlay, TheSecondTapOfADoubleTapOnAnAdsCloseDoesNotPause) {
    Start({"--seed", "7"});  // ads fill
    ToGarage();
    ASSERT_TRUE(WaitFor([&] { return Send("ads")["interstitial"]["loaded"] == true; }, 10.0));
    ClickOn("OnPlay");
    Send("wait 0.5");
    ClickOn("LevelButton0");
    ASSERT_TRUE(AnAdShows()) << "the level button's interstitial";
    ASSERT_TRUE(WaitFor(
        [&] {
            const json s = Send("scene");
            return s["name"] == "GamePlay" && s["loading"] == false &&
                   Send("vehicle")["engineRunning"] == true;
        },
        15.0));
    ASSERT_TRUE(AnAdShows()) << "still up over the level";
    // Where the X and the pause button overlap, in window px.
    const std::vector<double> x = RectOf("AdClose");
    const std::vector<double> pause = Inspect("OnPause")["rect"].get<std::vector<double>>();
    const double scale = Send("ui")["size"][0].get<double>() / 1920.0;  // design px to window
    const double left = std::max(x[0], pause[0] * scale);
    const double right = std::min(x[0] + x[2], (pause[0] + pause[2]) * scale);
    const double top = std::max(x[1], pause[1] * scale);
    const double bottom = std::min(x[1] + x[3], (pause[1] + pause[3]) * scale);
    ASSERT_LT(left, right);
    ASSERT_LT(top, bottom) << "the X lies over the pause button";
    const std::string at =
        std::to_string(int((left + right) / 2)) + " " + std::to_string(int((top + bottom) / 2));
    const std::string tapLines =
        "event mouse move " + at + "\nevent mouse down " + at + "\nevent mouse up " + at + "\n";
    auto tap = [&] {
        for (const char* kind : {"move ", "down ", "up "})
            Send(std::string("event mouse ") + kind + at);
    };

    // Both taps reach the window together (however slow its frames are on this machine):
    // a double tap as quick as a frame.
    game->SendRaw(tapLines + tapLines);
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(game->ReadAnswer()["ok"], true);
    Send("frames 3");
    EXPECT_FALSE(AnAdShows()) << "the first tap closed the ad";
    EXPECT_EQ(Inspect("PausePanel")["active"], false) << "the second tap did not pause";
    EXPECT_EQ(Send("scene")["timeScale"].get<double>(), 1.0);
    Send("wait 0.6");
    tap();  // a moment later: an ordinary tap on the pause button
    ASSERT_TRUE(WaitFor([&] { return Inspect("PausePanel")["active"] == true; }, 3.0))
        << "a tap after the guard pauses";
    // The console is not held back: its click right after an ad's close counts.
    ASSERT_TRUE(WaitFor([&] { return AnAdShows(); }, 5.0)) << "the pause's interstitial";
    ASSERT_EQ(Send("ad close")["ok"], true);
    EXPECT_EQ(Send("click OnResume")["ok"], true);
}

TEST_F(WindowPlay, LinksAndTheStorePageOpenInTheBrowser) {
    Start();
    ToGarage();
    ClickOn("OpenLink");
    ASSERT_TRUE(WaitFor([&] { return OpenedUrls().size() >= 1; }, 10.0));
    EXPECT_EQ(OpenedUrls()[0], "https://spoton.game/privacy");
    ClickOn("RateUs");
    ASSERT_TRUE(WaitFor([&] { return OpenedUrls().size() >= 2; }, 10.0));
    EXPECT_EQ(OpenedUrls()[1], "https://play.google.com/store/apps/details?id=com.spoton.game");
}

TEST_F(WindowPlay, F11CoversTheScreenAndASecondF11RestoresTheWindow) {
    Start();
    Send("frames 2");
    const json before = Send("event window");
    Key("F11");
    const json full = Send("event window");
    EXPECT_NE(full["size"], before["size"]) << "the window covers the screen";
    EXPECT_EQ(full["drawable"], full["size"]) << "and the frame is drawn at the size it has";
    EXPECT_EQ(Send("ui")["size"], full["drawable"]) << "the UI lays out for it";
    Key("F11");
    const json back = Send("event window");
    EXPECT_EQ(back["size"], before["size"]);
    EXPECT_EQ(back["position"], before["position"]);
    EXPECT_EQ(Send("ui")["size"], before["drawable"]);
}

TEST_F(WindowPlay, RetryAfterATouchGivesADrivableCarAndNoInstantResult) {
    Start({"--seed", "7"});  // ads fill: a second failure would bring another one
    ToGarage();
    EnterLevel(2);  // level 3: straight ahead runs into its first obstacle
    {
        const int touches = Send("device")["vibrations"].get<int>();
        Send("event key Up down");
        ASSERT_TRUE(
            WaitFor([&] { return Send("device")["vibrations"].get<int>() > touches; }, 15.0))
            << "the car touches the obstacle: " << Send("vehicle").dump();
        Send("event key Up up");
        ASSERT_TRUE(WaitFor([&] { return Shown("LevelFailed"); }, 3.0)) << "the failed panel";
        ASSERT_TRUE(WaitFor([&] { return AnAdShows(); }, 2.0)) << "the failure's ad";
        spoton_test::AnswerAd(*game);
        Send("frames 2");
        ASSERT_FALSE(AnAdShows());
        ClickOn("Restart");  // the shown one: the failed panel's Retry
        ASSERT_TRUE(WaitFor([&] { return !Shown("LevelFailed"); }, 2.0)) << "Retry was pressed";
        const int fresh = Send("device")["vibrations"].get<int>();
        // Left alone for a while, the fresh level is not failed by itself.
        for (int i = 0; i < 20; ++i) {
            Send("wait 0.1");
            ASSERT_FALSE(Shown("LevelFailed"))
                << "failed by itself after " << (i + 1) * 0.1 << " s";
            ASSERT_FALSE(AnAdShows()) << "another full-screen ad after " << (i + 1) * 0.1 << " s";
        }
        EXPECT_EQ(Send("device")["vibrations"], fresh) << "the fresh car touched nothing";
        const json v = Send("vehicle");
        EXPECT_EQ(v["engineRunning"], true);
        EXPECT_EQ(v["kinematic"], false);
        EXPECT_LT(v["position"][2].get<double>(), 1.0) << "the car is at the start";
        // And the gas drives it.
        Send("event key Up down");
        ASSERT_TRUE(WaitFor([&] { return Send("vehicle")["speed"].get<double>() > 3.0; }, 5.0))
            << "the fresh car drives: " << Send("vehicle").dump();
        Send("event key Up up");
        EXPECT_FALSE(Shown("LevelFailed"));
    }
}

TEST_F(WindowPlay, TheGarageCameraShowsTheCarAfterBrowsing) {
    Start();
    ToGarage();
    // One car on, three more in a row, one back: each time the camera comes round to the
    // car now on show.
    const std::vector<std::vector<std::string>> browses = {
        {"Next"}, {"Next", "Next", "Next"}, {"Prev"}};
    for (const std::vector<std::string>& arrows : browses) {
        SCOPED_TRACE("after " + json(arrows).dump());
        for (const std::string& arrow : arrows)
            ClickOn(arrow);
        Send("wait 4");
        const json sight = Send("sight VehicleSpawnPoint");
        ASSERT_EQ(sight["ok"], true) << sight.dump();
        EXPECT_EQ(sight["inView"], true) << "the car on show is in the picture: " << sight.dump();
        const double x = sight["viewport"][0].get<double>(), y = sight["viewport"][1].get<double>();
        EXPECT_GT(x, 0.1) << sight.dump();
        EXPECT_LT(x, 0.9) << sight.dump();
        EXPECT_GT(y, 0.1) << sight.dump();
        EXPECT_LT(y, 0.9) << sight.dump();
        EXPECT_EQ(sight["blockedBy"], json::array()) << "nothing stands in front of the car";
    }
}

TEST_F(WindowPlay, EveryCarWearsItsOwnPaintInTheGarageAndInTheLevel) {
    Start();
    ToGarage();
    const json white = json::array({1.0, 1.0, 1.0, 1.0});
    auto plainWhite = [&](const json& material) {
        return material["mainColor"] == white && material["mainTexture"] == "";
    };
    std::vector<std::string> paints;
    for (int shown = 0; shown < 20; ++shown) {
        const json body = Inspect("Body")["material"];
        const json wheel = Inspect("WheelFL")["material"];
        const std::string name = body["name"];
        if (!paints.empty() && name == paints.front())
            break;  // round the whole row
        paints.push_back(name);
        SCOPED_TRACE(name);
        EXPECT_FALSE(plainWhite(body)) << "a plain white body";
        EXPECT_FALSE(plainWhite(wheel)) << "plain white wheels";
        ClickOn("Next");
        Send("frames 2");
    }
    EXPECT_GT(paints.size(), 2u) << "the whole row was seen";

    // The second car, owned, taken into a level: it wears there what it wore on show.
    Send("store set Vehicles1 1");
    ClickOn("Next");
    Send("frames 2");
    EXPECT_EQ(Send("store get SelectedCar")["value"], 1);
    const json shownBody = Inspect("Body")["material"];
    const json shownWheel = Inspect("WheelFL")["material"];
    EnterLevelOne();
    const json body = Inspect("Body")["material"];
    const json wheel = Inspect("WheelFL")["material"];
    EXPECT_FALSE(plainWhite(body)) << body.dump();
    EXPECT_FALSE(plainWhite(wheel)) << wheel.dump();
    EXPECT_EQ(body["mainColor"], shownBody["mainColor"]);
    EXPECT_EQ(body["mainTexture"], shownBody["mainTexture"]);
    EXPECT_EQ(wheel["mainColor"], shownWheel["mainColor"]);
}

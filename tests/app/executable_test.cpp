#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "content/data_files.hpp"
#include "platform/storage/data_dir.hpp"
#include "platform/storage/data_dir_lock.hpp"
#include "platform/storage/preferences.hpp"
#include "tests/support/saved_progress.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

int RunGame(const std::string& args) {
    const std::string command = std::string(RETROBURN_EXECUTABLE) + " " + args + " 2>/dev/null >/dev/null";
    return std::system(command.c_str());
}

TEST(Executable, HeadlessRunsCountPlaytimeAcrossRuns) {
    test::TempDir dir;
    const std::string args = "--headless --frames 1600 --data-dir '" + dir.Path().string() + "'";
    ASSERT_EQ(RunGame(args), 0);
    {
        Preferences first(dir.Path() / "prefs.json");
        EXPECT_EQ(first.GetFloat("Playtime", -1.0f), 20.0f);  // 1600 frames are 26.7 s
        EXPECT_EQ(first.GetInt("Init", -1), 0);
        EXPECT_EQ(first.GetInt("Tutorial", -1), 1);
    }
    ASSERT_EQ(RunGame(args), 0);
    Preferences second(dir.Path() / "prefs.json");
    EXPECT_EQ(second.GetFloat("Playtime", -1.0f), 40.0f);
    EXPECT_EQ(second.GetInt("Tutorial", -1), 1);
}

TEST(Executable, WithoutADisplayTheWindowSaysHowToRunUnderXvfb) {
    test::TempDir dir;
    const std::string out = (dir.Path() / "err.txt").string();
    // A data folder with a space: the printed command must paste back as the same arguments.
    const std::string data = (dir.Path() / "my data").string();
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= " + std::string(RETROBURN_EXECUTABLE) +
        " --frames 1 --data-dir '" + data + "' 2>'" + out + "' >/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
    const std::string said = test::ReadText(out);
    EXPECT_NE(said.find("retroburn: no display"), std::string::npos) << said;
    EXPECT_NE(said.find("xvfb-run -a -s \"-screen 0 1280x720x24\" ./play --frames 1 --data-dir '" + data + "'\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
}  // namespace rb

namespace rb {
namespace {

// Runs the game (or `executable`), expecting the exit status `status`, and returns what it printed
// on standard output and error.
std::string Output(const std::string& args, const std::string& environment = "", int status = 0,
                   const std::string& executable = RETROBURN_EXECUTABLE) {
    const test::TempDir dir;
    const auto out = dir.Path() / "out.txt";
    const std::string command = environment + " " + executable + " " + args + " >'" + out.string() + "' 2>&1";
    const int waited = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(waited) && WEXITSTATUS(waited) == status) << command << "\n" << test::ReadText(out);
    return test::ReadText(out);
}

TEST(Executable, AFlightPrintsItsOutcomeAsOneJsonLine) {
    const test::TempDir data;
    const std::string out = Output("--headless --data-dir '" + data.Path().string() +
                                   "' --stage moon --level 0 --autopilot --max-seconds 60");
    EXPECT_NE(out.find(R"({"stage": "moon", "level": 0, "outcome": "won", "seconds": )"), std::string::npos) << out;
    // A first run straight into a level still does the first run's set-up, and leaves the
    // tutorial waiting for the first visit through the menu.
    Preferences prefs(data.Path() / "prefs.json");
    EXPECT_EQ(prefs.GetInt("Init", -1), 0);
    EXPECT_EQ(prefs.GetInt("Sound", -1), 1);
    EXPECT_EQ(prefs.GetInt("Stage", -1), 0);
    EXPECT_EQ(prefs.GetInt("Level", -1), 0);
    EXPECT_EQ(prefs.GetInt("Tutorial", -1), 1);
    const auto moon = test::SavedStage(data.Path(), "Moon");
    const auto mars = test::SavedStage(data.Path(), "Mars");
    ASSERT_TRUE(moon && mars);
    EXPECT_TRUE(moon->levels[0].isUnlocked);
    EXPECT_TRUE(moon->levels[1].isUnlocked) << "the win opened the next level";
    EXPECT_GT(moon->levels[0].points, 0.0f);
    EXPECT_TRUE(mars->levels[0].isUnlocked);
    EXPECT_FALSE(mars->levels[1].isUnlocked);
}

// The terminal carries what went wrong and nothing else; --verbose adds the traces.
TEST(Executable, TheTerminalShowsErrorsButTheTracesOnlyWhenVerbose) {
    for (const bool verbose : {false, true}) {
        const test::TempDir data;
        test::WriteText(data.Path() / "prefs.json", "{\"ints\": ");
        const std::string out = Output(std::string("--headless --frames 5 ") + (verbose ? "--verbose " : "") +
                                       "--data-dir '" + data.Path().string() + "'");
        EXPECT_NE(out.find("[error] preferences file "), std::string::npos) << out;
        EXPECT_EQ(out.find("[info] ") != std::string::npos, verbose) << out;
    }
}

// The headless runner on its own in `root`/bin, as an installed tree moved elsewhere: it finds its
// data only beside itself (`root`/share/retroburn) or through $RETROBURN_ASSET_DIR.
std::string MovedRunner(const std::filesystem::path& root) {
    const auto runner = root / "bin" / "retroburn-headless";
    std::filesystem::create_directories(runner.parent_path());
    std::error_code ec;
    std::filesystem::create_hard_link(RETROBURN_HEADLESS_EXECUTABLE, runner, ec);
    if (ec) std::filesystem::copy_file(RETROBURN_HEADLESS_EXECUTABLE, runner);
    return "'" + runner.string() + "'";
}

TEST(Executable, ABrokenLevelFileIsReportedAndTheFlightRunsWithoutIt) {
    const test::TempDir data;
    const test::TempDir tree;
    // The shipped data, but for a broken first level of the moon.
    const auto shipped = tree.Path() / "share" / "retroburn";
    const auto levels = shipped / "levels" / "moon";
    std::filesystem::create_directories(levels);
    for (const char* entry : {"settings", "sound", "levels/par.json"}) {
        std::filesystem::create_symlink(AssetDir() / entry, shipped / entry);
    }
    test::WriteText(levels / "level00.json", "{\"rocket\": {\"position\": [0, 10], \"fuel\": -5}}");
    const std::string out =
        Output("--data-dir '" + data.Path().string() + "' --stage moon --level 0 --autopilot --max-seconds 2",
               "cd / &&", 1, MovedRunner(tree.Path()));
    EXPECT_NE(out.find("levels/moon/level00.json: rocket.fuel: must be between 1 and 1000000, not -5"),
              std::string::npos)
        << out;
    EXPECT_NE(
        out.find(R"("outcome": "undecided", "seconds": 0.016666666666666666, "fuel": 0, "points": 0, )"
                 R"("error": "moon level 0 could not be set up: levels/moon/level00.json: rocket.fuel: must be )"),
        std::string::npos)
        << out;
}

TEST(Executable, WithoutItsDataFolderTheGameSaysWhereItLookedAndFails) {
    const test::TempDir data;
    const test::TempDir tree;
    const std::string runner = MovedRunner(tree.Path());
    const std::string args = "--data-dir '" + data.Path().string() + "' --frames 1";
    const std::string out = Output(args, "env -u RETROBURN_ASSET_DIR", 1, runner);
    const auto bin = tree.Path() / "bin";
    EXPECT_EQ(out, "retroburn: the game's data folder (levels, settings, sounds) is missing: looked in " +
                       (tree.Path() / "share" / "retroburn").string() + " and " +
                       (bin / "share" / "retroburn").string() + "; $RETROBURN_ASSET_DIR is not set\n");
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "prefs.json")) << "nothing was started";
    // The variable is the last place looked in: a flight of the shipped first level through it.
    const std::string flown =
        Output("--data-dir '" + data.Path().string() + "' --stage moon --level 0 --autopilot --max-seconds 60",
               "RETROBURN_ASSET_DIR='" + AssetDir().string() + "'", 0, runner);
    EXPECT_NE(flown.find(R"({"stage": "moon", "level": 0, "outcome": "won")"), std::string::npos) << flown;
}

// Scripts notice through the exit status when the player's progress could not be kept: here a
// folder stands where the moon's save file should be.
TEST(Executable, ASaveThatFailsEndsTheRunWithAFailingStatus) {
    const test::TempDir data;
    std::filesystem::create_directory(data.Path() / "Moon");
    const std::string flags = " --data-dir '" + data.Path().string() + "'";
    const std::string failed = "did not write the save file " + (data.Path() / "Moon").string();
    std::string out = Output("--headless --frames 2" + flags, "", 1);
    EXPECT_NE(out.find("failed in this run; the first: " + failed), std::string::npos) << out;
    out = Output("--headless --stage moon --level 0 --autopilot --max-seconds 60" + flags, "", 1);
    EXPECT_NE(out.find(R"("outcome": "won")"), std::string::npos) << out;
    EXPECT_NE(out.find(R"(, "error": ")" + failed), std::string::npos) << out;
}

// Without the lock nothing would keep a second game from writing over this one's saves: whatever
// stops the lock stops the game, before it reads or writes anything.
TEST(Executable, AGameThatCannotLockItsDataDirectoryDoesNotStart) {
    const test::TempDir dir;
    test::WriteText(dir.Path() / "file", "");
    std::filesystem::create_directories(dir.Path() / "data" / "retroburn.lock");
    const struct {
        std::filesystem::path data;
        std::string said;
    } cases[] = {
        {dir.Path() / "file", "retroburn: cannot create the data directory " + (dir.Path() / "file").string()},
        {dir.Path() / "data", "retroburn: cannot lock " + (dir.Path() / "data" / "retroburn.lock").string() +
                                  ": it is a folder; the game does not start without the data directory's lock\n"},
    };
    for (const auto& c : cases) {
        for (const char* run : {"--headless --frames 2", "--headless --stage moon --level 0 --autopilot"}) {
            const std::string out = Output(std::string(run) + " --data-dir '" + c.data.string() + "'", "", 1);
            EXPECT_EQ(out.rfind(c.said, 0), 0) << out;
            EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        }
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path() / "data"), {}), 1)
        << "nothing was written beside the folder";
}

TEST(Executable, ASecondGameOnTheSameDataDirectorySaysSoAndExits) {
    const test::TempDir data;
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execl(RETROBURN_EXECUTABLE, RETROBURN_EXECUTABLE, "--headless", "--frames", "100000000000", "--data-dir",
              data.Path().c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The first game has the lock once it has written its preferences (probing the lock itself
    // could take it from under the starting game).
    for (int tries = 0; tries < 10000 && !std::filesystem::exists(data.Path() / "prefs.json"); ++tries) usleep(1000);
    DataDirLock::Outcome outcome{};
    std::string error;
    EXPECT_EQ(DataDirLock::Acquire(data.Path(), GameDataFiles(), outcome, error), nullptr);
    ASSERT_EQ(outcome, DataDirLock::Outcome::Busy) << error;
    const std::string out = Output("--headless --frames 10 --data-dir '" + data.Path().string() + "'", "", 3);
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    EXPECT_EQ(out, "retroburn: another game is running on the data directory " + data.Path().string() + " (it holds " +
                       (data.Path() / "retroburn.lock").string() + "); only one game at a time may use it\n");
}

// The window drawing into memory (SDL's offscreen driver, with SDL's own renderer: the OpenGL
// libraries behind the other keep memory to the end that a leak checker reports) and paced as on
// a screen.
TEST(Executable, TheWindowWritesTheTimesOfEveryPicture) {
    const test::TempDir data;
    const auto times = data.Path() / "times.txt";
    Output("--frames 20 --frame-times '" + times.string() + "' --data-dir '" + data.Path().string() + "'",
           "SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy");
    std::istringstream lines(test::ReadText(times));
    std::uint64_t frame = 0;
    double work = 0.0;
    double interval = 0.0;
    double previousWork = 0.0;
    std::uint64_t count = 0;
    while (lines >> frame >> work >> interval) {
        ++count;
        EXPECT_EQ(frame, count);
        EXPECT_GE(work, 0.0);
        // A picture starts only once the one before it has done its work.
        EXPECT_GE(interval, previousWork) << "picture " << frame;
        previousWork = work;
    }
    EXPECT_TRUE(lines.eof()) << "every line holds a picture's number and two times";
    // A picture runs every frame due by its start: after a slow one (the first loads the menu)
    // several, so 20 frames make at most 20 pictures.
    EXPECT_GE(count, 1u);
    EXPECT_LE(count, 20u);
    EXPECT_NE(Output("--frames 1 --frame-times '" + (data.Path() / "no" / "t.txt").string() + "' --data-dir '" +
                         data.Path().string() + "'",
                     "SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy", 1)
                  .find("retroburn: cannot write the frame times to " + (data.Path() / "no" / "t.txt").string() +
                        ": No such file or directory"),
              std::string::npos);
}

// The window opens the sound card beside itself; a card that cannot open costs the sound alone.
TEST(Executable, TheWindowOpensTheSoundOrSaysWhyTheGameGoesOnSilent) {
    const test::TempDir data;
    const std::string run = "--frames 3 --data-dir '" + data.Path().string() + "'";
    const std::string window = "SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software ";
    EXPECT_EQ(Output(run, window + "SDL_AUDIODRIVER=dummy").find("no sound"), std::string::npos);
    const std::string silent = Output(run, window + "SDL_AUDIODRIVER=no-such-driver");
    EXPECT_EQ(silent.find("retroburn: no sound ("), 0u) << silent;
    // The reason is SDL's own: it names the driver that is not there.
    EXPECT_NE(silent.find("no-such-driver"), std::string::npos) << silent;
    EXPECT_NE(silent.find("); the game goes on silent\n"), std::string::npos) << silent;
}

// SIGINT and SIGTERM end a headless run between two frames: its saves are whole, no temporary file
// is left, a flight prints its line with the outcome "interrupted", and the status is what a
// shell expects of a program a signal stopped.
TEST(HeadlessRunner, ASignalEndsTheRunCleanly) {
    const test::TempDir dir;
    test::WriteText(dir.Path() / "idle.txt", "# the rocket stays where it stands\n");
    const std::string idle = (dir.Path() / "idle.txt").string();
    for (const int signal : {SIGINT, SIGTERM}) {
        for (const bool flight : {false, true}) {
            const test::TempDir data;
            const auto out = data.Path() / "out.txt";
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                const int file = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                dup2(file, 1);
                dup2(file, 2);
                if (flight) {
                    execl(RETROBURN_HEADLESS_EXECUTABLE, RETROBURN_HEADLESS_EXECUTABLE, "--stage", "moon", "--level",
                          "0", "--input", idle.c_str(), "--max-seconds", "86400", "--data-dir", data.Path().c_str(),
                          static_cast<char*>(nullptr));
                } else {
                    execl(RETROBURN_HEADLESS_EXECUTABLE, RETROBURN_HEADLESS_EXECUTABLE, "--frames", "100000000000",
                          "--data-dir", data.Path().c_str(), static_cast<char*>(nullptr));
                }
                _exit(127);
            }
            // Well into the run: the start-up has saved, and the play time is saved every 10 s.
            for (int tries = 0; tries < 10000 && !std::filesystem::exists(data.Path() / "Moon"); ++tries) usleep(1000);
            usleep(200000);
            kill(child, signal);
            int status = 0;
            waitpid(child, &status, 0);
            const std::string said = test::ReadText(out);
            const std::string what = std::string(flight ? "flight" : "frames") + ", signal " + std::to_string(signal);
            ASSERT_TRUE(WIFEXITED(status)) << what << ": killed by the signal\n" << said;
            EXPECT_EQ(WEXITSTATUS(status), 128 + signal) << what << "\n" << said;
            if (flight) {
                EXPECT_NE(said.find(R"({"stage": "moon", "level": 0, "outcome": "interrupted", "seconds": )"),
                          std::string::npos)
                    << what << "\n"
                    << said;
            }
            for (const auto& entry : std::filesystem::directory_iterator(data.Path())) {
                EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
                    << what << ": " << entry.path();
            }
            EXPECT_EQ(Preferences(data.Path() / "prefs.json").GetInt("Init", -1), 0) << what;
        }
    }
}

// Runs `command` in a mount namespace of its own, after `mount` (the namespace hides it from every
// other process); false when this user may not make one.
bool InPrivateMounts(const std::string& mount, const std::string& command, const std::filesystem::path& out,
                     int& status) {
    if (std::system("unshare -m true 2>/dev/null") != 0) return false;
    const std::string line = "unshare -m sh -c '" + mount + " && " + command + "' >'" + out.string() + "' 2>&1";
    const int waited = std::system(line.c_str());
    status = WIFEXITED(waited) ? WEXITSTATUS(waited) : -1;
    return true;
}

// What stands in the way is said as it is: the hint for a missing display only where there is none.
TEST(Executable, AMissingFontIsNamedWithoutTheHintForAMissingDisplay) {
    const test::TempDir dir;
    const auto out = dir.Path() / "out.txt";
    int status = 0;
    if (!InPrivateMounts("mount -t tmpfs none /usr/share/fonts/truetype/dejavu",
                         "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(RETROBURN_EXECUTABLE) +
                             " --frames 1 --data-dir " + (dir.Path() / "data").string(),
                         out, status)) {
        GTEST_SKIP() << "no mount namespace for this user";
    }
    const std::string said = test::ReadText(out);
    EXPECT_EQ(status, 1) << said;
    EXPECT_NE(said.find("retroburn: the font /usr/share/fonts/truetype/dejavu/"), std::string::npos) << said;
    EXPECT_EQ(said.find("Xvfb"), std::string::npos) << said;
}

// A read-only mount without a lock file: the line says so, not "No such file or directory".
TEST(Executable, AReadOnlyDataDirectoryWithoutALockFileIsSaidAsItIs) {
    const test::TempDir dir;
    const auto data = dir.Path() / "data";
    std::filesystem::create_directories(data);
    const auto out = dir.Path() / "out.txt";
    int status = 0;
    if (!InPrivateMounts("mount -t tmpfs -o ro none " + data.string(),
                         std::string(RETROBURN_HEADLESS_EXECUTABLE) + " --frames 1 --data-dir " + data.string(), out,
                         status)) {
        GTEST_SKIP() << "no mount namespace for this user";
    }
    const std::string said = test::ReadText(out);
    EXPECT_EQ(status, 1) << said;
    EXPECT_EQ(said, "retroburn: cannot lock " + (data / "retroburn.lock").string() +
                        ": there is no lock file and none can be made (Read-only file system); the game does not "
                        "start without the data directory's lock\n");
}

TEST(Executable, AFlightOfAStageWithoutLevelsFails) {
    const test::TempDir data;
    const std::string out =
        Output("--headless --data-dir '" + data.Path().string() + "' --stage space --level 0 --autopilot", "", 1);
    EXPECT_NE(out.find(R"("error": "space level 0 has no layout: only moon and mars have levels"})"), std::string::npos)
        << out;
}

}  // namespace
}  // namespace rb

namespace rb {
namespace {

// What `executable` prints on standard output for `args`.
std::string Printed(const std::string& executable, const std::string& args) {
    const test::TempDir dir;
    const auto out = dir.Path() / "out.txt";
    const std::string command = executable + " " + args + " >'" + out.string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return test::ReadText(out);
}

// The command line answers both executables alike: help and version with status 0, a bad flag with
// status 2 and one line naming it (a crash or any other failure is not a usage error).
TEST(Executable, TheCommandLineAnswersWithTheStatusTheReadmePromises) {
    struct Case {
        const char* args;
        int status;
        const char* said;
    };
    const Case cases[] = {
        {"--help", 0, "--data-dir DIR"},
        {"--version", 0, "retroburn " RETROBURN_VERSION "\n"},
        {"--frames nine", 2, "retroburn: --frames"},
        {"--no-such-flag", 2, "retroburn: unknown option \"--no-such-flag\""},
    };
    for (const char* executable : {RETROBURN_EXECUTABLE, RETROBURN_HEADLESS_EXECUTABLE}) {
        for (const Case& c : cases) {
            const test::TempDir dir;
            const auto out = dir.Path() / "out.txt";
            const std::string command = std::string(executable) + " " + c.args + " >'" + out.string() + "' 2>&1";
            const int waited = std::system(command.c_str());
            const std::string said = test::ReadText(out);
            EXPECT_TRUE(WIFEXITED(waited) && WEXITSTATUS(waited) == c.status) << command << "\n" << said;
            EXPECT_NE(said.find(c.said), std::string::npos) << command << "\n" << said;
            if (c.status != 0) { EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << command << "\n" << said; }
        }
    }
}

TEST(HeadlessRunner, LoadsNoSdlLibrary) {
    const std::string libraries = Printed("ldd", RETROBURN_HEADLESS_EXECUTABLE);
    EXPECT_NE(libraries.find("libbox2d"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("libSDL"), std::string::npos) << libraries;
}

// A replay is a replay: the same input file flies the same in every run, whether the window's
// executable hands it over or the runner is started directly.
TEST(HeadlessRunner, AnInputFileGivesTheSameLineInEveryRunOfBothExecutables) {
    const test::TempDir dir;
    test::WriteText(dir.Path() / "in.txt", "0 1.5 U\n1.5 1.8 UL\n2 2.3 R\n2.5 4 U\n");
    const std::string args = "--headless --data-dir '" + dir.Path().string() + "' --stage mars --level 2 --input '" +
                             (dir.Path() / "in.txt").string() + "' --max-seconds 15";
    const std::string first = Printed(RETROBURN_EXECUTABLE, args);
    EXPECT_NE(first.find(R"({"stage": "mars", "level": 2, "outcome": )"), std::string::npos) << first;
    EXPECT_EQ(Printed(RETROBURN_EXECUTABLE, args), first);
    EXPECT_EQ(Printed(RETROBURN_HEADLESS_EXECUTABLE, args), first);
}

}  // namespace
}  // namespace rb

namespace rb {
namespace {

// A start remembers what its first picture painted on the processor (the menu's texts, and with
// SDL's software renderer the tiles of its backdrop) for the next one to paint ahead. A damaged
// file is named with its line, and the game goes on and writes it anew.
TEST(Executable, AStartRemembersWhatItsFirstPicturePaintedForTheNext) {
    const test::TempDir data;
    const std::filesystem::path file = data.Path() / "first_picture.txt";
    const std::string run = "--frames 1 --data-dir '" + data.Path().string() + "'";
    const std::string window = "SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy";
    Output(run, window);
    const std::string first = test::ReadText(file);
    EXPECT_NE(first.find("text 64 1 0 1 0 Play\n"), std::string::npos) << first;
    EXPECT_NE(first.find("\ntile "), std::string::npos) << first;
    test::WriteText(file, first + "tile 64");
    const std::string said = Output(run, window);
    EXPECT_NE(said.find(file.string() + ": line " + std::to_string(std::count(first.begin(), first.end(), '\n') + 1) +
                        ": cut off before its end; the first picture is painted as it is shown"),
              std::string::npos)
        << said;
    // Written anew: whole again (the ad banner may or may not be up by the first picture).
    const std::string again = test::ReadText(file);
    EXPECT_NE(again.find("text 64 1 0 1 0 Play\n"), std::string::npos) << again;
    EXPECT_EQ(again.back(), '\n');
}

}  // namespace
}  // namespace rb

#pragma once

// What the benchmarks share: the level they measure, the bare Box2D world that is their floor,
// medians, temporary folders and child processes.
#include <box2d/box2d.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/stage.hpp"

namespace rb {
class Engine;
}

namespace rb::bench {

// Seconds flown before anything is measured: the meteorite shower has filled up by then (each
// meteorite lives 10 s).
constexpr double kWarmUpSeconds = 12.0;
constexpr int kWarmUpFrames = static_cast<int>(kWarmUpSeconds * 60.0);

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

struct LevelChoice {
    Stage stage = Stage::moon;
    int level = 0;
    int bodies = 0;  // after the warm-up
};

// The shipped level holding the most bodies after the autopilot has flown it for the warm-up
// (ties: the first). With `needsShower` only levels with a meteorite shower count.
LevelChoice BusiestLevel(bool needsShower = false);

// Opens the level in `engine` and flies it with the autopilot for the warm-up; `eachFrame`, when
// given, is called before every frame with the frames run so far.
void WarmUp(Engine& engine, Stage stage, int level, const std::function<void(int frame)>& eachFrame = {});

// The median of `values` (the upper one of an even count); 0 for none.
double Median(std::vector<double> values);

// A copy of every body, fixture and joint of `source`, with no listeners.
std::unique_ptr<b2World> CopyWorld(b2World& source);

// The meteorite shower done the plainest way in a bare world: a copy of one meteorite's body made
// every `spawnTime` seconds at a random x between the edges, destroyed 10 s later.
class BareShower {
public:
    struct Settings {
        float spawnTime = 1.0f;
        float leftEdge = -40.0f;
        float rightEdge = 40.0f;
        float height = 60.0f;
    };
    // `meteorite`: a body of `world` to copy; it is taken out of the world.
    BareShower(b2World& world, b2Body& meteorite, Settings settings);
    // One step of 1/60 s, the shower first.
    void Step();

private:
    b2World& world;
    Settings settings;
    b2BodyDef def;
    std::vector<std::unique_ptr<b2Shape>> shapes;
    std::vector<b2FixtureDef> fixtures;
    std::vector<std::pair<b2Body*, int>> live;  // with the step it was made in
    std::mt19937 random{5489u};
    int step = 0;
    double nextSpawn = 0.0;  // seconds
};

// A bare world built like the open level of `engine` (the level loaded, its shower started), with
// its shower if it has one and the rocket's engine; the level's own world is left as it was.
struct BareLevel {
    std::unique_ptr<b2World> world;
    std::unique_ptr<BareShower> shower;
    b2Body* engine = nullptr;  // the rocket's engine part, pushed as the main engine pushes it
    float thrust = 0.0f;       // newtons
    // One step of 1/60 s; `mainEngine`: the main engine fires in it.
    void Step(bool mainEngine = false);
};
BareLevel BuildBareLevel(Engine& engine);

// The same in two halves, for a process that builds the level with nothing of the game: the open
// level of `engine` as a plain JSON text (its bodies, fixtures and joints, the rocket's engine and
// the shower), and the bare level built from such a text.
std::string DescribeBareLevel(Engine& engine);
BareLevel ReadBareLevel(const std::string& description);

// A child process run to its end.
struct ProcessRun {
    double seconds = 0.0;     // wall time from start to exit
    double firstLine = 0.0;   // wall time from start to the first line on its report pipe (0: none)
    double cpuSeconds = 0.0;  // user and system time of the process and its threads
    long peakKilobytes = 0;
    int status = -1;  // exit status, -1 when it did not exit normally
};
// A process to run: args[0] the program's path; its standard output goes to `output` (empty:
// thrown away), its errors are thrown away. With `report`, its file descriptor kReportFd is a
// pipe, read to its end, whose first line's arrival is timed (a window names it as its
// --frame-times file: the line of its first frame).
struct Command {
    std::vector<std::string> args;
    std::filesystem::path output;
    bool report = false;
};
constexpr int kReportFd = 3;
constexpr const char* kReportPath = "/dev/fd/3";
ProcessRun RunProcess(const std::vector<std::string>& args, const std::filesystem::path& output = {});
// Starts them all at once and waits for every one; the runs in the same order.
std::vector<ProcessRun> RunProcesses(const std::vector<Command>& commands);

// This program's own path, for running its floor as a process of its own.
std::string OwnPath();

}  // namespace rb::bench

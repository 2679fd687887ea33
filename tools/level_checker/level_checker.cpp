/*
 * Turns the level files of a folder into jobs, flies each job in a forked child process and judges
 * the results in the parent. A child hands its result back as a JSON file in a scratch folder,
 * named by the job's index, and the parent collects it when the child ends. One list of failures
 * runs through all the steps: each step may add to it, and it decides both whether par values are
 * written and the exit status. The order counts: the picture folder must exist before the children
 * start, the flights are judged before the par file is replaced, and a temporary picture folder
 * goes only after the gallery has copied from it.
 */
#include "tools/level_checker/level_checker.hpp"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/levels.hpp"
#include "foundation/constants.hpp"
#include "platform/storage/atomic_file.hpp"
#include "platform/storage/data_dir.hpp"
#include "tools/level_checker/flight_picture.hpp"
#include "tools/level_checker/level_gallery.hpp"
#include "tools/level_checker/par_drift.hpp"

namespace rb {

namespace {

using Json = nlohmann::json;

std::string Fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Puts the separator before a word only once something is in the result, so there is none at
// either end: "wall" and "rock" with ", " give "wall, rock", and no words give an empty string.
std::string Joined(const std::vector<std::string>& words, const char* separator) {
    std::string out;
    for (const std::string& word : words) out += (out.empty() ? "" : separator) + word;
    return out;
}

// Counts the cores in this process's affinity mask, not those of the machine, so a run pinned to 2
// cores of 16 gets 2 workers. The result is at least 1, also when the mask cannot be read, because
// CheckInParallel needs a worker to get anywhere.
int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

// The child's half of the exchange with FromJson: the keys and types must match there. The shapes
// and the path are not sent, so the checks the parent holds have neither, and whatever needs them,
// like the flight's picture, must be done in the child.
Json ToJson(const LevelCheck& check) {
    const FlightResult& r = check.result;
    return {{"outcome", r.outcome},
            {"seconds", r.seconds},
            {"fuel", r.fuel},
            {"points", r.points},
            {"hazards", check.hazards},
            {"problems", check.problems},
            {"humanFlights", check.humanFlights},
            {"humanWins", check.humanWins},
            {"humanPoints", check.humanPoints}};
}

// Takes stage and level from the job, not from the file. A missing key or a value of the wrong
// type throws a Json::exception, which Collect catches and reports as a check without a result.
LevelCheck FromJson(const Json& json, const LevelJob& job) {
    LevelCheck check;
    check.result = {job.stage,
                    job.level,
                    json.at("outcome").get<std::string>(),
                    json.at("seconds").get<double>(),
                    json.at("fuel").get<int>(),
                    json.at("points").get<float>(),
                    {}};
    check.hazards = json.at("hazards").get<std::vector<std::string>>();
    check.problems = json.at("problems").get<std::vector<std::string>>();
    check.humanFlights = json.at("humanFlights").get<int>();
    check.humanWins = json.at("humanWins").get<int>();
    check.humanPoints = json.at("humanPoints").get<float>();
    return check;
}

// Runs in the child: checks the level, draws its flight if asked, leaves the result in `out`.
[[noreturn]] void RunChild(const LevelJob& job, const std::filesystem::path& out) {
    // The picture is drawn here because shapes and path end with this process. A level without
    // shapes gets no picture and no extra problem for that, while a failed drawing becomes a
    // problem of the level and so fails it in the table.
    LevelCheck check = CheckLevel(job);
    std::string error;
    if (!job.picture.empty() && !check.shapes.empty() && !DrawFlight(check, job.picture, error)) {
        check.problems.push_back(error);
    }
    // This must follow the drawing, so that a drawing problem is in the result too. The exit
    // status tells the parent whether there is a file to read: 1 makes Collect ignore it.
    const bool written = WriteFileAtomically(out, ToJson(check).dump()).empty();
    // No exit handlers: they belong to the parent's copy of the process.
    _exit(written ? 0 : 1);
}

// Turns an ended child into a check, whatever became of it. Stage and level are set first, since
// the table and the failure messages name the level by them even when there is no result.
LevelCheck Collect(const LevelJob& job, const std::filesystem::path& out, int status) {
    LevelCheck check;
    check.result.stage = job.stage;
    check.result.level = job.level;
    // The signal has to be looked at first: the exit status read further down only has a meaning
    // for a child that exited by itself.
    if (WIFSIGNALED(status)) {
        check.problems.push_back("the check crashed (signal " + std::to_string(WTERMSIG(status)) + ")");
        return check;
    }
    std::string error;
    const std::optional<std::string> text = ReadWholeFile(out, error);
    // With exceptions switched off, malformed text gives a discarded value, which is not an
    // object. A missing file (null), a broken one and a wrong exit status thus all end in the same
    // report below.
    const Json json = text ? Json::parse(*text, nullptr, false) : Json();
    if (WEXITSTATUS(status) == 0 && json.is_object()) {
        try {
            return FromJson(json, job);
        } catch (const Json::exception&) {
            // Reported below like a missing result.
        }
    }
    check.problems.push_back("the check ended without a result (exit status " + std::to_string(WEXITSTATUS(status)) +
                             ")");
    return check;
}

// Every level file of the folder as a job, and what in the folder is wrong: files the game never
// reads, and levels missing below the last one shipped.
std::vector<LevelJob> FindLevels(const std::filesystem::path& folder, std::vector<std::string>& failures) {
    std::vector<LevelJob> jobs;
    for (const Stage stage : kStagesWithLevels) {
        const std::filesystem::path dir = folder / StageDisplayName(stage);
        std::error_code ec;
        // A stage without a folder is skipped without a failure. If no stage yields a level,
        // RunLevelChecker reports the empty job list.
        if (!std::filesystem::is_directory(dir, ec)) continue;
        std::vector<int> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            const std::string name = entry.path().filename().string();
            const int index = LevelIndexOfBaseName(name);
            if (index < 0) {
                failures.push_back(std::string(StageDisplayName(stage)) + "/" + name +
                                   ": not a level file the game reads (level00.json to level39.json)");
                continue;
            }
            found.push_back(index);
        }
        std::sort(found.begin(), found.end());
        // Walks all indices up to the highest one found, with `next` pointing at the next found
        // index not yet used. With levels 0, 1 and 3 found, 0 and 1 become jobs, 2 is reported
        // missing, and 3 becomes a job. The `found.empty()` test keeps back() from being called on
        // an empty list.
        for (int index = 0, next = 0; !found.empty() && index <= found.back(); ++index) {
            if (next < static_cast<int>(found.size()) && found[static_cast<std::size_t>(next)] == index) {
                // Jobs come out by stage and then by rising index. The table and the line of the
                // gallery's plot rely on that order. The picture stays empty here; RunLevelChecker
                // fills it in when flights are to be drawn.
                jobs.push_back({stage, index, dir / LevelBaseName(index), {}});
                ++next;
            } else {
                failures.push_back(LevelTitle(stage, index) + ": missing, yet later levels of " +
                                   StageDisplayName(stage) + " are shipped");
            }
        }
    }
    return jobs;
}

// Creates a new folder under the system's temporary one, with two random numbers in its name so
// that runs at the same time do not share results. The caller owns the folder and has to remove
// it.
std::filesystem::path ScratchFolder() {
    std::random_device device;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("retroburn-checker-" + std::to_string(device()) + std::to_string(device()));
    std::filesystem::create_directories(dir);
    return dir;
}

// The gallery looks for the flight pictures under this very name, built by its own Stem, so the
// two formats must change together. Index 6 of the moon gives "moon-06.png".
std::string PictureName(Stage stage, int level) {
    char name[32];
    std::snprintf(name, sizeof name, "%s-%02d.png", StageDisplayName(stage), level);
    return name;
}

using ParValues = std::map<std::pair<Stage, int>, ParValue>;

// Par values by stage and level; a damaged file fails the check but the levels are still flown.
ParValues ReadPar(const std::filesystem::path& parFile, bool writePar, std::vector<std::string>& failures) {
    ParValues par;
    std::string error;
    // Three cases: an error is a failure even with --write-par, and so also stops the writing
    // later; no text and no error means there are no par values yet; a text is parsed.
    if (const std::optional<std::string> text = ReadWholeFile(parFile, error); !error.empty()) {
        failures.push_back(parFile.string() + ": cannot be read: " + error);
    } else if (text) {
        if (const auto values = ParseParValues(*text, parFile.string(), error)) {
            // Keyed by stage and level, so of two entries for the same level the later one counts.
            for (const ParValue& v : *values) par[{v.stage, v.level}] = v;
        } else if (!writePar) {
            // With --write-par a par file that does not parse is no failure, as this run is to
            // replace it; counting it would keep WritePar from ever doing so.
            failures.push_back(error);
        }
    }
    return par;
}

// The table of every flight, and what of them is wrong.
struct Tally {
    std::string table;
    int won = 0;
    int failed = 0;
    std::vector<std::string> unpaired;  // levels won without a par value
};

// Makes one table row per check and adds one failure per problem, each with the level's title.
// `failed` counts levels, not problems: a level with three problems adds three failures but 1 to
// the count. A level that is won but breaks a rule counts both as won and as failed.
Tally TableOf(const std::vector<LevelCheck>& checks, const ParValues& par, bool writePar,
              std::vector<std::string>& failures) {
    std::ostringstream table;
    char line[256];
    std::snprintf(line, sizeof line, "%-5s %5s  %-9s %8s %6s %8s  %-6s %-12s %s\n", "stage", "level", "outcome",
                  "seconds", "fuel", "points", "par", "human", "hazards");
    table << line;
    Tally tally;
    for (const LevelCheck& check : checks) {
        const FlightResult& r = check.result;
        const std::string title = LevelTitle(r.stage, r.level);
        std::vector<std::string> wrong = check.problems;
        // An "undecided" outcome beside recorded problems is left out, since the problems already
        // say why there is no flight to judge. In every other case an outcome other than "won" is
        // itself a failure and goes first.
        if (check.problems.empty() || r.outcome != "undecided") {
            if (r.outcome != "won") wrong.insert(wrong.begin(), r.outcome + " after " + Fixed(r.seconds, 2) + " s");
        }
        std::string parColumn = "none";
        if (const auto it = par.find({r.stage, r.level}); it != par.end()) {
            const double change = static_cast<double>(r.points) - it->second.points;
            // Changes under 0.005 points show as "=". Others get one decimal and a sign, where
            // Fixed brings the minus itself: 12.34 more gives "+12.3", 3.21 fewer gives "-3.2",
            // and 0.03 more still gives "+0.0".
            parColumn = std::fabs(change) < 0.005 ? "=" : (change > 0 ? "+" : "") + Fixed(change, 1);
            // Drift is judged only for a won flight, as any other outcome has failed already, and
            // not with --write-par, where a moved result is what is to be recorded.
            const std::string drift = r.outcome == "won" && !writePar ? ParDrift(r, it->second) : "";
            if (!drift.empty()) {
                parColumn = "MOVED";
                wrong.push_back("moved from its par value: " + drift +
                                " (regenerate with --write-par if that is meant)");
            }
        } else if (r.outcome == "won") {
            // A won level without a par value is only noted, not failed, so new levels can be
            // added before their par values are written.
            tally.unpaired.push_back(std::string(StageDisplayName(r.stage)) + " " + std::to_string(r.level));
        }
        const std::string human = check.humanFlights == 0
                                      ? "-"
                                      : std::to_string(check.humanWins) + "/" + std::to_string(check.humanFlights) +
                                            " " + Fixed(check.humanPoints, 1);
        std::snprintf(line, sizeof line, "%-5s %5d  %-9s %8.2f %6d %8.1f  %-6s %-12s %s\n", StageDisplayName(r.stage),
                      r.level, r.outcome.c_str(), r.seconds, r.fuel, static_cast<double>(r.points), parColumn.c_str(),
                      human.c_str(), check.hazards.empty() ? "-" : Joined(check.hazards, ", ").c_str());
        table << line;
        if (r.outcome == "won") ++tally.won;
        if (!wrong.empty()) ++tally.failed;
        for (const std::string& problem : wrong) failures.push_back(title + ": " + problem);
    }
    tally.table = table.str();
    return tally;
}

// With --write-par and every level passing: this run's results become the par values.
void WritePar(const std::filesystem::path& parFile, const std::vector<LevelCheck>& checks,
              std::vector<std::string>& failures, std::ostream& out) {
    // Any failure so far blocks the writing, not only a lost flight: a stray file in the folder, a
    // missing level or a table that could not be saved does too. The old par file then stays as it
    // is.
    if (!failures.empty()) {
        out << "not writing par values: fix the failures first\n";
        return;
    }
    std::vector<ParValue> values;
    for (const LevelCheck& check : checks) values.push_back(ParOf(check.result));
    // Replaces the whole file with the values of this run; entries of the old file for levels not
    // flown now are not carried over.
    if (const std::string why = WriteFileAtomically(parFile, ParValuesText(values)); !why.empty()) {
        failures.push_back(parFile.string() + ": " + why);
        // Printed here because RunLevelChecker has already printed the list of failures by now;
        // the entry added to the list still makes the exit status 1.
        out << "FAILED " << failures.back() << "\n";
    } else {
        out << "wrote " << values.size() << " par values to " << parFile.string() << "\n";
    }
}

}  // namespace

// Goes through the arguments once from left to right; a repeated option keeps its last value.
// --help does not end the parsing, so a bad argument after it is still an error.
std::optional<CheckerOptions> ParseCheckerOptions(const std::vector<std::string>& args, std::string& error) {
    CheckerOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Steps `i` on to the value, so that the loop does not take it for an option. The next
        // argument is taken whatever it looks like: "--levels --help" names a folder "--help".
        const auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--help") {
            options.help = true;
        } else if (arg == "--write-par") {
            options.writePar = true;
        } else if (arg == "--levels" || arg == "--par" || arg == "--pictures" || arg == "--gallery" ||
                   arg == "--table") {
            if (!value(text)) return std::nullopt;
            if (arg == "--levels") options.levels = text;
            if (arg == "--par") options.par = text;
            if (arg == "--pictures") options.pictures = text;
            if (arg == "--gallery") options.gallery = text;
            if (arg == "--table") options.table = text;
        } else if (arg == "--jobs" || arg == "--human-seeds") {
            if (!value(text)) return std::nullopt;
            const bool jobs = arg == "--jobs";
            int& number = jobs ? options.jobs : options.humanSeeds;
            // 0 jobs is refused although it is the default, because in the options it stands for
            // one per usable core; 0 human seeds is a real choice and turns those flights off.
            const int least = jobs ? 1 : 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
            // All of the text must be used up: "8x" stops at the x and is refused, as are an empty
            // value, a number too large for an int, and "-1", which parses but lies below the
            // least.
            if (ec != std::errc() || end != text.data() + text.size() || number < least) {
                error = arg + " needs a whole number of " + std::to_string(least) + " or more, not \"" + text + "\"";
                return std::nullopt;
            }
        } else {
            error = "unknown argument \"" + arg + "\" (see --help)";
            return std::nullopt;
        }
    }
    return options;
}

std::string CheckerUsage() {
    return "usage: level_checker [options]\n"
           "Flies every level file with the autopilot, several at once, prints one table and fails naming\n"
           "each level that is not won, breaks a rule of its start or moved away from its par value.\n"
           "  --levels DIR     the folder with moon/ and mars/ (default: the shipped assets/levels)\n"
           "  --par FILE       the par values (default: par.json in that folder)\n"
           "  --write-par      write this run's results as the par values (only when every level passes)\n"
           "  --jobs N         flights at once (default: one per usable core)\n"
           "  --human-seeds N  flights per level of the pilot with a person's limits (default: 10; 0: none)\n"
           "  --pictures DIR   draw every flight into DIR as <stage>-NN.png\n"
           "  --gallery PAGE   write the gallery page PAGE with its pictures in a folder beside it\n"
           "  --table FILE     also write the table to FILE\n";
}

// Needs `workers` of at least 1; RunLevelChecker sees to that. Starting a child has precedence
// over waiting: with 3 jobs and 2 workers, jobs 0 and 1 start, the loop waits until either ends,
// then starts job 2. Children may end in any order, since `running` leads from the process id back
// to the job's index, which is also the place in the result.
std::vector<LevelCheck> CheckInParallel(const std::vector<LevelJob>& jobs, int workers) {
    const std::filesystem::path scratch = ScratchFolder();
    const auto resultFile = [&](std::size_t i) { return scratch / (std::to_string(i) + ".json"); };
    std::vector<LevelCheck> checks(jobs.size());
    std::map<pid_t, std::size_t> running;
    std::size_t next = 0;
    while (next < jobs.size() || !running.empty()) {
        if (next < jobs.size() && static_cast<int>(running.size()) < workers) {
            // Empties the C streams before the fork; otherwise the child would get a copy of text
            // still waiting in them and could write it a second time.
            std::fflush(nullptr);
            const pid_t pid = fork();
            // The child never comes back from this call, so everything after it runs in the parent
            // only.
            if (pid == 0) RunChild(jobs[next], resultFile(next));
            if (pid < 0) {
                // A failed fork uses up the job like a finished one: it is not tried again, and
                // its check carries the problem so that the level fails by name.
                checks[next].result.stage = jobs[next].stage;
                checks[next].result.level = jobs[next].level;
                checks[next].problems.push_back("no process could be started for the check");
            } else {
                running[pid] = next;
            }
            ++next;
            continue;
        }
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) break;
        const auto it = running.find(pid);
        // Waiting for any child can also return one that this loop did not start; it has no job
        // here and is passed over.
        if (it == running.end()) continue;
        checks[it->second] = Collect(jobs[it->second], resultFile(it->second), status);
        running.erase(it);
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return checks;
}

int RunLevelChecker(const CheckerOptions& options, std::ostream& out) {
    const std::filesystem::path levels = options.levels.empty() ? AssetDir() / "levels" : options.levels;
    const std::filesystem::path parFile = options.par.empty() ? ParFile(levels) : options.par;
    const int workers = options.jobs > 0 ? options.jobs : UsableCores();

    std::vector<std::string> failures;
    std::vector<LevelJob> jobs = FindLevels(levels, failures);
    for (LevelJob& job : jobs) job.humanSeeds = options.humanSeeds;
    if (jobs.empty()) failures.push_back("no level files under " + levels.string());

    const ParValues par = ReadPar(parFile, options.writePar, failures);

    // The gallery picks its flight pictures from all of them, drawn aside when not asked for.
    const bool drawing = !options.pictures.empty() || !options.gallery.empty();
    // A folder that was asked for is used and kept. For a gallery alone the pictures go to a
    // scratch folder, and with neither option the path stays empty and no job gets a picture.
    const std::filesystem::path pictures = !options.pictures.empty() || !drawing ? options.pictures : ScratchFolder();
    if (drawing) {
        std::filesystem::create_directories(pictures);
        for (LevelJob& job : jobs) job.picture = pictures / PictureName(job.stage, job.level);
    }

    const auto started = std::chrono::steady_clock::now();
    const std::vector<LevelCheck> checks = CheckInParallel(jobs, workers);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    // Must come before the failures are printed and before WritePar, as both go by what it adds to
    // the list.
    const Tally tally = TableOf(checks, par, options.writePar, failures);
    out << tally.table;
    for (const std::string& failure : failures) out << "FAILED " << failure << "\n";
    if (!tally.unpaired.empty() && !options.writePar) {
        out << "no par value yet for " << Joined(tally.unpaired, ", ") << " (level_checker --write-par adds them)\n";
    }
    out << checks.size() << " levels in " << Fixed(wall, 1) << " s on " << workers << " workers: " << tally.won
        << " won, " << tally.failed << " failed\n";

    if (!options.table.empty()) {
        if (const std::string why = WriteFileAtomically(options.table, tally.table); !why.empty()) {
            // The failures have been printed above, so this one is printed on the spot. It comes
            // before WritePar and thus also keeps the par values from being written.
            out << "FAILED " << options.table.string() << ": " << why << "\n";
            failures.push_back(why);
        }
    }
    if (options.writePar) WritePar(parFile, checks, failures, out);
    if (!options.gallery.empty()) {
        std::string error;
        if (!WriteGallery(options.gallery, checks, pictures, error)) {
            failures.push_back(error);
            out << "FAILED " << error << "\n";
        } else {
            out << "wrote the gallery " << options.gallery.string() << "\n";
        }
    }
    // Only the scratch folder is removed, never the one given with --pictures, and only now, since
    // WriteGallery copies its pictures out of it.
    if (drawing && options.pictures.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(pictures, ignored);
    }
    // Goes by the list and not by the count of failed levels: a stray file in the folder gives 1
    // even when the summary says 0 failed.
    return failures.empty() ? 0 : 1;
}

}  // namespace rb

/*
 * Provides analytics and remote settings from local files: events are appended to a log, and
 * settings are read from a source file and cached. The constructor checks the event log and the
 * cache and decides for each whether this run may write to it. Appends and fetches run on the
 * worker, which hands its error messages to the main loop. Fetched values stay apart until
 * ActivateFetched() copies them, and ActiveValues() lays the activated ones over the defaults.
 */
#include "platform/services/local_analytics_services.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/core/log.hpp"
#include "platform/services/state_file.hpp"
#include "platform/storage/atomic_file.hpp"

namespace rb {

namespace {

using nlohmann::json;

const char* const kEventsWhat = "analytics event file";
const char* const kFetchedWhat = "remote settings file";

// Keeps the type the variant holds: the int 3 becomes a JSON integer and the double 3.0 a JSON
// float, so FromJson can tell them apart.
json ToJson(const RemoteValue& value) {
    return std::visit([](const auto& v) { return json(v); }, value);
}

// A JSON value as a remote value; throws for anything that is not a number, a string or a bool.
RemoteValue FromJson(const json& value, const std::string& place) {
    // Above the signed range the parser holds a number unsigned: read as signed, 2^64 - 1 is -1.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t{std::numeric_limits<int>::max()}) {
        // 2147483648, one above the int range, becomes the double 2147483648.0; above 2^53 a
        // double may round.
        return static_cast<double>(value.get<std::uint64_t>());
    }
    // True for unsigned numbers too, but those that get this far fit an int. A negative one below
    // the range, such as -3000000000, becomes a double.
    if (value.is_number_integer()) {
        const auto whole = value.get<std::int64_t>();
        if (whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max()) {
            return static_cast<int>(whole);
        }
        return static_cast<double>(whole);
    }
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>();
    throw std::runtime_error(place + ": expected a number, a string or true/false");
}

std::map<std::string, RemoteValue> ValuesFromJson(const json& object, const std::string& place) {
    std::map<std::string, RemoteValue> values;
    // The place grows into a path for the error message: key "speed" under "/fetched" is reported
    // as "/fetched/speed". One bad value throws, so no partial map is returned.
    for (const auto& [key, value] : object.items()) values[key] = FromJson(value, place + "/" + key);
    return values;
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::available: return "available";
        case DependencyStatus::unavailableDisabled: return "unavailable (disabled)";
        case DependencyStatus::unavailableInvalid: return "unavailable (invalid)";
        case DependencyStatus::unavailableMissing: return "unavailable (missing)";
        case DependencyStatus::unavailableOther: return "unavailable (other)";
    }
    // Reached only by a value outside the enum. With no default case above, a compiler can warn
    // when a new enumerator is left out.
    return "unavailable (unknown)";
}

LocalAnalyticsServices::LocalAnalyticsServices(const std::filesystem::path& dataDir, std::filesystem::path source,
                                               MainLoopQueue& mainLoop)
    : eventFile(dataDir / kEventFileName),
      fetchedFile(dataDir / kFetchedFileName),
      remoteSource(std::move(source)),
      mainLoop(mainLoop) {
    // A run killed while it appended an event may leave half a line at the end; only there is
    // a broken line not damage but an event that was never logged.
    std::size_t tornBytes = 0;
    std::size_t fileBytes = 0;
    eventsWritable = ReadStateFile(eventFile, kEventsWhat, [&](const std::string& bytes) {
                         fileBytes = bytes.size();
                         std::size_t start = 0;
                         for (int number = 1; start < bytes.size(); ++number) {
                             // Without a further newline find() gives npos, which min() turns into
                             // the end of the file.
                             const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
                             const std::string_view line(bytes.data() + start, end - start);
                             // True only for a line with no newline after it. A broken line that
                             // does end in a newline is damage and throws below.
                             const bool last = end == bytes.size();
                             start = end + 1;
                             // Blank lines are skipped but still counted, so the reported line
                             // numbers match the file.
                             if (line.empty()) continue;
                             const std::string place = "line " + std::to_string(number);
                             json event;
                             try {
                                 event = json::parse(line);
                             } catch (const json::exception& e) {
                                 if (last) {
                                     tornBytes = line.size();
                                     break;
                                 }
                                 throw std::runtime_error(place + ": " + e.what());
                             }
                             if (!event.is_object()) throw std::runtime_error(place + ": expected a JSON object");
                             StateMember(event, "name", json::value_t::string, place);
                         }
                     }) != StateRead::stuck;
    if (tornBytes > 0 && eventsWritable) {
        // A file of 120 bytes ending in 20 bytes of a broken event is cut to 100, just after the
        // last newline. Left in place, the fragment would merge with the next event into one
        // broken line, which a later start would treat as damage.
        if (::truncate(eventFile.c_str(), static_cast<off_t>(fileBytes - tornBytes)) == 0) {
            Log::Info(std::string(kEventsWhat) + " " + eventFile.string() + ": dropped the " +
                      std::to_string(tornBytes) + " bytes of an event half written by an interrupted run");
        } else {
            eventsWritable = false;
            Log::Error(std::string(kEventsWhat) + " " + eventFile.string() +
                       " ends in half an event that cannot be cut off; no events are added to it in this run");
        }
    }
    // The cache of an earlier run counts as a completed fetch, so ActivateFetched() can succeed
    // before this run has fetched anything. The flag is set only after every value has been
    // converted.
    fetchedWritable = ReadJsonStateFile(fetchedFile, kFetchedWhat, [this](const json& root) {
                          fetched = ValuesFromJson(StateMember(root, "fetched", json::value_t::object, ""), "/fetched");
                          hasFetched = true;
                      }) != StateRead::stuck;
}

// Posted tasks use this object's members, so they are waited for before those go. They may also
// post to the main loop queue, which must therefore outlive this object.
LocalAnalyticsServices::~LocalAnalyticsServices() { worker.Flush(); }

void LocalAnalyticsServices::ReportFromWorker(std::string line) {
    mainLoop.Post([line = std::move(line)] { Log::Error(line); });
}

void LocalAnalyticsServices::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    // Copied on the calling thread, so the worker task reads no member.
    const DependencyStatus reported = status;
    worker.Post([done = std::move(done), reported] { done(reported); });
}

void LocalAnalyticsServices::LogEvent(const std::string& name, const std::string& parameterName,
                                      const EventValue& value) {
    // The time is taken at the call, not when the worker gets round to writing.
    json event = {{"time", UtcNow()}, {"name", name}, {"parameter", parameterName}};
    std::visit([&event](const auto& v) { event["value"] = v; }, value);
    // Without indentation, and with newlines inside strings escaped, an event takes exactly one
    // line, as the constructor's reader needs. Invalid UTF-8 is replaced, where the default
    // handler would throw.
    worker.Post([this, line = event.dump(-1, ' ', false, json::error_handler_t::replace)] {
        if (!eventsWritable) return;
        const std::string error = AppendToLogFile(eventFile, line + "\n", kMaxEventFileBytes);
        if (!error.empty())
            ReportFromWorker(std::string(kEventsWhat) + " " + eventFile.string() + " was not written: " + error);
    });
}

void LocalAnalyticsServices::SetDefaults(const std::map<std::string, RemoteValue>& values) {
    const std::lock_guard lock(valuesMutex);
    defaults = values;
}

void LocalAnalyticsServices::Fetch() {
    worker.Post([this] {
        // What a settings service answers is far smaller; a larger answer is refused, not kept.
        const FileRead answer = ReadRegularFile(remoteSource, kMaxRemoteAnswerBytes);
        std::map<std::string, RemoteValue> values;
        // A missing or unreadable file, broken JSON and an unsupported value all end in the one
        // report below, and leave the earlier fetched values and their cache as they were.
        try {
            if (answer.outcome == ReadOutcome::Missing) throw std::runtime_error("missing");
            if (answer.outcome != ReadOutcome::Read) throw std::runtime_error(answer.error);
            const json root = json::parse(answer.bytes);
            if (!root.is_object()) throw std::runtime_error("/: expected a JSON object");
            values = ValuesFromJson(root, "");
        } catch (const std::exception& e) {
            ReportFromWorker("remote settings fetch failed: " + remoteSource.string() + ": " + e.what());
            return;
        }
        // Built before `values` is moved into `fetched`, after which its contents can't be relied
        // on.
        json cache = {{"fetched", json::object()}};
        for (const auto& [key, value] : values) cache["fetched"][key] = ToJson(value);
        {
            // The lock ends before the file is written, so callers on other threads don't wait for
            // the disk.
            const std::lock_guard lock(valuesMutex);
            fetched = std::move(values);
            hasFetched = true;
        }
        // The new values still serve this run; they are only not kept for the next.
        if (!fetchedWritable) return;
        const std::string error = WriteJsonStateFile(fetchedFile, cache);
        if (!error.empty())
            ReportFromWorker(std::string(kFetchedWhat) + " " + fetchedFile.string() + " was not written: " + error);
    });
}

bool LocalAnalyticsServices::ActivateFetched() {
    const std::lock_guard lock(valuesMutex);
    if (!hasFetched) return false;
    // A copy, so activating again without a new fetch also returns true. It replaces the whole
    // earlier set: a key the latest fetch lacks falls back to its default.
    activated = fetched;
    return true;
}

std::map<std::string, RemoteValue> LocalAnalyticsServices::ActiveValues() const {
    const std::lock_guard lock(valuesMutex);
    std::map<std::string, RemoteValue> values = defaults;
    // Defaults a=1, b=2 with activated b=5, c=7 give a=1, b=5, c=7.
    for (const auto& [key, value] : activated) values[key] = value;
    return values;
}

}  // namespace rb

#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "platform/core/main_loop_queue.hpp"
#include "platform/services/analytics_services.hpp"
#include "platform/services/worker_thread.hpp"

namespace rb {

// The analytics and remote-settings services on this machine, with one worker thread on which the
// dependency check reports and files are written, like a real client's. In the data directory:
//  - "analytics.jsonl": one JSON object a line per event, appended,
//    {"time": "2026-05-01T12:00:00Z", "name": "...", "parameter": "...", "value": ...}, and
//    rotated to "analytics.jsonl.1" beyond kMaxEventFileBytes;
//  - "remote_settings.json": the values of the last completed fetch, {"fetched": {...}}, put in
//    force by the next activation.
// A fetch reads the settings file `remoteSource` (a flat JSON object of values), standing in for
// the settings the service would be given. Damaged files are moved aside with an error line; what
// goes wrong on the worker reaches the log through the main loop.
class LocalAnalyticsServices : public ServicesPlatform, public AnalyticsService, public RemoteSettingsService {
public:
    // Its files in the data directory.
    static constexpr const char* kEventFileName = "analytics.jsonl";
    static constexpr const char* kFetchedFileName = "remote_settings.json";
    // The event file is rotated to "analytics.jsonl.1" beyond this, so the two hold at most about
    // twice as much.
    static constexpr std::size_t kMaxEventFileBytes = std::size_t{1} << 20;
    // A fetch refuses a larger answer.
    static constexpr std::size_t kMaxRemoteAnswerBytes = std::size_t{64} << 10;

    LocalAnalyticsServices(const std::filesystem::path& dataDir, std::filesystem::path remoteSource,
                           MainLoopQueue& mainLoop);
    ~LocalAnalyticsServices() override;

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    ServicesApp* DefaultInstance() override { return &app; }

    void LogEvent(const std::string& name, const std::string& parameterName, const EventValue& value) override;

    void SetDefaults(const std::map<std::string, RemoteValue>& values) override;
    void Fetch() override;
    bool ActivateFetched() override;
    std::map<std::string, RemoteValue> ActiveValues() const override;

    // What the dependency check reports; tests set another status. Set before the check starts.
    DependencyStatus status = DependencyStatus::available;
    // Blocks until the worker has done everything asked of it so far (tests).
    void Flush() { worker.Flush(); }
    WorkerThread& Worker() { return worker; }
    const std::filesystem::path& EventFile() const { return eventFile; }

private:
    void ReportFromWorker(std::string line);

    std::filesystem::path eventFile;
    std::filesystem::path fetchedFile;
    std::filesystem::path remoteSource;
    MainLoopQueue& mainLoop;
    ServicesApp app{"local"};

    // Worker only, after construction.
    bool eventsWritable = true;
    bool fetchedWritable = true;

    mutable std::mutex valuesMutex;  // the remote values are read on the main loop too
    std::map<std::string, RemoteValue> defaults;
    std::map<std::string, RemoteValue> fetched;
    bool hasFetched = false;
    std::map<std::string, RemoteValue> activated;

    // Last: joined first, so no task outlives the state it uses.
    WorkerThread worker;
};

}  // namespace rb

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace rb {

// What the dependency check of the analytics services reports; only `available` lets them be used.
enum class DependencyStatus {
    available,
    unavailableDisabled,
    unavailableInvalid,
    unavailableMissing,
    unavailableOther
};

const char* DependencyStatusName(DependencyStatus status);

// The services' default application instance: a handle the game keeps, nothing more.
struct ServicesApp {
    std::string name;
};

// What the analytics services need from the phone before they can run.
class ServicesPlatform {
public:
    virtual ~ServicesPlatform() = default;
    // Checks, and where it can fixes, what the services depend on. `done` is called on a worker
    // thread, never on the main loop.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual ServicesApp* DefaultInstance() = 0;
};

using EventValue = std::variant<std::string, std::int64_t, double>;

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // An event with one named parameter. Safe on any thread.
    virtual void LogEvent(const std::string& name, const std::string& parameterName, const EventValue& value) = 0;
};

// A value of the remote settings.
using RemoteValue = std::variant<int, double, std::string, bool>;

class RemoteSettingsService {
public:
    virtual ~RemoteSettingsService() = default;
    // The values in force before anything was fetched and for keys a fetch did not bring.
    virtual void SetDefaults(const std::map<std::string, RemoteValue>& defaults) = 0;
    // Starts fetching the current values; they wait until the next activation. Returns at once.
    virtual void Fetch() = 0;
    // Puts the values of the last completed fetch in force; false when there were none.
    virtual bool ActivateFetched() = 0;
    // The values in force: the defaults, overlaid with the activated values.
    virtual std::map<std::string, RemoteValue> ActiveValues() const = 0;
};

}  // namespace rb

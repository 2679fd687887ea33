/*
 * Keeps a small table of game settings, lets fetched remote values override it after a range test,
 * and sends analytics events once the services are ready. OnCreate fills in the defaults and
 * OnStart asks the platform for its status. The answer's worker thread works on shared state and
 * copies, while TakeActivated changes the table on the main loop. The readiness flag gates every
 * event in Send.
 */
#include "online/firebase_controller.hpp"

#include <cmath>

#include "foundation/constants.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/services/online_services.hpp"

namespace rb {

namespace {

// Texts come out in quotes, so the warning tells a refused "8" from the number 8; a double shows
// six decimals, 2.5 as 2.500000.
std::string Describe(const RemoteValue& value) {
    struct Visitor {
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(double v) const { return std::to_string(v); }
        std::string operator()(const std::string& v) const { return "\"" + v + "\""; }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
    };
    return std::visit(Visitor{}, value);
}

// The value as a whole number; nothing for a fraction, a text or a truth value.
std::optional<double> WholeNumber(const RemoteValue& value) {
    if (const int* whole = std::get_if<int>(&value)) return static_cast<double>(*whole);
    // The finite test is needed because infinity equals its own floor. 12.0 passes as 12, 12.5
    // does not.
    if (const double* number = std::get_if<double>(&value);
        number != nullptr && std::isfinite(*number) && std::floor(*number) == *number) {
        return *number;
    }
    return std::nullopt;
}

}  // namespace

Ref<FirebaseController> FirebaseController::Instance;

// A key without a line here gets 0 to 0, so TakeActivated would take no fetched value but 0: a new
// setting needs its own range.
FirebaseController::Range FirebaseController::SensibleRange(const std::string& key) {
    // At least one scene change per interstitial; the rating question may come at once.
    if (key == Constants::Remote_AdIntervall) return {1, 1000};
    if (key == Constants::Remote_RTimer) return {0, 100000};
    return {0, 0};
}

void FirebaseController::OnCreate() {
    if (TakeInstance(Instance, *this)) Engine::Current().DontDestroyOnLoad(Object());
    // Stored as ints, the type RemoteInt looks for.
    RemoteDictionary.emplace(Constants::Remote_AdIntervall, 8);
    RemoteDictionary.emplace(Constants::Remote_RTimer, 10);
    analytics = OnlineServices::Current().Analytics();
}

void FirebaseController::OnStart() {
    ServicesPlatform* platform = OnlineServices::Current().Platform();
    if (platform == nullptr) {
        Log::Error("could not resolve all analytics dependencies: no analytics services are installed");
        return;
    }
    RemoteSettingsService* remote = OnlineServices::Current().RemoteSettings();
    MainLoopQueue* mainLoop = &Engine::Current().mainLoop;
    const Ref<FirebaseController> self(this);
    // The callback owns a share of the state and a copy of the defaults, so the worker neither
    // needs the controller alive nor reads RemoteDictionary while the main loop may change it.
    platform->CheckAndFixDependencies(
        [state = state, platform, remote, mainLoop, self, defaults = RemoteDictionary](DependencyStatus status) {
            // On the services' worker thread.
            if (status != DependencyStatus::available) {
                state->ready = false;
                mainLoop->Post([status] {
                    Log::Error(std::string("could not resolve all analytics dependencies: ") +
                               DependencyStatusName(status));
                });
                return;
            }
            // Set before the remote settings are looked at: events can be sent even when there are
            // none or the activation fails.
            state->ready = true;
            state->app = platform->DefaultInstance();
            if (remote == nullptr) return;
            remote->SetDefaults(defaults);
            remote->Fetch();
            if (!remote->ActivateFetched()) return;
            mainLoop->Post([self, active = remote->ActiveValues()] {
                if (FirebaseController* controller = self.Get()) controller->TakeActivated(active);
            });
        });
}

void FirebaseController::TakeActivated(const std::map<std::string, RemoteValue>& active) {
    for (auto& [key, current] : RemoteDictionary) {
        const auto fetched = active.find(key);
        // A fetched 8.0 differs from a stored int 8, as variants holding different types are
        // unequal; it goes on and is stored as the int 8 again.
        if (fetched == active.end() || fetched->second == current) continue;
        const Range range = SensibleRange(key);
        const std::optional<double> whole = WholeNumber(fetched->second);
        // The empty result must be ruled out before it is read. Both ends are allowed: for the ad
        // interval 1 and 1000 pass, 0 and 1001 are refused.
        if (!whole || *whole < range.least || *whole > range.most) {
            Log::Warning("remote setting \"" + key + "\" refused: " + Describe(fetched->second) +
                         " is not a whole number from " + std::to_string(range.least) + " to " +
                         std::to_string(range.most) + "; it stays " + Describe(current));
            continue;
        }
        current = static_cast<int>(*whole);
        Log::Info("remote setting \"" + key + "\" is " + Describe(current));
    }
}

int FirebaseController::RemoteInt(const std::string& key, int fallback) const {
    const auto it = RemoteDictionary.find(key);
    if (it == RemoteDictionary.end()) return fallback;
    const int* value = std::get_if<int>(&it->second);
    return value != nullptr ? *value : fallback;
}

void FirebaseController::Send(const std::string& eventName, const EventValue& value) {
    // A ready platform does not imply an analytics service, so both are tested.
    if (!FirebaseIsReady() || analytics == nullptr) return;
    analytics->LogEvent(eventName, eventName + "_param", value);
}

void FirebaseController::LogEvent(const std::string& eventName, int value) {
    Send(eventName, static_cast<std::int64_t>(value));
}

void FirebaseController::LogEvent(const std::string& eventName, const std::string& value) { Send(eventName, value); }

void FirebaseController::LogEvent(const std::string& eventName, float value) {
    Send(eventName, static_cast<double>(value));
}

}  // namespace rb

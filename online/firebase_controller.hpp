#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "platform/core/component.hpp"
#include "platform/services/analytics_services.hpp"

namespace rb {

class AnalyticsService;

// The one way into the analytics and remote-settings services. On its first frame it asks whether
// they can be used; the answer comes on a worker thread, which marks the controller ready, hands
// the defaults to the remote settings, fetches and activates. Until then, and for good after a
// failed check, events are dropped.
//
// RemoteDictionary holds an int under every key from creation on. Values a fetch brought and the
// activation put in force replace the defaults on the main loop, a frame or so after the check has
// answered, when they are sensible whole numbers within the key's range; any other value is refused
// with a warning and the key keeps its value. Since the activation does not wait for the fetch it
// starts, a fetch takes effect from the next start of the game.
class FirebaseController : public Behaviour<FirebaseController> {
public:
    static Ref<FirebaseController> Instance;

    std::map<std::string, RemoteValue> RemoteDictionary;

    // Safe on any thread.
    bool FirebaseIsReady() const { return state->ready.load(); }
    // The setting under `key` as an int; `fallback` when it holds none.
    int RemoteInt(const std::string& key, int fallback) const;

    // Safe on any thread. Sent as an event named `eventName` with one parameter named
    // `eventName` + "_param".
    void LogEvent(const std::string& eventName, int value);
    void LogEvent(const std::string& eventName, const std::string& value);
    void LogEvent(const std::string& eventName, float value);

    // The range a fetched value must lie in to replace the setting under `key`.
    struct Range {
        int least = 0;
        int most = 0;
    };
    static Range SensibleRange(const std::string& key);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    // Shared with the worker thread, which may answer after the controller is gone.
    struct State {
        std::atomic<bool> ready{false};
        std::atomic<ServicesApp*> app{nullptr};
    };
    void Send(const std::string& eventName, const EventValue& value);
    // Main loop: takes the activated values that pass the range test.
    void TakeActivated(const std::map<std::string, RemoteValue>& active);

    std::shared_ptr<State> state = std::make_shared<State>();
    AnalyticsService* analytics = nullptr;
};

}  // namespace rb

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/services/local_ad_network.hpp"
#include "platform/services/local_analytics_services.hpp"
#include "platform/services/local_games_service.hpp"
#include "tests/support/test_engine.hpp"

namespace rb::test {

// Runs frames (`frame` runs one) until every answer the installed local services' threads had
// to give has reached the main loop and run there, so a test never races those threads.
void SettleLocalServices(Engine& engine, const std::function<void()>& frame);

// A scene with the progress store and the four online controllers over local services that the
// test holds, and a record of every toast shown.
class OnlineFixture {
public:
    explicit OnlineFixture(const std::filesystem::path& dataDir,
                           LocalAdNetwork::Mode adMode = LocalAdNetwork::Mode::house);
    ~OnlineFixture();

    // Runs frames one at a time, keeping the text of every toast that appears.
    void Frames(int count);
    // The toasts shown so far, the ones on screen now included.
    const std::vector<std::string>& Toasts();
    // Makes the scene with the controllers; their first frame runs with the next Frames.
    void Start();
    // Runs frames until the services' answers of the last call have arrived.
    void Settle();

    LogCapture log;
    TestEngine engine;
    std::shared_ptr<LocalGamesService> games;
    std::shared_ptr<LocalAdNetwork> ads;
    std::shared_ptr<LocalAnalyticsServices> analytics;

private:
    std::vector<std::string> toasts;
};

}  // namespace rb::test

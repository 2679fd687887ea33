/*
 * Sets up the online part of the game over local services and records the toasts it shows. The
 * constructor installs the services, Start adds the progress store and controllers, and Frames or
 * Settle then move things on. Service threads answer through the engine's main loop, so answers
 * take effect only as frames run.
 */
#include "tests/support/online_fixture.hpp"

#include "content/message_templates.hpp"
#include "content/progress_store.hpp"
#include "online/local_services.hpp"
#include "platform/services/online_services.hpp"
#include "platform/ui/text_label.hpp"
#include "ui/game/toast.hpp"

namespace rb::test {

OnlineFixture::OnlineFixture(const std::filesystem::path& dataDir, LocalAdNetwork::Mode adMode) : engine(dataDir) {
    engine->resources.AddTemplate(Toast::kTemplatePath, BuildToastMessageTemplate);
    games = std::make_shared<LocalGamesService>(
        dataDir, engine->mainLoop, engine->files,
        std::map<std::string, std::vector<LocalGamesService::FixedRow>>{
            {"local.leaderboard_moon",
             {{"autopilot-moon-1", "Autopilot, 1 level", 537}, {"autopilot-moon-2", "Autopilot, 2 levels", 867}}}});
    ads = std::make_shared<LocalAdNetwork>(adMode);
    analytics = std::make_shared<LocalAnalyticsServices>(dataDir, dataDir / "remote_source.json", engine->mainLoop);
    OnlineServices& services = OnlineServices::Of(*engine);
    services.SetGames(games);
    services.SetAds(ads);
    services.SetPlatform(analytics);
    // One object fills three roles: platform, analytics and remote settings.
    services.SetAnalytics(analytics);
    services.SetRemoteSettings(analytics);
}

OnlineFixture::~OnlineFixture() {
    // The network's and the analytics' threads report nothing more into a fixture being taken apart.
    ads->Flush();
    analytics->Flush();
}

void OnlineFixture::Start() {
    Scene& scene = engine->ActiveScene();
    AddProgressStore(scene);
    AddOnlineControllers(scene.CreateObject("Services"));
}

const std::vector<std::string>& OnlineFixture::Toasts() {
    for (GameObject* toast : engine->FindAllWithTag(Toast::kTag)) {
        // The name serves as the mark of a recorded toast, so one that stays up for many frames is
        // listed once.
        if (toast->name == "seen") continue;
        toast->name = "seen";
        for (const TextLabel* label : toast->GetComponentsInChildren<TextLabel>()) toasts.push_back(label->Text());
    }
    return toasts;
}

void OnlineFixture::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        // Reading before each frame catches a toast made between calls before that frame can
        // remove it.
        Toasts();
        engine.Frames(1);
    }
    Toasts();
}

void SettleLocalServices(Engine& engine, const std::function<void()>& frame) {
    const OnlineServices& services = OnlineServices::Of(engine);
    // The cast gives null for another kind of service, which is then skipped.
    auto* ads = dynamic_cast<LocalAdNetwork*>(services.Ads());
    auto* analytics = dynamic_cast<LocalAnalyticsServices*>(services.Platform());
    // Each answer may ask the next question (scores, then names): a few rounds at most.
    for (int round = 0; round < 10; ++round) {
        // Flushing comes before the emptiness check; the other way round, an answer still on its
        // thread would be missed.
        if (ads) ads->Flush();
        if (analytics) analytics->Flush();
        if (engine.mainLoop.Empty()) return;
        frame();
    }
}

void OnlineFixture::Settle() {
    // Uses the fixture's own Frames, so toasts that appear while settling are recorded too.
    SettleLocalServices(*engine, [this] { Frames(1); });
}

}  // namespace rb::test

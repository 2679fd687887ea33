#include "online/house_ad_panel.hpp"

#include <cmath>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/ui/interface_events.hpp"
#include "platform/ui/selectable.hpp"

namespace rb {

std::string HouseAdPanel::CountdownText(Kind kind, float seconds) {
    const int whole = static_cast<int>(std::ceil(std::max(seconds, 0.0f)));
    if (kind == Kind::rewarded) return whole > 0 ? "Reward in " + std::to_string(whole) : "Reward earned";
    return whole > 0 ? "You can close this in " + std::to_string(whole) : "";
}

void HouseAdPanel::OnStart() {
    secondsLeft = data.seconds;
    if (data.closeButton) data.closeButton->SetActive(false);
    if (data.countdown) data.countdown->SetText(CountdownText(data.kind, secondsLeft));
}

void HouseAdPanel::OnUpdate() {
    // The game under the advertisement is held, so its key queries answer nothing: the back key
    // is read as the interface reads it, and closes what may be closed.
    if (Engine::Current().input.pressed[static_cast<std::size_t>(Key::Back)]) Close();
    if (finished || secondsLeft <= 0.0f) return;
    secondsLeft -= Time::UnscaledDeltaTime();
    if (data.countdown) data.countdown->SetText(CountdownText(data.kind, secondsLeft));
    if (secondsLeft > 0.0f) return;
    if (data.kind == Kind::rewarded) {
        Finish();
    } else if (data.closeButton) {
        data.closeButton->SetActive(true);
        // Enter closes it from now on.
        Engine::Current().System<InterfaceEvents>().SetFocus(data.closeButton->GetComponent<Selectable>());
    }
}

void HouseAdPanel::Close() {
    if (data.kind == Kind::interstitial && secondsLeft <= 0.0f) Finish();
}

void HouseAdPanel::Finish() {
    if (finished) return;
    finished = true;
    Destroy(Object());
    if (onDone) onDone();
}

}  // namespace rb

/*
 * Adds up, frame by frame, how long the rocket has lain still and turns that into one yes or no
 * for Show, which alone touches the prompt object and its text.
 */
#include "ui/game/ui_stuck_prompt.hpp"

#include <cmath>

#include "flight/rocket.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/controls.hpp"
#include "platform/physics/rigidbody2d.hpp"

namespace rb {

std::string StuckPromptText(std::string_view restartKey) {
    if (restartKey.empty()) return "Stuck?";
    return "Stuck? Press " + std::string(restartKey) + " to restart";
}

void UIStuckPrompt::OnStart() { Show(false); }

void UIStuckPrompt::OnUpdate() {
    const Rocket* rocket = Rocket::Instance.Get();
    const Rigidbody2D* hull = rocket != nullptr ? rocket->Object().GetComponent<Rigidbody2D>() : nullptr;
    // A null rocket gives a null hull, so this first test also guards the calls through rocket.
    if (hull == nullptr || !rocket->IsLive() || rocket->DisableMovement() || rocket->StandsOnPlatform()) {
        restTime = 0.0f;
        Show(false);
        return;
    }
    const bool resting = !rocket->MainEngineFiring() && !rocket->SideThrusterFiring() &&
                         hull->Velocity().Length() < kRestSpeed && std::fabs(hull->AngularVelocity()) < kRestSpin;
    // One frame of thrust or motion starts the count again. At 0.6 s of rest the prompt shows with
    // fuel 0, but with fuel left it stays hidden until 3 s.
    restTime = resting ? restTime + Time::DeltaTime() : 0.0f;
    Show(restTime >= kRestSeconds || (rocket->Fuel() == 0 && restTime >= kEmptyTankRestSeconds));
}

void UIStuckPrompt::Show(bool on) {
    if (on && !shown && data.text) {
        // The key as bound now: the player may have changed it since the last time.
        data.text->SetText(StuckPromptText(Engine::Current().System<Controls>().KeyName(Action::Restart)));
    }
    shown = on;
    if (data.prompt) data.prompt->SetActive(on);
}

}  // namespace rb

#include "ui/game/userhelp_arrow.hpp"

#include <cmath>

#include "flight/rocket.hpp"
#include "foundation/number_format.hpp"
#include "platform/core/engine.hpp"

namespace rb {

Ref<UserhelpArrow> UserhelpArrow::Instance;

void UserhelpArrow::OnCreate() {
    if (!TakeInstance(Instance, *this)) return;
}

void UserhelpArrow::OnStart() {
    const Engine& engine = Engine::Current();
    platform = engine.FindWithTag("Platform");
    rock = engine.FindWithTag("Rock");
    label = Object().GetComponentInChildren<TextLabel>();
    if (!platform) {
        Destroy(Object());
        return;
    }
    target = rock ? rock : platform;
}

void UserhelpArrow::OnUpdate() {
    const Rocket* rocket = Rocket::Instance.Get();
    if (rocket == nullptr || !target) return;
    const Vec3 r = rocket->Object().Position();
    Object().SetPosition(Vec3{r.x, r.y + kHeightAboveRocket, 1.0f});
    const Vec3 a = Object().Position();
    const Vec3 t = target->Position();
    // The local x axis runs from the target to the arrow, so the picture's -x points at the target.
    Object().SetRotation(std::atan2(a.y - t.y, a.x - t.x) * kRadToDeg);
    if (!label) return;
    label->Object().SetRotation(0.0f);
    // The squared distance: the figure falls steeply as the rocket closes in.
    const float dx = r.x - t.x;
    const float dy = r.y - t.y;
    const float dz = r.z - t.z;
    label->SetText(NumberFormat::Whole(dx * dx + dy * dy + dz * dz) + "m");
}

void UserhelpArrow::CollectedRock() {
    if (rock) target = platform;
}

}  // namespace rb

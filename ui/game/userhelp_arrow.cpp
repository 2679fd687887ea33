#include "ui/game/userhelp_arrow.hpp"

#include <algorithm>
#include <cmath>

#include "flight/rocket.hpp"
#include "foundation/number_format.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"
#include "ui/game/ui_info_panel.hpp"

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
    // Back above only with room to spare, so a rocket hovering at the edge does not make it flicker.
    const bool hidden = HiddenAbove(r, below ? 0.5f : 0.0f);
    if (hidden != below) PlaceBelow(hidden);
    Object().SetPosition(Vec3{r.x, r.y + (below ? -kHeightAboveRocket : kHeightAboveRocket), 1.0f});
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

bool UserhelpArrow::HiddenAbove(Vec3 rocket, float margin) const {
    const Camera* camera = Camera::Main();
    if (camera == nullptr) return false;
    const UIInfoPanel* info = UIInfoPanel::Instance.Get();
    const float top = static_cast<float>(camera->PixelHeight());
    const float edge = info != nullptr ? std::min(info->LowerEdgePixels(), top) : top;
    const Vec2 reach{rocket.x, rocket.y + kHeightAboveRocket + kFigureReach + margin};
    return camera->WorldToScreen(reach).y > edge;
}

void UserhelpArrow::PlaceBelow(bool under) {
    below = under;
    if (!label) return;
    // The figure stands on the far side of the arrow from the rocket.
    label->SetAlignment(under ? TextAlignment::Top : TextAlignment::Bottom);
    label->data.offset.y = under ? -std::abs(label->data.offset.y) : std::abs(label->data.offset.y);
}

void UserhelpArrow::CollectedRock() {
    if (rock) target = platform;
}

}  // namespace rb

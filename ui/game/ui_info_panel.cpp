#include "ui/game/ui_info_panel.hpp"

#include "flight/rocket.hpp"
#include "foundation/constants.hpp"
#include "foundation/number_format.hpp"
#include "foundation/tutorial_mode.hpp"
#include "online/ad_mob_controller.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/animator.hpp"
#include "platform/render/camera.hpp"
#include "platform/storage/preferences.hpp"
#include "platform/ui/canvas.hpp"
#include "progress/file_manager.hpp"

namespace rb {

namespace {

// Canvas units below the anchor at the top of the screen.
constexpr float kTopOffset = 25.0f;
constexpr float kLowFuelPercent = 10.0f;

}  // namespace

Ref<UIInfoPanel> UIInfoPanel::Instance;

void UIInfoPanel::OnCreate() {
    if (!TakeInstance(Instance, *this)) return;
    if (TutorialMode::Preference() >= 1) Destroy(*this);
}

void UIInfoPanel::OnStart() {
    IsWon = false;
    const Camera* camera = Camera::Main();
    canvasHeight = camera != nullptr ? static_cast<float>(camera->PixelHeight()) : 0.0f;
    InvokeRepeating("UpdatePositon", 1.0f, 1.0f, [this] { UpdatePositon(); });
    Animator::PlayOn(&Object(), kSlideIn);
    rect = Object().GetComponent<RectTransform>();
    if (rect) rect->SetAnchoredPosition({rect->AnchoredPosition().x, kTopOffset});
    // A banner shown in an earlier scene is up already: the panel comes in under it, instead of
    // behind it until the first timed call.
    UpdatePositon();
    UpdateRank();
}

void UIInfoPanel::UpdatePositon() {
    // Taken again each time: a window resized since the first frame would otherwise put the panel
    // a banner's height off.
    if (const Camera* camera = Camera::Main()) canvasHeight = static_cast<float>(camera->PixelHeight());
    if (!rect || canvasHeight <= 0.0f) return;
    // In screen pixels, like canvasHeight; 0 until a banner is shown.
    const AdMobController* ads = AdMobController::Instance.Get();
    const float bannerHeight = ads != nullptr ? ads->GetBannerHeight() : 0.0f;
    rect->SetAnchorMax({1.0f, 1.0f - bannerHeight / canvasHeight});
}

float UIInfoPanel::LowerEdgePixels() const {
    const GameObject* bar = Object().Find("Bar");
    const RectTransform* place = bar != nullptr ? bar->GetComponent<RectTransform>() : nullptr;
    const Camera* camera = Camera::Main();
    if (place == nullptr || camera == nullptr) return 0.0f;
    return place->CanvasRect().y * CanvasScaling::ScaleFactor(camera->PixelWidth(), camera->PixelHeight());
}

void UIInfoPanel::DisplayInfos() {
    if (!Engine::Current().Cosmetics()) return;
    if (!IsWon && data.refTime) {
        data.refTime->SetText(data.textTime + NumberFormat::Rounded(Time::TimeSinceLevelLoad(), 2) + " s");
    }
    const Rocket* rocket = Rocket::Instance.Get();
    if (rocket == nullptr || !data.refFuel) return;
    const float p = rocket->GetFuelInPercent();
    if (p < kLowFuelPercent) data.refFuel->SetColor(kLowFuel);
    // Whole percents: the line is made again only when the number shown changes.
    const double shown = NumberFormat::RoundHalfToEven(p);
    if (shown == shownFuel) return;
    shownFuel = shown;
    data.refFuel->SetText(data.textFuel + NumberFormat::Shortest(shown) + " %");
}

void UIInfoPanel::UpdateRank() {
    const FileManager* store = FileManager::Inst.Get();
    if (store == nullptr || !data.refRank) return;
    const int rank = store->GetMyRank(static_cast<Stage>(PlayerPrefs::GetInt(Constants::PlayerPref_stage)));
    if (rank == -1) return;
    data.refRank->SetText("My Rank: " + std::to_string(rank));
}

}  // namespace rb

#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text_label.hpp"

namespace rb {

// The small panel at the top of the game screen: time on the level, fuel left and the player's
// rank in the stage's leaderboard. It keeps its top at the lower edge of the advertising banner.
// In the tutorial it removes itself during creation.
class UIInfoPanel : public Behaviour<UIInfoPanel> {
public:
    static Ref<UIInfoPanel> Instance;

    static constexpr const char* kSlideIn = "InfoPanelSlideIn";
    // The fuel line below 10 %.
    static constexpr Color kLowFuel{200.0f / 255.0f, 20.0f / 255.0f, 20.0f / 255.0f, 1.0f};

    struct Data {
        Ref<TextLabel> refTime;
        Ref<TextLabel> refFuel;
        Ref<TextLabel> refRank;
        std::string textTime;
        std::string textFuel;
    } data;

    void RemapRefs(const CopyMap& map) override {
        map.Remap(data.refTime);
        map.Remap(data.refFuel);
        map.Remap(data.refRank);
    }

    // The level is won: the time line keeps the last time shown.
    bool IsWon = false;

    // "My Rank: N" from the leaderboard cache; unchanged while the cache holds no row of the player.
    void UpdateRank();
    // The bar's lower edge, in screen pixels from the bottom: what the world shows above it is
    // hidden behind the bar, the banner or the screen's top.
    float LowerEdgePixels() const;
    // Follows the banner's lower edge; called once a second.
    void UpdatePositon();
    // Rebuilds the time and fuel lines; every frame of a run someone watches (nothing reads them
    // but the eye, so a run without cosmetic effects skips them).
    void DisplayInfos();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override { DisplayInfos(); }

private:
    // The main camera's view height, pixels.
    float canvasHeight = 0.0f;
    // The fuel percent the fuel line shows; none yet.
    double shownFuel = -1.0;
    Ref<RectTransform> rect;
};

}  // namespace rb

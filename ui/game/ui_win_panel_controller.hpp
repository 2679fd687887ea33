#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"
#include "platform/ui/text_label.hpp"

namespace rb {

// The panel that slides in when a level is won, by a landing or by a rewarded skip: the level's
// title, the points of the landing, the stage's points and the rank, a second animation for a new
// best, and the way on to the next level.
class UIWinPanelController : public Behaviour<UIWinPanelController> {
public:
    static Ref<UIWinPanelController> Instance;

    static constexpr const char* kSlideIn = "WinPanelSlideIn";
    static constexpr const char* kHighscoreSlideIn = "HighscoreSlideIn";
    // Direct children of the panel's object.
    static constexpr const char* kTxtPoints = "TxtPoints";
    static constexpr const char* kTxtStagePoints = "TxtStagePoints";
    static constexpr const char* kTxtRank = "TxtRank";
    // Seconds of game time between the panel's slide and the highscore's.
    static constexpr float kHighscoreDelay = 0.5f;

    struct Data {
        Ref<TextLabel> winPanelText;
    } data;

    void RemapRefs(const CopyMap& map) override { map.Remap(data.winPanelText); }

    // Shows the panel after a win worth `points`; `isHighscore`: they are the level's new best.
    void EnableWinpanel(float points, bool isHighscore);
    // The rank line once the leaderboard fetch after a landing has ended.
    void UpdateRankText(bool success);
    Routine WinAnimation(bool isHighscore);
    // The stage's leaderboard screen of the games service (a sign-in first when signed out).
    void ShowHighscore();
    // Goes on to the next level; acts on the first call only.
    void LoadNextLevel();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    TextLabel* Label(const char* name) const;

    bool nextLevelClickFlag = false;
};

}  // namespace rb

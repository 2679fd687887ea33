#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "flight/flight_recorder.hpp"
#include "foundation/stage.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text_label.hpp"
#include "progress/rank.hpp"

namespace rb {

// One stage's panel in the menu: its title with the player's rank, its points, the grid of level
// buttons (only unlocked levels can be pressed), the level start panel with the chosen level's
// best points and the start button, and the stage's leaderboard from the cache, refreshed from the
// games service when the panel becomes the current one. The panel's animation player carries the
// carousel's states on its first layer and "startPanelSlideIn" / "startPanelSlideOut" on its second.
class UIStageController : public Behaviour<UIStageController> {
public:
    struct Data {
        Stage myStage = Stage::moon;
        Ref<GameObject> leftButton;
        Ref<GameObject> rightButton;
        Ref<GameObject> exitButton;
        Ref<GameObject> startButton;
        Ref<GameObject> stageTitle;
        Ref<GameObject> stagePoints;
        Ref<TextLabel> levelPoints;
        std::vector<Ref<GameObject>> levelButtons;  // element j: the button of level j
        // Ten rows, each with children "Rank", "Name" and "Points" carrying text labels.
        std::vector<Ref<GameObject>> ranks;
        Ref<GameObject> loadingIndicator;
        Ref<GameObject> updateLeaderboardButton;
        Ref<GameObject> logInButton;
        float rotationSpeed = 100.0f;  // the spinner's turning, degrees per second
        // Shows the chosen level, counted from 1 ("Level 3"); empty for none.
        Ref<TextLabel> levelTitle;
        // "Watch best": shown on the level start panel while the chosen level has a best landing
        // this game can fly.
        Ref<GameObject> watchBestButton;
        FlightRecorder::LevelHashOf levelHashOf;  // of the level files as the game has them
    } data;

    std::string stageName;  // the title as it was on the first frame
    int selectedLevel = 0;

    void RemapRefs(const CopyMap& map) override;

    // True when the panel becomes the open or current one: refreshes the leaderboard if signed in.
    void SetActiveState(bool isActive);
    // A level button: remembers the level and slides the level start panel in with its points.
    void BtnLevel_Click(int level);
    // Slides the level start panel out.
    void BtnExit_Click();
    // Stores the stage and the chosen level and changes to the game scene.
    void BtnStartLevel_Click();
    // The same, to watch the chosen level's best landing; its end or the back key come back here.
    void BtnWatchBest_Click();
    // Signs in to the games service; a success refreshes the leaderboard.
    void LogIn();
    // Fetches the stage's leaderboard; the spinner turns meanwhile and the update button is hidden.
    void FetchLeaderboardData();
    // Shows the ten cached rows.
    void UpdateLeaderboard();
    // Fills row n (0..9) from `rank`; the player's own row is marked and its rank goes to the title.
    void SetScore(int n, const Rank& rank);
    // Appends " #rank" to the first frame's title when rank is 1 or more.
    void SetRankInTitle(int rank);

    // The texts of the points lines.
    static std::string StagePointsText(float points);
    static std::string LevelPointsText(float points);
    // The texts of a leaderboard row's "Rank", "Name" and "Points" labels. A placeholder (a row no
    // fetch has filled, rank below 1) reads as a dash, not as rank -1 "loading..." with 0 points.
    static std::array<std::string, 3> RowTexts(const Rank& rank);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void WireButtons();
    // The chosen level's best replay, when there is one this game can fly; `error` says why not.
    std::optional<Replay> BestReplay(std::string& error) const;

    Ref<RectTransform> spinner;
};

}  // namespace rb

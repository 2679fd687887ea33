/*
 * Runs one stage's panel: it wires the scene's buttons, remembers the chosen level and fills the
 * labels and leaderboard rows from the file store. A level click sets selectedLevel, which the
 * start and watch-best clicks then use. A leaderboard fetch answers through a callback with a
 * success flag only, after which the rows are read from the store again. Stage and level are
 * handed to the game scene as preferences and a replay through the flight recorder, both before
 * the transition starts.
 */
#include "ui/menu/ui_stage_controller.hpp"

#include "foundation/constants.hpp"
#include "foundation/number_format.hpp"
#include "online/google_play_games_controller.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/render/animator.hpp"
#include "platform/ui/button.hpp"
#include "progress/file_manager.hpp"
#include "ui/menu/scene_transition.hpp"
#include "ui/menu/ui_main_menu_controller.hpp"

namespace rb {

namespace {

// Colours of the three labels of a leaderboard row.
constexpr Color kOwnRowColor{206.0f / 255.0f, 76.0f / 255.0f, 76.0f / 255.0f, 1.0f};
// The alpha of 127/255 draws the other rows about half transparent, so the player's own opaque row
// stands out.
constexpr Color kRowColor{207.0f / 255.0f, 75.0f / 255.0f, 104.0f / 255.0f, 127.0f / 255.0f};

// Null both for an empty reference and for an object without a label, so callers need a single
// test.
TextLabel* LabelOf(const Ref<GameObject>& object) { return object ? object->GetComponent<TextLabel>() : nullptr; }

void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

bool SignedIn() { return GooglePlayGamesController::Instance && GooglePlayGamesController::Instance->IsLoggedIn(); }

// A missing object or one without a Button is passed over, so a panel may lack some of its
// buttons.
void OnClick(const Ref<GameObject>& object, std::function<void()> listener) {
    if (!object) return;
    if (auto* button = object->GetComponent<Button>()) button->AddListener(std::move(listener));
}

}  // namespace

// Each Ref in Data has to be remapped here, singly or in one of the loops; spinner is not in Data
// and is looked up in OnStart.
void UIStageController::RemapRefs(const CopyMap& map) {
    for (Ref<GameObject>* ref :
         {&data.leftButton, &data.rightButton, &data.exitButton, &data.startButton, &data.stageTitle, &data.stagePoints,
          &data.loadingIndicator, &data.updateLeaderboardButton, &data.logInButton, &data.watchBestButton}) {
        map.Remap(*ref);
    }
    map.Remap(data.levelPoints);
    map.Remap(data.levelTitle);
    for (auto& button : data.levelButtons) map.Remap(button);
    for (auto& row : data.ranks) map.Remap(row);
}

std::string UIStageController::StagePointsText(float points) { return "Points: " + NumberFormat::General(points); }

std::string UIStageController::LevelPointsText(float points) {
    // Rounded before the test, halves going to the even number: 0.5 becomes 0 and reads "level not
    // played", 1.5 becomes 2 and reads "Points: 2".
    const double r = NumberFormat::RoundHalfToEven(points);
    return r == 0.0 ? "level not played" : "Points: " + NumberFormat::Whole(r);
}

std::array<std::string, 3> UIStageController::RowTexts(const Rank& rank) {
    if (rank.rank < 1) return {"-", "", ""};
    return {NumberFormat::Rank(rank.rank), rank.userID, std::to_string(rank.score)};
}

void UIStageController::OnStart() {
    // Has to be read before UpdateLeaderboard below, which may append the player's rank to this
    // very label.
    if (TextLabel* title = LabelOf(data.stageTitle)) stageName = title->Text();
    if (TextLabel* points = LabelOf(data.stagePoints)) {
        const FileManager* store = FileManager::Inst.Get();
        points->SetText(StagePointsText(store != nullptr ? store->GetStagePoints(data.myStage) : 0.0f));
    }
    if (data.loadingIndicator) spinner = data.loadingIndicator->GetComponent<RectTransform>();
    WireButtons();
    UpdateLeaderboard();
}

void UIStageController::WireButtons() {
    // The exit and arrow buttons act on the whole carousel, so they go to the menu controller. It
    // is looked up at the click, so it need not exist yet when the buttons are wired.
    OnClick(data.exitButton, [] {
        if (UIMainMenuController::Instance) UIMainMenuController::Instance->BtnStart_Click();
    });
    OnClick(data.leftButton, [] {
        if (UIMainMenuController::Instance) UIMainMenuController::Instance->BtnLeftRight_Click(false);
    });
    OnClick(data.rightButton, [] {
        if (UIMainMenuController::Instance) UIMainMenuController::Instance->BtnLeftRight_Click(true);
    });
    // The listeners hold a Ref and test it, so a click that outlives the panel does nothing.
    Ref<UIStageController> self(this);
    OnClick(data.startButton, [self] {
        if (self) self->BtnStartLevel_Click();
    });
    OnClick(data.watchBestButton, [self] {
        if (self) self->BtnWatchBest_Click();
    });
    const FileManager* store = FileManager::Inst.Get();
    for (std::size_t j = 0; j < data.levelButtons.size(); ++j) {
        // Copied into the listener by value, so each button keeps its own level number.
        const int level = static_cast<int>(j);
        OnClick(data.levelButtons[j], [self, level] {
            if (self) self->BtnLevel_Click(level);
        });
        if (!data.levelButtons[j]) continue;
        if (auto* button = data.levelButtons[j]->GetComponent<Button>()) {
            // Read once, when the panel starts; without a store every level stays locked. The lock
            // concerns the button only: the menu controller calls BtnLevel_Click directly when it
            // reopens a level.
            button->SetInteractable(store != nullptr && store->LevelIsUnlocked(data.myStage, level));
        }
    }
}

void UIStageController::OnUpdate() {
    if (spinner) {
        GameObject& turning = spinner->Object();
        // Scaled by the frame's time to keep the speed steady: 100 degrees per second over a frame
        // of 0.02 s turns it by 2 degrees.
        turning.SetLocalRotation(turning.LocalRotation() + data.rotationSpeed * Time::DeltaTime());
    }
    // Checked every frame, so the button follows the sign-in state whoever changed it.
    Show(data.logInButton, !SignedIn());
}

void UIStageController::SetActiveState(bool isActive) {
    // False changes nothing, and when signed out the rows keep what the store last gave them.
    if (isActive && SignedIn()) FetchLeaderboardData();
}

void UIStageController::LogIn() {
    if (!GooglePlayGamesController::Instance) return;
    Ref<UIStageController> self(this);
    GooglePlayGamesController::Instance->LogIn([self](bool success) {
        if (success && self) self->FetchLeaderboardData();
    });
}

void UIStageController::FetchLeaderboardData() {
    if (!GooglePlayGamesController::Instance) return;
    Show(data.loadingIndicator, true);
    // Hidden so that this button cannot start a second fetch while one runs; the callback brings
    // it back on success and on failure alike.
    Show(data.updateLeaderboardButton, false);
    Ref<UIStageController> self(this);
    GooglePlayGamesController::Instance->FetchLeaderboardData(data.myStage, [self](bool success) {
        // The panel may have gone with its scene before the answer came.
        if (!self) return;
        if (success) {
            Log::Info("UpdateLeaderboard");
            // Reads the store, so the fetched ranks must be there before the callback reports
            // success.
            self->UpdateLeaderboard();
        } else {
            Log::Info("UpdateLeaderboard FAIL");
        }
        Show(self->data.updateLeaderboardButton, true);
        Show(self->data.loadingIndicator, false);
    });
}

void UIStageController::BtnLevel_Click(int level) {
    // Set before BestReplay is called below, since that builds its path from selectedLevel.
    selectedLevel = level;
    const FileManager* store = FileManager::Inst.Get();
    const float points = store != nullptr ? store->GetLevelPoints(data.myStage, level) : 0.0f;
    if (data.levelPoints) data.levelPoints->SetText(LevelPointsText(points));
    if (data.levelTitle) data.levelTitle->SetText("Level " + std::to_string(level + 1));
    std::string error;
    // The reason for a missing replay is dropped here, where it only hides the button;
    // BtnWatchBest_Click logs it.
    Show(data.watchBestButton, BestReplay(error).has_value());
    // Layer 1 is the second layer, so the carousel's slide on the first is not replaced.
    Animator::PlayOn(&Object(), "startPanelSlideIn", 1);
}

void UIStageController::BtnExit_Click() { Animator::PlayOn(&Object(), "startPanelSlideOut", 1); }

void UIStageController::BtnStartLevel_Click() {
    PlayerPrefs::SetInt(Constants::PlayerPref_stage, static_cast<int>(data.myStage));
    PlayerPrefs::SetInt(Constants::PlayerPref_level, selectedLevel);
    PlayerPrefs::Save();
    Log::Info("Start");
    SceneTransition::StartTransition(Constants::Scene_Game);
}

std::optional<Replay> UIStageController::BestReplay(std::string& error) const {
    // Leaves the error empty, so the caller has nothing to log in this case.
    if (!data.levelHashOf) return std::nullopt;
    return FlightRecorder::LoadKept(FlightRecorder::BestPath(Engine::Current().DataDir(), data.myStage, selectedLevel),
                                data.levelHashOf, error);
}

void UIStageController::BtnWatchBest_Click() {
    std::string error;
    // Loaded anew, because BtnLevel_Click kept only whether there was a replay. If it can no
    // longer be loaded, the button goes and no flight starts.
    std::optional<Replay> best = BestReplay(error);
    if (!best) {
        if (!error.empty()) Log::Warning(error);
        Show(data.watchBestButton, false);
        return;
    }
    // Handed over before BtnStartLevel_Click, which starts the change of scene.
    FlightRecorder::ReplayNext(std::move(*best), FlightRecorder::Return::menu);
    BtnStartLevel_Click();
}

void UIStageController::UpdateLeaderboard() {
    const FileManager* store = FileManager::Inst.Get();
    // Without a store the rows keep the texts they have.
    if (store == nullptr) return;
    for (int n = 0; n < Constants::numberOfRanks; ++n) SetScore(n, store->GetRank(data.myStage, n));
}

void UIStageController::SetScore(int n, const Rank& rank) {
    if (n < 0 || n > 9) {
        Log::Error("out of bounds");
        return;
    }
    // A panel with fewer rows is allowed: the surplus ranks are skipped without an error. The
    // range check above has already ruled out a negative n, which the cast would turn into a huge
    // index.
    if (static_cast<std::size_t>(n) >= data.ranks.size() || !data.ranks[static_cast<std::size_t>(n)]) return;
    GameObject& row = *data.ranks[static_cast<std::size_t>(n)];
    TextLabel* labels[] = {nullptr, nullptr, nullptr};
    // Must keep the order of RowTexts, as labels and texts are paired by index. A child that is
    // not found leaves its label null and the other two are still filled.
    const char* names[] = {"Rank", "Name", "Points"};
    for (int i = 0; i < 3; ++i) {
        if (GameObject* child = row.Find(names[i])) labels[i] = child->GetComponent<TextLabel>();
    }
    const std::array<std::string, 3> texts = RowTexts(rank);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (labels[i] == nullptr) continue;
        labels[i]->SetText(texts[i]);
        // Set in both cases, because after a refresh a row that was the player's may belong to
        // someone else.
        labels[i]->SetColor(rank.isMe ? kOwnRowColor : kRowColor);
    }
    if (rank.isMe) SetRankInTitle(rank.rank);
}

void UIStageController::SetRankInTitle(int rank) {
    if (rank < 1) return;
    // Built from the saved title, not from the label's present text, so a change from rank 5 to 3
    // replaces " #5" instead of adding " #3" after it.
    if (TextLabel* title = LabelOf(data.stageTitle)) title->SetText(stageName + " #" + std::to_string(rank));
}

}  // namespace rb

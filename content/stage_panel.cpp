/*
 * Builds one stage's panel for the menu: heading, level grid, hint, level start panel and
 * leaderboard. BuildStagePanel creates the panel with its animation states and its
 * UIStageController, then passes the controller's data through the builders, which store in it the
 * objects they make. Some buttons call the controller directly, while others are built without an
 * action and only stored. The sizes and places are shared constants, so the grid, the strip and
 * the leaderboard have to be changed together.
 */
#include "content/stage_panel.hpp"

#include <string>

#include "content/art/art.hpp"
#include "content/levels.hpp"
#include "content/menu_widgets.hpp"
#include "foundation/class_extensions.hpp"
#include "foundation/constants.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/animator.hpp"
#include "platform/ui/panel_slide.hpp"
#include "ui/menu/ui_stage_controller.hpp"

namespace rb {

using menu::Place;

namespace {

// The panel, canvas units; it slides this far to either side to leave the widest screen.
constexpr Vec2 kPanelSize{1760.0f, 960.0f};
// Half the panel is 880 wide, so at 3000 its near edge is 2120 from the middle: out of sight on a
// canvas up to 4240 units wide.
constexpr float kOffScreen = 3000.0f;
constexpr float kSlideSeconds = 0.4f;
// The level grid: 8 columns of 5 rows, from the panel's top-left corner.
constexpr int kColumns = 8;
// y is negative because it counts down from the panel's top. The grid is 5 * 88 + 4 * 12 = 488
// high and ends 718 below the top, 32 above the strip.
constexpr Vec2 kGridTopLeft{150.0f, -230.0f};
constexpr Vec2 kCell{104.0f, 88.0f};
constexpr Vec2 kGap{16.0f, 12.0f};
// 8 * 104 + 7 * 16 = 944, so the grid runs from 150 to 1094 and leaves 36 units before the
// leaderboard at 1130.
constexpr float kGridWidth = kColumns * kCell.x + (kColumns - 1) * kGap.x;
// The strip below the grid where the level start panel comes up, and its hidden place.
constexpr Vec2 kStripAt{150.0f, 30.0f};
constexpr float kStripHeight = 180.0f;
// Measured from the panel's bottom edge: with its height of 180 the start panel's top is then at
// -1220, far below the panel.
constexpr float kStartPanelHidden = -1400.0f;
// The leaderboard column.
constexpr float kBoardLeft = 1130.0f;
constexpr float kBoardWidth = 480.0f;
constexpr float kRowHeight = 52.0f;

// Moves each colour channel the share `k` of the way to white and keeps the alpha: 0.2 with k =
// 0.35 becomes 0.48.
Color Lighter(Color c, float k) { return {Lerp(c.r, 1.0f, k), Lerp(c.g, 1.0f, k), Lerp(c.b, 1.0f, k), c.a}; }

// The states of the panel's animation player: carousel and open/close on the first layer, the
// level start panel on the second.
std::vector<AnimationState> PanelStates() {
    // The hidden places here must match those the objects are built at, or the first slide would
    // begin with a jump. The panel is built at `left`, the start panel at `startHidden`.
    const Vec2 left{-kOffScreen, 0.0f};
    const Vec2 right{kOffScreen, 0.0f};
    const Vec2 shown{0.0f, 0.0f};
    const Vec2 startHidden{kStripAt.x, kStartPanelHidden};
    // "StartPanel" in the last two states is the name BuildStartPanel gives its object, so a
    // rename has to be made in both places.
    return {RestState("Hidden", left),
            SlideState("StageSlideLeftIn", left, shown, kSlideSeconds),
            SlideState("StageSlideLeftOut", shown, left, kSlideSeconds),
            SlideState("StageSlideRightIn", right, shown, kSlideSeconds),
            SlideState("StageSlideRightOut", shown, right, kSlideSeconds),
            SlideState("startPanelSlideIn", startHidden, kStripAt, 0.3f, "StartPanel"),
            SlideState("startPanelSlideOut", kStripAt, startHidden, 0.3f, "StartPanel")};
}

Place TopLeft(Vec2 at, Vec2 size) { return {{0.0f, 1.0f}, {0.0f, 1.0f}, at, size}; }

// The stage's name and points, the exit button and the arrows that turn the carousel.
void BuildHeading(GameObject& panel, UIStageController::Data& d, const std::string& name, Color stageColor) {
    // Places count from the panel's top-left corner, with y negative downwards.
    GameObject& title = menu::Box(panel, "Title", TopLeft({60.0f, -40.0f}, {900.0f, 100.0f}));
    AddTextLabel(title, name, 88.0f, TextAlignment::Left, true, Lighter(stageColor, 0.35f));
    d.stageTitle = &title;
    GameObject& points = menu::Box(panel, "Points", TopLeft({64.0f, -142.0f}, {900.0f, 56.0f}));
    AddTextLabel(points, "", 44.0f, TextAlignment::Left, false, menu::kSoftText);
    d.stagePoints = &points;

    // Exit and the arrows get no action here; their objects go into the controller's data.
    d.exitButton = &menu::IconButton(panel, "Exit", {{1.0f, 1.0f}, {1.0f, 1.0f}, {-32.0f, -32.0f}, {110.0f, 110.0f}},
                                     art::kIconClose, menu::kInset, nullptr)
                        .Object();
    d.exitButton->GetComponent<Button>()->control.readLast = true;
    // The arrow spans 24 to 124, just clear of the grid's left edge at 150. The right one begins
    // at 1760 - 124 = 1636, past the leaderboard's end at 1610.
    d.leftButton = &menu::IconButton(panel, "Left", {{0.0f, 0.5f}, {0.0f, 0.5f}, {24.0f, 0.0f}, {100.0f, 200.0f}},
                                     art::kIconLeft, stageColor, nullptr)
                        .Object();
    d.rightButton = &menu::IconButton(panel, "Right", {{1.0f, 0.5f}, {1.0f, 0.5f}, {-24.0f, 0.0f}, {100.0f, 200.0f}},
                                      art::kIconRight, stageColor, nullptr)
                         .Object();
}

// The level grid, levels counted from 1 on the buttons.
void BuildLevelGrid(GameObject& panel, UIStageController::Data& d, Color stageColor) {
    GameObject& grid = menu::Box(panel, "Levels", TopLeft(kGridTopLeft, {kGridWidth, 5 * kCell.y + 4 * kGap.y}));
    for (int j = 0; j < static_cast<int>(Constants::LevelsPerStage); ++j) {
        // The remainder is the column and the quotient the row: j = 10 gives column 2, row 1, so x
        // = 2 * 120 = 240 and y = -100. The grid's box has room for 5 rows, that is 40 levels.
        const Vec2 at{static_cast<float>(j % kColumns) * (kCell.x + kGap.x),
                      -static_cast<float>(j / kColumns) * (kCell.y + kGap.y)};
        Button& button = menu::TextButton(grid, "Level" + std::to_string(j + 1), TopLeft(at, kCell),
                                          std::to_string(j + 1), Lighter(stageColor, 0.1f), nullptr, 44.0f);
        button.control.mainControl = true;
        // The order is kept: index j in this list is the button that shows level j + 1.
        d.levelButtons.push_back(&button.Object());
    }
}

// What the strip under the grid says before a level is chosen.
void BuildHint(GameObject& panel, Stage stage) {
    // Has the same place and size as the start panel has once it is up, so both must keep using
    // the strip's constants.
    GameObject& hint = menu::Box(panel, "Hint", {{0.0f, 0.0f}, {0.0f, 0.0f}, kStripAt, {kGridWidth, kStripHeight}});
    menu::Label(hint,
                HasLevels(stage)
                    ? "Choose a level: each one you land opens the next."
                    : "The " + std::string(StageDisplayName(stage)) +
                          " stage is still to come: its levels are being built,\nso every level is locked for now.",
                40.0f, TextAlignment::Center, false, menu::kSoftText);
}

// The level start panel, in the strip under the grid.
void BuildStartPanel(GameObject& panel, UIStageController& controller) {
    auto& d = controller.data;
    // The close action runs long after this function, so it holds a Ref and tests it before use.
    Ref<UIStageController> self(&controller);
    GameObject& start = menu::Box(
        panel, "StartPanel", {{0.0f, 0.0f}, {0.0f, 0.0f}, {kStripAt.x, kStartPanelHidden}, {kGridWidth, kStripHeight}});
    menu::Fill(start, menu::kInset);
    GameObject& levelTitle = menu::Box(start, "Level", TopLeft({40.0f, -24.0f}, {300.0f, 72.0f}));
    d.levelTitle = &AddTextLabel(levelTitle, "", 60.0f, TextAlignment::Left, true);
    GameObject& levelPoints = menu::Box(start, "LevelPoints", TopLeft({40.0f, -100.0f}, {300.0f, 56.0f}));
    d.levelPoints = &AddTextLabel(levelPoints, "", 42.0f, TextAlignment::Left, false, menu::kSoftText);
    // Before Start in reading order; hidden while the chosen level has no best landing.
    d.watchBestButton =
        &menu::TextButton(start, "WatchBest", {{1.0f, 0.5f}, {1.0f, 0.5f}, {-470.0f, 0.0f}, {240.0f, 124.0f}},
                          "Watch best", menu::kCard, nullptr, 40.0f)
             .Object();
    d.watchBestButton->SetActive(false);
    // Stores the function and not a result, so a hash is worked out when the controller asks for
    // it.
    d.levelHashOf = CurrentLevelHash;
    // Counted from the right edge, Close takes 20 to 120, Start 150 to 470 and Watch best 470 to
    // 710. A wider Start needs Watch best moved too.
    d.startButton = &menu::TextButton(start, "Start", {{1.0f, 0.5f}, {1.0f, 0.5f}, {-150.0f, 0.0f}, {320.0f, 124.0f}},
                                      "Start", menu::kAccent, nullptr, 64.0f)
                         .Object();
    d.startButton->GetComponent<Button>()->control.mainControl = true;
    menu::IconButton(start, "Close", {{1.0f, 0.5f}, {1.0f, 0.5f}, {-20.0f, 0.0f}, {100.0f, 100.0f}}, art::kIconClose,
                     menu::kCard,
                     [self] {
                         if (self) self->BtnExit_Click();
                     })
        .control.readLast = true;
}

// The stage's leaderboard and the button that signs in to it.
void BuildLeaderboard(GameObject& panel, UIStageController& controller) {
    auto& d = controller.data;
    Ref<UIStageController> self(&controller);
    // Leaves 60 for the header and room for 10 rows of 52, 580 in all.
    GameObject& board =
        menu::Box(panel, "Leaderboard", TopLeft({kBoardLeft, -230.0f}, {kBoardWidth, 60.0f + 10 * kRowHeight}));
    GameObject& header = menu::Box(board, "Header", TopLeft({0.0f, 0.0f}, {kBoardWidth, 60.0f}));
    menu::Label(header, "Leaderboard", 48.0f, TextAlignment::Left, true);
    // The pivot is in the middle, so a turning spinner stays in place. Its centre is 30 below the
    // top, halfway down the header, and its right edge is 8 units short of the refresh button.
    GameObject& spinner = menu::Box(board, "Spinner", {{1.0f, 1.0f}, {0.5f, 0.5f}, {-100.0f, -30.0f}, {56.0f, 56.0f}});
    menu::PictureFill(spinner, art::kIconSpinner, menu::kSoftText).data.raycastTarget = false;
    spinner.SetActive(false);
    d.loadingIndicator = &spinner;
    d.updateLeaderboardButton =
        &menu::IconButton(board, "Update", {{1.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {64.0f, 64.0f}},
                          art::kIconRefresh, menu::kInset,
                          [self] {
                              if (self) self->FetchLeaderboardData();
                          })
             .Object();
    // The number of rows comes from numberOfRanks, but the board's height is worked out for 10; a
    // larger number would run on towards the sign-in button.
    for (int n = 0; n < Constants::numberOfRanks; ++n) {
        GameObject& row = menu::Box(board, "Row" + std::to_string(n + 1),
                                    TopLeft({0.0f, -64.0f - n * kRowHeight}, {kBoardWidth, kRowHeight}));
        // The widths 100 + 250 + 130 fill the board's 480 exactly, so widening one cell means
        // narrowing another.
        const std::pair<const char*, Place> cells[] = {
            {"Rank", TopLeft({0.0f, 0.0f}, {100.0f, kRowHeight})},
            {"Name", TopLeft({100.0f, 0.0f}, {250.0f, kRowHeight})},
            {"Points", TopLeft({350.0f, 0.0f}, {130.0f, kRowHeight})},
        };
        for (const auto& [cell, place] : cells) {
            // Compared as a std::string, since == on two char pointers would compare addresses and
            // not the text.
            const TextAlignment alignment = std::string(cell) == "Points" ? TextAlignment::Right : TextAlignment::Left;
            AddTextLabel(menu::Box(row, cell, place), "", 36.0f, alignment).data.shrinkToFit = true;
        }
        // Rows are stored from the top down, each with its Rank, Name and Points children, whose
        // texts are still empty.
        d.ranks.push_back(&row);
    }
    // Ends 950 below the panel's top, 10 units inside its height of 960.
    d.logInButton = &menu::TextButton(
                         panel, "SignIn", TopLeft({kBoardLeft, -880.0f}, {kBoardWidth, 70.0f}),
                         "Sign in to the leaderboard", menu::kInset,
                         [self] {
                             if (self) self->LogIn();
                         },
                         36.0f)
                         .Object();
}

}  // namespace

// The stage's number is used as an index into StageColor, so that table needs an entry for each
// stage passed in.
GameObject& BuildStagePanel(GameObject& canvas, Stage stage) {
    const Color stageColor = Constants::StageColor[static_cast<std::size_t>(stage)];
    const std::string name = ClassExtensions::GetStageName(stage);

    GameObject& panel =
        menu::Box(canvas, "Stage" + name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {-kOffScreen, 0.0f}, kPanelSize});
    menu::Fill(panel, WithAlpha(menu::kCard, 1.0f), 40.0f);
    Animator& animator = panel.AddComponent<Animator>();
    animator.data.states = PanelStates();
    animator.data.defaultState = "Hidden";
    // Added before the parts are built, because the builders write into its data and the buttons'
    // actions refer to it.
    UIStageController& controller = panel.AddComponent<UIStageController>();
    controller.data.myStage = stage;

    BuildHeading(panel, controller.data, name, stageColor);
    BuildLevelGrid(panel, controller.data, stageColor);
    BuildHint(panel, stage);
    BuildStartPanel(panel, controller);
    BuildLeaderboard(panel, controller);
    return panel;
}

}  // namespace rb

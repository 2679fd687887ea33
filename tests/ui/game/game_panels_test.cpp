/*
 * Builds a small game scene and checks what the info panel, the win panel and the help arrow show
 * as fuel, time, points and positions change. Load stores the stage, level and tutorial
 * preferences, builds the scene and runs its first frame; a test then changes the rocket or the
 * progress store, calls a panel or runs frames, and reads the labels back by path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "flight/rocket.hpp"
#include "foundation/constants.hpp"
#include "platform/render/animator.hpp"
#include "platform/storage/preferences.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text_label.hpp"
#include "progress/file_manager.hpp"
#include "tests/support/test_engine.hpp"
#include "ui/game/ui_info_panel.hpp"
#include "ui/game/ui_win_panel_controller.hpp"
#include "ui/game/userhelp_arrow.hpp"

namespace rb {
namespace {

// A state with a name and a length but no animation content: enough for the tests to see which one
// is playing.
AnimationState Still(const char* name) {
    AnimationState state;
    state.name = name;
    state.length = 0.25f;
    return state;
}

TextLabel& Label(GameObject& parent, const char* name, const char* text = "") {
    TextLabel& label = parent.CreateChild(name).AddComponent<TextLabel>();
    label.data.text = text;
    return label;
}

// A game scene with just what the panels read: the progress store, a bare rocket with `fuel`
// units, the info panel, the win panel and, where asked, a platform, a rock and the help arrow.
class GamePanelsTest : public ::testing::Test {
protected:
    // The preferences are set before the scene is loaded so that the panels find them when they
    // start. Stage and level count from zero, while the title counts levels from one: (1, 0) gives
    // "mars 1".
    void Load(int stage, int level, int tutorial = 0) {
        PlayerPrefs::SetInt(Constants::PlayerPref_stage, stage);
        PlayerPrefs::SetInt(Constants::PlayerPref_level, level);
        PlayerPrefs::SetInt(Constants::PlayerPref_tutorial, tutorial);
        engine->RegisterScene("Game", [this](Scene& scene) {
            scene.CreateObject("Progress").AddComponent<FileManager>();
            GameObject& rocket = scene.CreateObject("Rocket");
            rocket.tag = "Rocket";
            rocket.SetPosition(Vec3{3.0f, 4.0f, 0.0f});
            rocket.AddComponent<Rocket>();

            GameObject& info = scene.CreateObject("InfoPanel");
            info.AddComponent<RectTransform>();
            Animator& infoSlide = info.AddComponent<Animator>();
            infoSlide.data.states = {Still(UIInfoPanel::kSlideIn)};
            UIInfoPanel& panel = info.AddComponent<UIInfoPanel>();
            panel.data.refTime = &Label(info, "Time");
            panel.data.refFuel = &Label(info, "Fuel");
            // Starts with a text of its own, so a test can tell an untouched rank line from an
            // updated one.
            panel.data.refRank = &Label(info, "Rank", "My Rank: -");
            panel.data.textTime = "Time: ";
            panel.data.textFuel = "Fuel: ";

            GameObject& win = scene.CreateObject("WinPanel");
            Animator& winSlide = win.AddComponent<Animator>();
            winSlide.data.states = {Still(UIWinPanelController::kSlideIn),
                                    Still(UIWinPanelController::kHighscoreSlideIn)};
            // Shorter than the half second before the highscore slide, so the first slide is over
            // by then.
            winSlide.data.states[0].length = 0.1f;
            UIWinPanelController& controller = win.AddComponent<UIWinPanelController>();
            controller.data.winPanelText = &Label(win, "Title");
            Label(win, UIWinPanelController::kTxtPoints);
            Label(win, UIWinPanelController::kTxtStagePoints);
            Label(win, UIWinPanelController::kTxtRank, "Rank: ...");

            // Read while the scene is being built, so a test has to set it before it calls Load.
            // The platform gets no position and stays at the origin, from which the arrow's
            // distances are worked out.
            if (withTargets) {
                GameObject& platform = scene.CreateObject("Platform");
                platform.tag = "Platform";
                GameObject& rock = scene.CreateObject("Rock");
                rock.tag = "Rock";
                rock.SetPosition(Vec3{-10.0f, 4.0f, 0.0f});
                GameObject& arrow = scene.CreateObject("Arrow");
                Label(arrow, "Distance");
                arrow.AddComponent<UserhelpArrow>();
            }
        });
        engine->LoadScene("Game");
        // The components start in this frame, and it counts towards the level time.
        engine.Frames(1);
    }
    // The object at `path`, "Top/Child", below the scene's top-level object "Top".
    GameObject& At(const std::string& path) {
        // Splits at the first slash: "InfoPanel/Fuel" looks for "InfoPanel" among the top-level
        // objects and for "Fuel" below it.
        const std::size_t slash = path.find('/');
        for (const auto& top : engine->ActiveScene().Objects()) {
            if (top->name == path.substr(0, slash)) return *top->Find(path.substr(slash + 1));
        }
        throw std::runtime_error("no object " + path);
    }
    std::string Text(const char* object) { return At(object).GetComponent<TextLabel>()->Text(); }
    std::string WinText(const char* label) { return Text((std::string("WinPanel/") + label).c_str()); }
    const Animator& WinAnimator() { return *UIWinPanelController::Instance->Object().GetComponent<Animator>(); }

    bool withTargets = false;
    test::TempDir dir;
    test::TestEngine engine{dir.Path()};
};

TEST_F(GamePanelsTest, FuelTurnsRedBelowTenPercentAndRoundsHalvesToEven) {
    Load(0, 0);
    Rocket& rocket = *Rocket::Instance;
    // 1000 units are a full tank. 125 is 12.5 %, shown as 12, and 135 is 13.5 %, shown as 14. At
    // 99 the text rounds 9.9 up to 10 but the label is already red, so the colour goes by the
    // unrounded value. The red cases come last because the label does not turn back.
    const struct {
        int fuel;
        const char* shown;
        bool red;
    } cases[] = {{1000, "Fuel: 100 %", false}, {125, "Fuel: 12 %", false}, {135, "Fuel: 14 %", false},
                 {100, "Fuel: 10 %", false},   {99, "Fuel: 10 %", true},   {0, "Fuel: 0 %", true}};
    for (const auto& c : cases) {
        rocket.data.fuel = c.fuel;
        engine.Frames(1);
        EXPECT_EQ(Text("InfoPanel/Fuel"), c.shown) << c.fuel;
        EXPECT_EQ(At("InfoPanel/Fuel").GetComponent<TextLabel>()->GetColor() == UIInfoPanel::kLowFuel, c.red)
            << c.fuel << ": red once below 10 %, and it stays red";
    }
}

TEST_F(GamePanelsTest, TimeStopsWhenTheLevelIsWonWhileFuelGoesOn) {
    Load(0, 0);
    // With the frame that Load ran this makes 150 frames, 2.5 s at 60 a second.
    engine.Frames(149);
    EXPECT_EQ(Text("InfoPanel/Time"), "Time: 2.5 s");
    engine.Frames(1);
    EXPECT_EQ(Text("InfoPanel/Time"), "Time: 2.52 s") << "2.5167 s shown at two decimals";
    // Enabling the win panel is also what marks the level as won on the info panel, which stops
    // the time.
    UIWinPanelController::Instance->EnableWinpanel(0.0f, false);
    EXPECT_TRUE(UIInfoPanel::Instance->IsWon);
    Rocket::Instance->data.fuel = 500;
    engine.Frames(30);
    EXPECT_EQ(Text("InfoPanel/Time"), "Time: 2.52 s");
    EXPECT_EQ(Text("InfoPanel/Fuel"), "Fuel: 50 %");
}

TEST_F(GamePanelsTest, TheRankLineShowsTheCachedRowOrKeepsItsText) {
    Load(1, 0);
    EXPECT_EQ(Text("InfoPanel/Rank"), "My Rank: -");
    Rank mine;
    mine.rank = 7;
    mine.isMe = true;
    // Stored under 2 while level 0 is loaded, and the rank line still finds it.
    FileManager::Inst->SetRank(Stage::mars, 2, mine);
    UIInfoPanel::Instance->UpdateRank();
    EXPECT_EQ(Text("InfoPanel/Rank"), "My Rank: 7");
}

TEST_F(GamePanelsTest, TheTutorialRemovesTheInfoPanel) {
    Load(0, 0, 1);
    engine.Frames(10);
    // The panel component is gone, but its object and labels are still there to be read; the time
    // label keeps the empty text it was made with.
    EXPECT_FALSE(UIInfoPanel::Instance);
    EXPECT_EQ(Text("InfoPanel/Time"), "");
}

TEST_F(GamePanelsTest, WinPanelTextsAndTheHighscoreHalfASecondLater) {
    Load(1, 0);
    EXPECT_EQ(Text("WinPanel/Title"), "mars 1");
    // Nothing is stored yet, so the planet's sum is 0 as well.
    UIWinPanelController::Instance->EnableWinpanel(0.0f, false);
    EXPECT_EQ(WinText("TxtPoints"), "Level Points: 0");
    EXPECT_EQ(WinText("TxtStagePoints"), "Planet Points: 0");
    EXPECT_EQ(WinAnimator().CurrentStateName(), UIWinPanelController::kSlideIn);
    engine.Seconds(2.0);
    EXPECT_EQ(WinAnimator().CurrentStateName(), UIWinPanelController::kSlideIn) << "no highscore, no second slide";

    // The level line shows the points passed to EnableWinpanel, while the planet line adds up the
    // stored ones: 538.5 + 405.25 = 943.75.
    FileManager::Inst->SetPoints(Stage::mars, 0, 538.5f);
    FileManager::Inst->SetPoints(Stage::mars, 1, 405.25f);
    UIWinPanelController::Instance->EnableWinpanel(538.5f, true);
    EXPECT_EQ(WinText("TxtPoints"), "Level Points: 538.5");
    EXPECT_EQ(WinText("TxtStagePoints"), "Planet Points: 943.75");
    // The wait is 30 frames, so after 29 the first slide must still be the current one.
    engine.Frames(29);
    EXPECT_EQ(WinAnimator().CurrentStateName(), UIWinPanelController::kSlideIn);
    engine.Frames(1);
    EXPECT_EQ(WinAnimator().CurrentStateName(), UIWinPanelController::kHighscoreSlideIn) << "after 0.5 s of game time";
}

TEST_F(GamePanelsTest, TheHighscoreWaitsWhileTheGameIsPaused) {
    Load(0, 3);
    EXPECT_EQ(Text("WinPanel/Title"), "moon 4");
    UIWinPanelController::Instance->EnableWinpanel(12345.678f, true);
    EXPECT_EQ(WinText("TxtPoints"), "Level Points: 12345.68");
    Time::SetTimeScale(0.0f);
    // These 2 s of frames pass at time scale 0 and add nothing to the wait; the full half second
    // is still needed afterwards.
    engine.Seconds(2.0);
    EXPECT_EQ(WinAnimator().CurrentStateName(), UIWinPanelController::kSlideIn);
    Time::SetTimeScale(1.0f);
    engine.Seconds(0.5);
    EXPECT_EQ(WinAnimator().CurrentStateName(), UIWinPanelController::kHighscoreSlideIn);
}

TEST_F(GamePanelsTest, TheRankTextNeedsASuccessfulFetchAndTheCachedRow) {
    Load(0, 0);
    Rank mine;
    mine.rank = 3;
    mine.isMe = true;
    FileManager::Inst->SetRank(Stage::moon, 0, mine);
    UIWinPanelController::Instance->UpdateRankText(true);
    EXPECT_EQ(WinText("TxtRank"), "Rank: 3");
    // The cached row is still there, but a failed fetch takes precedence over it.
    UIWinPanelController::Instance->UpdateRankText(false);
    EXPECT_EQ(WinText("TxtRank"), "Rank: not logged in!");
}

TEST_F(GamePanelsTest, TheArrowPointsAtTheRockThenAtThePlatform) {
    withTargets = true;
    Load(0, 0);
    const UserhelpArrow& arrow = *UserhelpArrow::Instance;
    GameObject& object = arrow.Object();
    // The arrow sits 3.5 above the rocket at (3, 4).
    EXPECT_EQ(object.Position(), (Vec3{3.0f, 7.5f, 1.0f}));
    EXPECT_EQ(arrow.Target()->name, "Rock");
    // From the rock at (-10, 4) to the arrow at (3, 7.5): its -x axis points at the rock.
    EXPECT_NEAR(object.Rotation(), std::atan2(3.5f, 13.0f) * kRadToDeg, 1e-3);
    // Measured from the rocket and not from the arrow, whose extra 3.5 of height would give about
    // 181.
    EXPECT_EQ(Text("Arrow/Distance"), "169m") << "13 squared, the rock at the rocket's height";
    // The arrow is turned by about 15 degrees, but its text stays level.
    EXPECT_FLOAT_EQ(At("Arrow/Distance").Rotation(), 0.0f);

    UserhelpArrow::Instance->CollectedRock();
    // The new target and its distance show after the next frame.
    engine.Frames(1);
    EXPECT_EQ(arrow.Target()->name, "Platform");
    EXPECT_EQ(Text("Arrow/Distance"), "25m") << "3 to the right of and 4 above the platform: the squared distance";
    // The squared distances are 12.5, 12.5, 14.5, about 13.5 and 0.41. Halves go to the even
    // neighbour, so 12.5 becomes 12 and 14.5 becomes 14, while 13.5 goes up to 14.
    const struct {
        Vec2 rocket;
        const char* shown;
    } cases[] = {{{2.5f, 2.5f}, "12m"},
                 {{3.5f, 0.5f}, "12m"},
                 {{1.5f, 3.5f}, "14m"},
                 {{0.0f, std::sqrt(13.5f)}, "14m"},
                 {{0.5f, 0.4f}, "0m"}};
    for (const auto& c : cases) {
        Rocket::Instance->Object().SetPosition(c.rocket);
        engine.Frames(1);
        EXPECT_EQ(Text("Arrow/Distance"), c.shown) << c.rocket.x << ", " << c.rocket.y;
    }
    // Without a rocket to follow the arrow stays where it was.
    const Vec3 at = object.Position();
    Destroy(Rocket::Instance->Object());
    engine.Frames(2);
    EXPECT_EQ(object.Position(), at);
}

}  // namespace
}  // namespace rb

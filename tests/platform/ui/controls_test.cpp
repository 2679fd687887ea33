#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/animator.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/hold_button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/interface_events.hpp"
#include "platform/ui/panel_slide.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/switch.hpp"
#include "tests/support/ui_driver.hpp"

namespace rb {
namespace {

// A canvas of the reference size (a run without a window is 1920 x 1080) with controls placed by
// their centres.
class ControlsTest : public ::testing::Test {
protected:
    GameObject& Box(const std::string& name, Vec2 centre, Vec2 size, GameObject* parent = nullptr) {
        GameObject& object = (parent != nullptr ? *parent : canvas).CreateChild(name);
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.data.anchorMin = rect.data.anchorMax = {0.0f, 0.0f};
        rect.data.anchoredPosition = centre;
        rect.data.sizeDelta = size;
        object.AddComponent<Image>();
        return object;
    }
    Button& MakeButton(const std::string& name, Vec2 centre, std::vector<std::string>* clicks) {
        Button& button = Box(name, centre, {200.0f, 100.0f}).AddComponent<Button>();
        button.AddListener([clicks, name] { clicks->push_back(name); });
        return button;
    }
    InterfaceEvents& Events() { return engine->System<InterfaceEvents>(); }

    test::TempDir dir;
    test::TestEngine engine{dir.Path()};
    GameObject& canvas = [this]() -> GameObject& {
        GameObject& c = engine->ActiveScene().CreateObject("Canvas");
        c.AddComponent<Canvas>();
        return c;
    }();
    test::UiDriver player{engine};
};

TEST_F(ControlsTest, AClickIsAPressLetGoOverTheSameButton) {
    std::vector<std::string> clicks;
    MakeButton("A", {300, 300}, &clicks);
    MakeButton("B", {700, 300}, &clicks);

    player.Click({300, 300});
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));

    // Pressed on A, let go on B: neither is clicked.
    player.PointerDown(InputState::kMouse, {300, 300});
    player.PointerMove(InputState::kMouse, {700, 300});
    player.PointerUp(InputState::kMouse);
    // A touch that goes down and up within one frame still clicks.
    player.PointerDown(1, {700, 320});
    EXPECT_EQ(clicks.size(), 1u);
    player.PointerUp(1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B"}));
    player.Click({500, 300});  // between them
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(ControlsTest, LooksFollowHoverPressAndThePressableFlag) {
    std::vector<std::string> clicks;
    Button& button = MakeButton("A", {300, 300}, &clicks);
    EXPECT_EQ(button.CurrentState(), Selectable::State::Normal);
    player.PointerMove(InputState::kMouse, {300, 300});
    EXPECT_EQ(button.CurrentState(), Selectable::State::Hover);
    player.PointerDown(InputState::kMouse, {300, 300});
    EXPECT_EQ(button.CurrentState(), Selectable::State::Pressed);
    EXPECT_EQ(button.Tint(), button.control.looks.pressed);
    // Dragged off it shows unpressed; a finger never hovers.
    player.PointerMove(InputState::kMouse, {900, 900});
    EXPECT_EQ(button.CurrentState(), Selectable::State::Normal);
    player.PointerUp(InputState::kMouse);
    player.PointerDown(2, {300, 300});
    player.PointerUp(2);
    EXPECT_EQ(button.CurrentState(), Selectable::State::Normal);
    EXPECT_EQ(clicks.size(), 1u);

    button.SetInteractable(false);
    EXPECT_EQ(button.CurrentState(), Selectable::State::Disabled);
    player.Click({300, 300});
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ControlsTest, WhatIsDrawnOnTopTakesThePress) {
    std::vector<std::string> clicks;
    MakeButton("Under", {300, 300}, &clicks);
    GameObject& cover = Box("Cover", {300, 300}, {100, 100});  // drawn after the button
    player.Click({300, 300});
    EXPECT_TRUE(clicks.empty());
    player.Click({380, 300});  // the part of the button the cover leaves free
    EXPECT_EQ(clicks.size(), 1u);
    cover.GetComponent<Image>()->data.raycastTarget = false;
    player.Click({300, 300});
    EXPECT_EQ(clicks.size(), 2u);

    // An icon on the button belongs to the button.
    Button& withIcon = MakeButton("Icon", {700, 300}, &clicks);
    Box("Glyph", {0, 0}, {40, 40}, &withIcon.Object());
    withIcon.Object().Find("Glyph")->GetComponent<RectTransform>()->data.anchorMin = {0.5f, 0.5f};
    withIcon.Object().Find("Glyph")->GetComponent<RectTransform>()->data.anchorMax = {0.5f, 0.5f};
    player.Click({700, 300});
    EXPECT_EQ(clicks.back(), "Icon");
}

TEST_F(ControlsTest, APressFindsEachButtonWhereItsRectanglesLayItOut) {
    // A panel stretched over the upper middle of the screen and moved off its anchors; in it a
    // button below an object with no rectangle of its own, and two canvases, one with a rectangle
    // and one without, whose buttons are laid out on the whole screen again.
    GameObject& panel = Box("Panel", {40, -100}, {-80, 0});
    RectTransform& frame = *panel.GetComponent<RectTransform>();
    frame.data.anchorMin = {0.25f, 0.5f};
    frame.data.anchorMax = {0.75f, 1.0f};
    frame.data.pivot = {0.0f, 0.0f};
    GameObject& group = panel.CreateChild("Group");
    GameObject& inner = Box("Inner", {10, 10}, {0, 0}, &panel);
    inner.AddComponent<Canvas>();
    inner.GetComponent<Image>()->data.raycastTarget = false;  // a canvas's backing covers the screen
    GameObject& bare = panel.CreateChild("Bare");
    bare.AddComponent<Canvas>();
    std::vector<std::string> clicks;
    auto button = [&](const std::string& name, Vec2 centre, GameObject& parent) {
        Box(name, centre, {200, 100}, &parent).AddComponent<Button>().AddListener([&clicks, name] {
            clicks.push_back(name);
        });
    };
    button("InGroup", {100, 50}, group);
    button("InInnerCanvas", {300, 900}, inner);
    button("InBareCanvas", {1500, 200}, bare);
    // The panel's lower left corner is at (480 + 40, 540 - 100).
    const struct {
        const char* path;
        std::string name;
        Vec2 centre;
    } cases[] = {{"Panel/Group/InGroup", "InGroup", {620, 490}},
                 {"Panel/Inner/InInnerCanvas", "InInnerCanvas", {300, 900}},
                 {"Panel/Bare/InBareCanvas", "InBareCanvas", {1500, 200}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(canvas.Find(c.path)->GetComponent<RectTransform>()->CanvasRect().Center(), c.centre);
        clicks.clear();
        player.Click(c.centre);
        player.Click(c.centre + Vec2{120.0f, 0.0f});  // just right of it
        EXPECT_EQ(clicks, (std::vector<std::string>{c.name}));
    }
}

// A rectangle destroyed in this frame is still among its object's components until the frame
// ends: what lies in it is laid out in the rectangle above it at once, as after the frame.
TEST_F(ControlsTest, ARectangleDestroyedThisFrameLaysOutNothingBelowIt) {
    GameObject& outer = Box("Outer", {600, 400}, {800, 600});
    GameObject& panel = Box("Panel", {100, 100}, {400, 300}, &outer);
    GameObject& inner = Box("Inner", {50, 50}, {100, 100}, &panel);
    const RectTransform& rect = *inner.GetComponent<RectTransform>();
    // The outer box's lower left corner is at (200, 100), the panel's at (100, 50).
    EXPECT_EQ(rect.CanvasRect().Center(), (Vec2{150, 100}));
    Destroy(*panel.GetComponent<RectTransform>());
    EXPECT_EQ(rect.CanvasRect().Center(), (Vec2{250, 150})) << "laid out in the outer box at once";
    engine.Frames(1);
    EXPECT_EQ(rect.CanvasRect().Center(), (Vec2{250, 150}));
}

TEST_F(ControlsTest, HoldButtonsReportDownAndUpForEachFinger) {
    std::vector<std::string> heard;
    auto hold = [&](const std::string& name, Vec2 centre) -> HoldButton& {
        HoldButton& button = Box(name, centre, {200, 200}).AddComponent<HoldButton>();
        button.AddListener([&heard, name](bool down) { heard.push_back(name + (down ? " down" : " up")); });
        return button;
    };
    hold("Left", {300, 300});
    HoldButton& up = hold("Up", {1600, 300});

    player.PointerDown(1, {300, 300});
    player.PointerDown(2, {1600, 300});
    EXPECT_TRUE(up.IsHeld());
    // Sliding off does not let go; lifting anywhere does.
    player.PointerMove(1, {900, 600});
    player.PointerUp(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"Left down", "Up down", "Left up"}));
    // Hidden while held: the hold ends, so nothing stays pressed.
    up.Object().SetActive(false);
    EXPECT_EQ(heard.back(), "Up up");
    player.PointerUp(2);
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(ControlsTest, SwitchesShowOneOfTwoPicturesAndReportClicks) {
    Picture off;
    Picture on;
    Switch& sw = Box("Sound", {300, 300}, {100, 100}).AddComponent<Switch>();
    sw.data.pictures = {&off, &on};
    std::vector<bool> heard;
    sw.AddListener([&](bool isOn) { heard.push_back(isOn); });
    sw.SetOn(true);
    EXPECT_EQ(sw.Object().GetComponent<Image>()->GetPicture(), &on);
    player.Click({300, 300});
    EXPECT_FALSE(sw.IsOn());
    EXPECT_EQ(sw.Object().GetComponent<Image>()->GetPicture(), &off);
    EXPECT_EQ(heard, std::vector<bool>{false});
}

TEST_F(ControlsTest, TabArrowsAndEnterDriveTheFocus) {
    std::vector<std::string> clicks;
    // Two rows: A B on top, C below; D is covered by a panel and E lies off the screen.
    Button& a = MakeButton("A", {300, 700}, &clicks);
    Button& b = MakeButton("B", {700, 690}, &clicks);
    Button& c = MakeButton("C", {300, 300}, &clicks);
    MakeButton("D", {1500, 300}, &clicks);
    Box("Panel", {1500, 300}, {400, 400});
    MakeButton("E", {2500, 300}, &clicks);

    // Arrows do nothing before the focus is shown on a canvas that does not ask for it.
    player.Tap(Key::Right);
    EXPECT_FALSE(Events().FocusVisible());
    player.Tap(Key::Tab);
    EXPECT_EQ(Events().Focused(), &a);
    EXPECT_TRUE(Events().FocusVisible());
    EXPECT_EQ(a.CurrentState(), Selectable::State::Hover);
    player.Tap(Key::Tab);
    EXPECT_EQ(Events().Focused(), &b);
    player.Tap(Key::Tab);
    EXPECT_EQ(Events().Focused(), &c);
    player.Tap(Key::Tab);  // D and E cannot take it: back to A
    EXPECT_EQ(Events().Focused(), &a);
    player.KeyDown(Key::Shift);
    player.Tap(Key::Tab);
    player.KeyUp(Key::Shift);
    EXPECT_EQ(Events().Focused(), &c);
    player.Tap(Key::Up);
    EXPECT_EQ(Events().Focused(), &a);
    player.Tap(Key::Right);
    EXPECT_EQ(Events().Focused(), &b);

    player.KeyDown(Key::Submit);
    EXPECT_EQ(b.CurrentState(), Selectable::State::Pressed);
    EXPECT_TRUE(clicks.empty());
    player.KeyUp(Key::Submit);
    EXPECT_EQ(clicks, (std::vector<std::string>{"B"}));

    // A pointer press hides the ring; Enter then presses nothing.
    player.Click({1000, 1000});
    EXPECT_FALSE(Events().FocusVisible());
    player.Tap(Key::Submit);
    EXPECT_EQ(clicks.size(), 1u);

    // A menu's canvas lets the first arrow show the focus.
    canvas.GetComponent<Canvas>()->data.arrowKeysStartFocus = true;
    b.SetInteractable(false);
    player.Tap(Key::Down);
    EXPECT_TRUE(Events().FocusVisible());
    EXPECT_EQ(Events().Focused(), &a);
}

TEST_F(ControlsTest, TheFirstEventAfterQuietFramesSeesTheLayoutOfItsOwnFrame) {
    std::vector<std::string> clicks;
    Button& a = MakeButton("A", {300, 300}, &clicks);
    // Frames without a pointer, a focus or a key; meanwhile A moves and B appears where A was.
    player.Frames(3);
    a.Object().GetComponent<RectTransform>()->data.anchoredPosition = {700, 300};
    Button& b = MakeButton("B", {300, 300}, &clicks);
    player.Frames(2);

    player.Tap(Key::Tab);
    EXPECT_EQ(Events().Focused(), &b);
    // Covered while nothing happens, B loses the focus at once.
    Box("Cover", {300, 300}, {400, 400});
    player.Frames(1);
    EXPECT_EQ(Events().Focused(), nullptr);

    player.Click({700, 300});
    player.Click({300, 300});  // on the cover
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
    player.PointerMove(InputState::kMouse, {700, 300});
    EXPECT_EQ(a.CurrentState(), Selectable::State::Hover);
    // The mouse stays still while the layout moves under it: the hover follows the layout.
    a.Object().GetComponent<RectTransform>()->data.anchoredPosition = {1100, 300};
    player.Frames(1);
    EXPECT_EQ(a.CurrentState(), Selectable::State::Normal);
}

TEST_F(ControlsTest, PanelsReportTheirSlideThroughTheNormalizedTime) {
    GameObject& panel = Box("Panel", {0, 0}, {400, 400});
    Animator& animator = panel.AddComponent<Animator>();
    animator.data.states = {RestState("Hidden", {-500, 0}), SlideState("SlideIn", {-500, 0}, {500, 0}, 0.5f)};
    animator.data.defaultState = "Hidden";
    animator.Play("Hidden");
    EXPECT_EQ(animator.NormalizedTime(), 1.0f);
    animator.Play("SlideIn");
    engine.Seconds(0.25);
    const float t = animator.NormalizedTime();
    EXPECT_GT(t, 0.0f);
    EXPECT_LT(t, 1.0f);
    // Eased: past the middle at half the time.
    EXPECT_GT(panel.GetComponent<RectTransform>()->AnchoredPosition().x, 0.0f);
    engine.Seconds(0.3);
    EXPECT_EQ(animator.NormalizedTime(), 1.0f);
    EXPECT_EQ(panel.GetComponent<RectTransform>()->AnchoredPosition(), (Vec2{500, 0}));
}

// Canvases are stacked by their sorting order, then as a walk from the top of the active scene and
// then the surviving one finds them; a canvas inside another belongs to the outer one, and objects
// without a canvas (many, in a meteorite shower) are nobody's. Each case stacks canvases that
// each hold a button over the same point: the click goes to the top one.
TEST(CanvasStacking, TheClickGoesToTheButtonOfTheCanvasOnTop) {
    struct Stack {
        test::TestEngine& engine;
        std::vector<std::string>* clicks;
        GameObject& Add(const std::string& name, int order, GameObject* parent = nullptr, bool survives = false) {
            Scene& scene = survives ? engine->PersistentScene() : engine->ActiveScene();
            GameObject& object = parent != nullptr ? parent->CreateChild(name) : scene.CreateObject(name);
            object.AddComponent<Canvas>().data.sortingOrder = order;
            GameObject& button = object.CreateChild(name + " button");
            RectTransform& rect = button.AddComponent<RectTransform>();
            rect.data.anchorMin = rect.data.anchorMax = {0.0f, 0.0f};
            rect.data.anchoredPosition = {300, 300};
            rect.data.sizeDelta = {200, 100};
            button.AddComponent<Image>();
            button.AddComponent<Button>().AddListener([this, name] { clicks->push_back(name); });
            return object;
        }
    };
    struct Case {
        const char* what;
        void (*build)(Stack&);
        const char* top;
    };
    const Case cases[] = {
        {"the later of equal order",
         [](Stack& s) {
             s.Add("A", 0);
             s.Add("B", 0);
         },
         "B"},
        {"the walk's order, not the order they were made in",
         [](Stack& s) {
             s.Add("A", 0);
             s.Add("B", 0).SetAsFirstSibling();
         },
         "A"},
        {"the higher order first in the walk",
         [](Stack& s) {
             s.Add("A", 1);
             s.Add("B", 0);
         },
         "A"},
        {"the surviving scene after the active one",
         [](Stack& s) {
             s.Add("A", 0, nullptr, true);
             s.Add("B", 0);
         },
         "A"},
        {"deeper in the walk",
         [](Stack& s) {
             GameObject& holder = s.engine->ActiveScene().CreateObject("Holder");
             s.Add("B", 0);
             s.Add("A", 0, &holder.CreateChild("Inner"));
         },
         "B"},
        {"a canvas inside another counts as the outer one's",
         [](Stack& s) {
             GameObject& outer = s.Add("A", 0);
             s.Add("B", 1);
             s.Add("Nested", 5, &outer);
         },
         "B"},
        {"an inactive canvas is not there",
         [](Stack& s) {
             s.Add("A", 0);
             s.Add("B", 1).SetActive(false);
         },
         "A"},
        {"a destroyed canvas is not there",
         [](Stack& s) {
             s.Add("A", 0);
             Destroy(s.Add("B", 1));
         },
         "A"},
        {"among objects that hold no canvas",
         [](Stack& s) {
             for (int i = 0; i < 50; ++i) s.engine->ActiveScene().CreateObject("Rock").CreateChild("Trail");
             s.Add("A", 0);
             for (int i = 0; i < 50; ++i) s.engine->ActiveScene().CreateObject("Rock");
             s.Add("B", 0).SetSiblingIndex(10);
         },
         "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        test::TestEngine engine{dir.Path()};
        test::UiDriver player{engine};
        std::vector<std::string> clicks;
        Stack stack{engine, &clicks};
        c.build(stack);
        player.Click({300, 300});
        EXPECT_EQ(clicks, (std::vector<std::string>{c.top}));
    }
}

}  // namespace
}  // namespace rb

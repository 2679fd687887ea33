/*
 * Builds the game screen's interface in code, object by object, on one canvas. AddGameInterface
 * creates the canvas and its UIGameController, then calls one helper per part. Helpers that take
 * the controller leave pointers in its data, through which it can reach what was built; the info
 * panel, win panel, stuck prompt and tutorial carry components of their own. The code here sets
 * start positions and named slide states, and the buttons pass control on through OnInstance or a
 * checked reference. State names and child names therefore have to agree between the objects built
 * here and the components that use them.
 */
#include "content/game_interface.hpp"

#include <string>
#include <utility>
#include <vector>

#include "content/art/art.hpp"
#include "content/menu_widgets.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/instance_call.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/animation_tracks.hpp"
#include "platform/render/animator.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/hold_button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/panel_slide.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text_label.hpp"
#include "ui/game/ui_game_controller.hpp"
#include "ui/game/ui_info_panel.hpp"
#include "ui/game/ui_stuck_prompt.hpp"
#include "ui/game/ui_tutorial.hpp"
#include "ui/game/ui_win_panel_controller.hpp"
#include "ui/menu/scene_transition.hpp"

namespace rb {

namespace {

// Canvas units of the 1920 x 1080 reference screen. Text stays at 40 or more, so that it still
// reads at 800 x 480, where a canvas unit is about 0.43 pixels.
constexpr float kBodyText = 42.0f;
constexpr float kButtonText = 48.0f;
constexpr float kTitleText = 72.0f;
constexpr float kTutorialText = 50.0f;

constexpr Color kCard{0.07f, 0.05f, 0.12f, 0.96f};
constexpr Color kCardEdge{0.55f, 0.50f, 0.78f, 0.55f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kSoft{0.80f, 0.78f, 0.90f, 1.0f};
constexpr Color kGold{1.0f, 0.84f, 0.36f, 1.0f};
constexpr Color kCrash{1.0f, 0.42f, 0.36f, 1.0f};
// kPrimary marks the button a panel puts first, kSecondary the other choices beside it.
constexpr Color kPrimary{0.93f, 0.36f, 0.27f, 1.0f};
constexpr Color kSecondary{0.27f, 0.25f, 0.42f, 1.0f};
// The movement buttons: see-through, so the flight shows behind them.
constexpr Color kTouchPad{1.0f, 1.0f, 1.0f, 0.16f};

// Where the panels wait off screen, and how fast they slide (seconds).
constexpr Vec2 kAbove{0.0f, 4000.0f};
// Where the panels of a flight rest: low enough to leave the info panel under the banner whole.
constexpr Vec2 kUnderTheInfoPanel{0.0f, -110.0f};
// These two times hold for the states AddSlides makes; the info bar, the highscore ribbon and the
// tutorial pages give their own, 0.45 to 0.5 seconds.
constexpr float kSlideIn = 0.4f;
constexpr float kSlideOut = 0.3f;

// Anchor and pivot both lie in the middle, so `position` is the offset of the text's centre from
// the parent's centre, with y upwards: {0, 345} in the 800 high pause panel puts its 90 high title
// at 300 to 390, just under the card's top edge at 400. shrinkToFit is there for a longer text set
// later, which has to keep to its box.
TextLabel& AddText(GameObject& parent, const std::string& name, const std::string& text, Vec2 position, Vec2 size,
                   float fontSize, Color color = kWhite, TextAlignment alignment = TextAlignment::Center) {
    GameObject& object = parent.CreateChild(name);
    menu::PlaceRect(object, {{0.5f, 0.5f}, {0.5f, 0.5f}, position, size});
    TextLabel& label = AddTextLabel(object, text, fontSize, alignment, false, color);
    label.data.shrinkToFit = true;
    return label;
}

// A panel's card: a rounded, nearly opaque backing with a thin lighter edge.
GameObject& AddCard(GameObject& parent, const std::string& name, Vec2 size) {
    // The card starts at kAbove, far off a 1080 high screen. Callers slide it in or, like the
    // stuck prompt and the tutorial, give it another place at once. The edge is the panel's own
    // image; the child laid over it leaves only a rim showing.
    GameObject& panel = parent.CreateChild(name);
    menu::PlaceRect(panel, {{0.5f, 0.5f}, {0.5f, 0.5f}, kAbove, size});
    Image& edge = panel.AddComponent<Image>();
    edge.data.color = kCardEdge;
    edge.data.cornerRadius = 44.0f;
    GameObject& inner = panel.CreateChild("Backing");
    RectTransform& rect = menu::CoverRect(inner);
    // Relative to the stretched parent, so 8 less in each direction makes a rim of 4 on each side.
    // The radius goes down by the same 4, from 44 to 40, which keeps the rim equally wide round
    // the corners.
    rect.data.sizeDelta = {-8.0f, -8.0f};
    Image& backing = inner.AddComponent<Image>();
    backing.data.color = kCard;
    backing.data.cornerRadius = 40.0f;
    return panel;
}

// Adds the control last, on the same object as the image, and returns it for the caller to wire.
// The corner radius follows the smaller side: a 620 x 96 button gets 96 * 0.49 = 47.04, a little
// under its half height of 48.
template <class Control>
Control& AddControl(GameObject& parent, const std::string& name, const std::string& text, Vec2 position, Vec2 size,
                    Color color, float fontSize = kButtonText) {
    GameObject& object = parent.CreateChild(name);
    menu::PlaceRect(object, {{0.5f, 0.5f}, {0.5f, 0.5f}, position, size});
    Image& image = object.AddComponent<Image>();
    image.data.color = color;
    // Just under half the height: fully round ends, without a seam where the arcs meet.
    image.data.cornerRadius = std::min(size.x, size.y) * 0.49f;
    menu::ButtonLabel(object, text, fontSize, image.data.cornerRadius);
    return object.AddComponent<Control>();
}

// Returns the button so that the caller can go on with it: the panels set mainControl on the
// result, and the pause panel keeps the skip button's object for the controller.
Button& AddButton(GameObject& parent, const std::string& name, const std::string& text, Vec2 position, Vec2 size,
                  Color color, std::function<void()> onClick) {
    Button& button = AddControl<Button>(parent, name, text, position, size, color);
    button.AddListener(std::move(onClick));
    return button;
}

// "Hidden" off screen, `in` sliding down to `shown` and, when given, `out` sliding back up.
Animator& AddSlides(GameObject& panel, const std::string& in, const std::string& out, bool realTime,
                    Vec2 shown = {0.0f, 0.0f}) {
    // "Hidden" is the default state, so a panel stays at kAbove until its `in` state is played by
    // name. `in` ends where `out` begins, which keeps the panel from jumping when it leaves.
    Animator& animator = panel.AddComponent<Animator>();
    animator.data.states.push_back(RestState("Hidden", kAbove));
    animator.data.states.push_back(SlideState(in, kAbove, shown, kSlideIn));
    // An empty `out` gives the panel no way back up: the lose and win panels are left through
    // their buttons instead.
    if (!out.empty()) animator.data.states.push_back(SlideState(out, shown, kAbove, kSlideOut));
    animator.data.defaultState = "Hidden";
    animator.data.unscaledTime = realTime;
    return animator;
}

// The animator sits on the panel but moves only the child "Bar", so the slide does not disturb the
// panel's own rect, which other code adjusts.
void AddInfoPanel(GameObject& canvas) {
    // The whole screen; the code lifts it by 25 and lowers its top edge under the banner.
    GameObject& info = canvas.CreateChild("InfoPanel");
    RectTransform& rect = menu::CoverRect(info);
    rect.data.pivot = {0.5f, 1.0f};

    // Above the screen until the panel slides it in: a panel that removed itself (the tutorial)
    // shows nothing.
    GameObject& bar = info.CreateChild("Bar");
    // With anchor and pivot at the top centre, y runs from the panel's top edge to the bar's. At
    // -55 the bar covers 55 to 147 below that edge; at 160 its lower side is still 160 - 92 = 68
    // above it. The labels, centred at -350, 0 and 350, span -520 to 520 and so fit between the
    // bar's ends at -560 and 560.
    const Vec2 barSize{1120.0f, 92.0f};
    const Vec2 shown{0.0f, -55.0f};
    const Vec2 hidden{0.0f, 160.0f};
    menu::PlaceRect(bar, {{0.5f, 1.0f}, {0.5f, 1.0f}, hidden, barSize});
    Image& backing = bar.AddComponent<Image>();
    backing.data.color = Color{0.07f, 0.05f, 0.12f, 0.62f};
    backing.data.cornerRadius = 46.0f;
    backing.data.raycastTarget = false;

    // The component gets pointers to the three labels. The first texts of time and fuel begin with
    // the same words as textTime and textFuel; change them together, or the opening text and the
    // prefix differ.
    UIInfoPanel& panel = info.AddComponent<UIInfoPanel>();
    panel.data.textTime = "Time: ";
    panel.data.textFuel = "Fuel: ";
    panel.data.refTime = &AddText(bar, "Time", "Time: 0 s", {-350.0f, 0.0f}, {340.0f, 70.0f}, 44.0f);
    panel.data.refFuel = &AddText(bar, "Fuel", "Fuel: 100 %", {0.0f, 0.0f}, {320.0f, 70.0f}, 44.0f);
    panel.data.refRank = &AddText(bar, "Rank", "My Rank: -", {350.0f, 0.0f}, {340.0f, 70.0f}, 44.0f, kSoft);

    // "Bar" tells the state which child to move, so it must stay equal to the name given to
    // CreateChild. No resting state is needed here, because PlaceRect has already put the bar at
    // `hidden`.
    Animator& slide = info.AddComponent<Animator>();
    slide.data.states.push_back(SlideState(UIInfoPanel::kSlideIn, hidden, shown, 0.5f, "Bar"));
}

// The mark of a flight that is watched, not flown: in the top left corner, across from the pause button.
void AddFlightMark(GameObject& canvas, UIGameController& screen) {
    GameObject& mark = canvas.CreateChild("FlightMark");
    menu::PlaceRect(mark, {{0.0f, 1.0f}, {0.0f, 1.0f}, {36.0f, -36.0f}, {330.0f, 100.0f}});
    Image& band = mark.AddComponent<Image>();
    band.data.color = Color{0.07f, 0.05f, 0.12f, 0.62f};
    band.data.cornerRadius = 49.0f;
    band.data.raycastTarget = false;
    GameObject& words = mark.CreateChild("Text");
    menu::CoverRect(words);
    TextLabel& label = words.AddComponent<TextLabel>();
    label.data.text = "Replay";
    label.data.fontSize = 56.0f;
    label.data.bold = true;
    label.data.color = kGold;
    // The controller gets both the object, to switch it on, and the label, to change its words.
    // The mark starts inactive, so nothing shows until it is switched on.
    screen.data.flightMark = &mark;
    screen.data.flightMarkText = &label;
    mark.SetActive(false);
}

void AddMovementButtons(GameObject& canvas, UIGameController& screen) {
    // One row per button, so that they differ only in data. Positions run from the anchored corner
    // to the button's centre: the left pair covers x 55 to 205 and 270 to 420, the main engine's
    // button 75 to 225 from the right edge, and they all start 20 above the lower edge. A handler
    // takes a bool, so one method serves both press and release.
    struct Pad {
        const char* name;
        const char* glyph;
        Vec2 anchor;
        Vec2 position;
        void (UIGameController::*handler)(bool);
    };
    // Thumbs at the lower corners: left and right side thrusters on the left, the main engine on
    // the right, as far from the middle of the flight as they can be, and low, over the ground the
    // camera keeps under the flight.
    const Pad pads[] = {
        {"LeftButton", "\u25C0", {0.0f, 0.0f}, {130.0f, 95.0f}, &UIGameController::LeftButton},
        {"RightButton", "\u25B6", {0.0f, 0.0f}, {345.0f, 95.0f}, &UIGameController::RightButton},
        {"UpButton", "\u25B2", {1.0f, 0.0f}, {-150.0f, 95.0f}, &UIGameController::UpButton},
    };
    for (const Pad& pad : pads) {
        GameObject& object = canvas.CreateChild(pad.name);
        menu::PlaceRect(object, {pad.anchor, {0.5f, 0.5f}, pad.position, {150.0f, 150.0f}});
        Image& image = object.AddComponent<Image>();
        image.data.color = kTouchPad;
        image.data.cornerRadius = 73.0f;
        GameObject& glyph = object.CreateChild("Glyph");
        menu::CoverRect(glyph);
        AddTextLabel(glyph, pad.glyph, 76.0f, TextAlignment::Center, false, Color{1.0f, 1.0f, 1.0f, 0.75f});
        HoldButton& hold = object.AddComponent<HoldButton>();
        // Arrow keys steer; the focus must never land on a movement button.
        hold.control.focusable = false;
        // The table names a method, not an object. OnInstance makes the listener from the method
        // alone, so no pointer to `screen` is captured here.
        hold.AddListener(OnInstance(pad.handler));
        // Inactive until shown through movementButtons, which holds left, right and up in the
        // order of the table.
        object.SetActive(false);
        screen.data.movementButtons.emplace_back(&object);
    }
}

// ChangePauseState hangs on both the round button in the corner and on Resume, so the same call
// has to pause the game and let it go on again.
void AddPausePanel(GameObject& canvas, UIGameController& screen) {
    GameObject& pause = canvas.CreateChild("PauseButton");
    menu::PlaceRect(pause, {{1.0f, 1.0f}, {1.0f, 1.0f}, {-36.0f, -36.0f}, {120.0f, 120.0f}});
    Image& image = pause.AddComponent<Image>();
    image.data.color = Color{0.07f, 0.05f, 0.12f, 0.62f};
    image.data.cornerRadius = 59.0f;
    GameObject& bars = pause.CreateChild("Glyph");
    menu::CoverRect(bars);
    AddTextLabel(bars, "II", 56.0f, TextAlignment::Center, true);
    Button& button = pause.AddComponent<Button>();
    // Kept out of the focus like the movement buttons, since the keyboard steers the flight while
    // this button is on screen.
    button.control.focusable = false;
    button.AddListener(OnInstance(&UIGameController::ChangePauseState));

    GameObject& panel = AddCard(canvas, "PausePanel", {860.0f, 800.0f});
    // Still sliding while the game stands at time scale 0.
    AddSlides(panel, UIGameController::kSlideIn, UIGameController::kSlideOut, true, kUnderTheInfoPanel);
    screen.data.pauseTitle = &AddText(panel, "Title", "moon 1", {0.0f, 345.0f}, {760.0f, 90.0f}, kTitleText, kGold);
    AddText(panel, "Paused", "Paused", {0.0f, 278.0f}, {760.0f, 50.0f}, kBodyText, kSoft);
    // The rows stand 106 apart (185, 79, -27, -133, -239) and are 96 high, which leaves 10 between
    // them. The last one ends at -287, above the note at -322 and the card's lower edge at -400,
    // so a further row needs smaller steps or a higher card.
    const Vec2 size{620.0f, 96.0f};
    AddButton(panel, "Resume", "Resume", {0.0f, 185.0f}, size, kPrimary,
              OnInstance(&UIGameController::ChangePauseState))
        .control.mainControl = true;
    AddButton(panel, "Restart", "Restart", {0.0f, 79.0f}, size, kSecondary, OnInstance(&UIGameController::RestartGame));
    AddButton(panel, "ShowMe", "Show me", {0.0f, -27.0f}, size, kSecondary, OnInstance(&UIGameController::ShowMe));
    AddButton(panel, "Menu", "Menu", {0.0f, -133.0f}, size, kSecondary, OnInstance(&UIGameController::GoToMainMenu));
    Button& skip = AddButton(panel, "SkipLevel", "Skip level", {0.0f, -239.0f}, size, kSecondary,
                             OnInstance(&UIGameController::SkipLevel));
    AddText(panel, "SkipNote", "watch a video to open the next level", {0.0f, -322.0f}, {760.0f, 50.0f}, 36.0f, kSoft);
    screen.data.buttonSkipLevel = &skip.Object();
    screen.data.pausePanel = &panel;
}

// Under the info bar at the top: clear of the bar, of the rocket the camera keeps in the middle,
// of a rocket lying on the ground at the bottom and of the movement buttons in the lower corners.
void AddStuckPrompt(GameObject& canvas) {
    // The component sits on a holder that draws nothing itself, and the card is its child. The
    // card can thus be switched off while the component stays active.
    GameObject& holder = canvas.CreateChild("StuckPrompt");
    menu::CoverRect(holder);
    UIStuckPrompt& prompt = holder.AddComponent<UIStuckPrompt>();
    GameObject& card = AddCard(holder, "Card", {900.0f, 200.0f});
    // AddCard anchors the card to the middle and parks it above the screen; this moves it to the
    // top centre. The position comes last because it is measured from the anchors. The pivot stays
    // in the card's middle, so the card covers 245 to 445 below the top edge and ends 95 above the
    // middle of a 1080 high screen.
    RectTransform& rect = *card.GetComponent<RectTransform>();
    rect.SetAnchorMin({0.5f, 1.0f});
    rect.SetAnchorMax({0.5f, 1.0f});
    rect.SetAnchoredPosition({0.0f, -345.0f});
    prompt.data.text = &AddText(card, "Text", StuckPromptText("R"), {0.0f, 45.0f}, {840.0f, 64.0f}, kBodyText);
    AddButton(card, "Restart", "Restart", {0.0f, -45.0f}, {400.0f, 88.0f}, kPrimary,
              OnInstance(&UIGameController::RestartGame));
    prompt.data.prompt = &card;
}

// Restart and Menu call the AfterLose methods here, not the ones the pause and win panels use;
// Show me is shared with the pause panel.
void AddLosePanel(GameObject& canvas, UIGameController& screen) {
    GameObject& panel = AddCard(canvas, "LosePanel", {860.0f, 740.0f});
    Animator& animator = AddSlides(panel, UIGameController::kSlideIn, "", false, kUnderTheInfoPanel);
    // Held until the crash: the game screen sets the speed to 1 when it shows the panel.
    animator.data.speed = 0.0f;
    AddText(panel, "Title", "Crashed!", {0.0f, 270.0f}, {760.0f, 96.0f}, kTitleText, kCrash);
    AddText(panel, "Message", "The rocket is lost. Try again!", {0.0f, 175.0f}, {760.0f, 60.0f}, kBodyText, kSoft);
    const Vec2 size{620.0f, 112.0f};
    AddButton(panel, "Restart", "Restart", {0.0f, 40.0f}, size, kPrimary,
              OnInstance(&UIGameController::RestartGameAfterLose))
        .control.mainControl = true;
    AddButton(panel, "ShowMe", "Show me", {0.0f, -90.0f}, size, kSecondary, OnInstance(&UIGameController::ShowMe));
    AddButton(panel, "Menu", "Menu", {0.0f, -220.0f}, size, kSecondary,
              OnInstance(&UIGameController::GoToMainMenuAfterLose));
    screen.data.losePanel = &panel;
}

// The slide names come from UIWinPanelController, which sits on this panel, so the game screen's
// controller is not needed as a parameter. The height of 840 is close to the limit: resting at
// -110, the card reaches down to -530, just 10 above the lower edge of a 1080 high screen.
void AddWinPanel(GameObject& canvas) {
    GameObject& panel = AddCard(canvas, "WinPanel", {980.0f, 840.0f});
    Animator& animator = AddSlides(panel, UIWinPanelController::kSlideIn, "", false, kUnderTheInfoPanel);
    // The highscore ribbon slides in from the side to the top of the panel, never over the info
    // panel above it.
    animator.data.states.push_back(
        SlideState(UIWinPanelController::kHighscoreSlideIn, {-2600.0f, 350.0f}, {0.0f, 350.0f}, 0.45f, "Highscore"));

    UIWinPanelController& controller = panel.AddComponent<UIWinPanelController>();
    controller.data.winPanelText =
        &AddText(panel, "Title", "moon 1", {0.0f, 250.0f}, {860.0f, 90.0f}, kTitleText, kGold);
    AddText(panel, "Landed", "Landed!", {0.0f, 185.0f}, {860.0f, 56.0f}, kBodyText, kSoft);
    // These three labels take their names from constants of the controller, while the title is
    // handed over as a pointer. Keep using the constants, so that the names stay the same on both
    // sides.
    AddText(panel, UIWinPanelController::kTxtPoints, "Level Points: 0", {0.0f, 120.0f}, {860.0f, 64.0f}, 52.0f);
    AddText(panel, UIWinPanelController::kTxtStagePoints, "Planet Points: 0", {0.0f, 56.0f}, {860.0f, 56.0f},
            kBodyText);
    AddText(panel, UIWinPanelController::kTxtRank, "Rank: ...", {0.0f, 0.0f}, {860.0f, 56.0f}, kBodyText, kSoft);

    // Two halves of 340 centred at -180 and 180 cover -350 to -10 and 10 to 350, so their outer
    // edges line up with the 700 wide button above them.
    const Vec2 wide{700.0f, 112.0f};
    const Vec2 half{340.0f, 104.0f};
    AddButton(panel, "NextLevel", "Next level", {0.0f, -110.0f}, wide, kPrimary,
              OnInstance(&UIWinPanelController::LoadNextLevel))
        .control.mainControl = true;
    AddButton(panel, "Restart", "Restart", {-180.0f, -232.0f}, half, kSecondary,
              OnInstance(&UIGameController::RestartGame));
    AddButton(panel, "Menu", "Menu", {180.0f, -232.0f}, half, kSecondary, OnInstance(&UIGameController::GoToMainMenu));
    AddButton(panel, "Leaderboard", "Leaderboard", {-180.0f, -344.0f}, {340.0f, 88.0f}, kSecondary,
              OnInstance(&UIWinPanelController::ShowHighscore));
    AddButton(panel, "WatchAgain", "Watch again", {180.0f, -344.0f}, {340.0f, 88.0f}, kSecondary,
              OnInstance(&UIGameController::WatchAgain));

    // The name must match the child named in the ribbon's slide state, and the place must match
    // that state's start, or the ribbon would stand elsewhere before its turn. It comes to rest at
    // 300 to 400, just over the title, whose upper edge is at 295.
    GameObject& ribbon = panel.CreateChild("Highscore");
    menu::PlaceRect(ribbon, {{0.5f, 0.5f}, {0.5f, 0.5f}, {-2600.0f, 350.0f}, {620.0f, 100.0f}});
    Image& band = ribbon.AddComponent<Image>();
    band.data.color = kGold;
    band.data.cornerRadius = 49.0f;
    band.data.raycastTarget = false;
    GameObject& words = ribbon.CreateChild("Text");
    menu::CoverRect(words);
    AddTextLabel(words, "New highscore!", 54.0f, TextAlignment::Center, true, Color{0.30f, 0.12f, 0.10f, 1.0f});
}

// `path` goes to Resources::LoadPicture; an empty caption means that no caption label is made.
struct TutorialPicture {
    const char* path;
    const char* caption;
};

// A page without pictures gets its words centred in a wider box.
struct TutorialPage {
    const char* title;
    const char* text;
    std::vector<TutorialPicture> pictures;
};

// What a new pilot needs: the three engines, fuel, the landing and what ends a flight.
std::vector<TutorialPage> TutorialPages() {
    // The order here is the order of the pages. The step figures and the last page's button text
    // follow from the number of entries, so a page can be added or taken out here alone. The line
    // breaks are set by hand: a page with pictures has a text box 860 wide, one without has 1400,
    // hence the longer lines about fuel.
    return {
        {"Welcome, pilot!",
         "Fly the rocket to the landing\nplatform and set it down\ngently on its feet.\nQuick landings with fuel "
         "left\nearn up to 1000 points.",
         {{art::kTutorialLanding, ""}}},
        {"Main engine",
         "Up arrow or the \u25B2 button\nfires the main engine.\nIt pushes the rocket the way\nits nose points. Let "
         "go, and\ngravity pulls it down again.",
         {{art::kTutorialMainEngine, "\u25B2  main engine"}}},
        {"Side thrusters",
         "Left and right arrows, or the\n\u25C0 \u25B6 buttons, fire the side\nthrusters: they turn the nose.\nTurn a "
         "little, then push\nwith the main engine.",
         {{art::kTutorialLeftThruster, "\u25C0  turns left"}, {art::kTutorialRightThruster, "turns right  \u25B6"}}},
        {"Fuel",
         "Every engine burns fuel while it fires.\nWhen the tank is empty, the engines stop:\nwatch the fuel at the "
         "top of the screen.\nFuel left at the landing earns points.",
         {}},
        {"Landing",
         "Touch down on the platform\nwith both feet and stand still\nfor four seconds: 3, 2, 1 ...\nLift off too "
         "early and the\ncount starts again.",
         {{art::kTutorialLanding, "four seconds on its feet"}}},
        {"What crashes the rocket",
         "The hull touching the platform,\nleaving the screen, black holes,\nred walls and meteorites.\nWhere a rock "
         "waits to be fetched\nwith the crate, or the platform\nis far, a yellow arrow shows\nthe way.",
         {{art::kBlackHole, "black hole"}, {art::kMeteorit, "meteorite"}, {art::kHelpArrow, "the way"}}},
    };
}

// Builds every page up front as a card of its own, inactive and waiting to the right, and lists
// the cards in tutorialPanels for the component to step through.
void AddTutorial(GameObject& canvas) {
    GameObject& tutorial = canvas.CreateChild("Tutorial");
    menu::CoverRect(tutorial);
    UITutorial& component = tutorial.AddComponent<UITutorial>();
    const std::vector<TutorialPage> pages = TutorialPages();
    const Vec2 size{1600.0f, 820.0f};
    // Far enough to hide a card: with its half width of 800 the near edge is at 1500, beyond the
    // 960 of a 1920 wide screen. Pages come in from here and leave to -right, so the movement
    // always runs leftwards.
    const Vec2 right{2300.0f, 0.0f};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const TutorialPage& page = pages[i];
        GameObject& panel = AddCard(tutorial, "Panel" + std::to_string(i + 1), size);
        panel.GetComponent<RectTransform>()->data.anchoredPosition = right;
        Animator& animator = panel.AddComponent<Animator>();
        // Unlike AddSlides, this adds no resting state: a waiting page is kept out of sight by its
        // start position and by being inactive.
        animator.data.states.push_back(SlideState(UITutorial::kSlideIn, right, {0.0f, 0.0f}, 0.5f));
        animator.data.states.push_back(SlideState(UITutorial::kSlideOut, {0.0f, 0.0f}, -right, 0.5f));

        AddText(panel, "Title", page.title, {0.0f, 320.0f}, {1200.0f, 96.0f}, kTitleText, kGold);
        AddText(panel, "Step", std::to_string(i + 1) + " / " + std::to_string(pages.size()), {680.0f, 340.0f},
                {160.0f, 50.0f}, 36.0f, kSoft);
        const bool pictures = !page.pictures.empty();
        // With pictures the words take the left half and the pictures the right; without, the middle.
        const Vec2 textAt = pictures ? Vec2{-340.0f, 20.0f} : Vec2{0.0f, 20.0f};
        TextLabel& words =
            AddText(panel, "Text", page.text, textAt, {pictures ? 860.0f : 1400.0f, 460.0f}, kTutorialText);
        words.data.alignment = pictures ? TextAlignment::Left : TextAlignment::Center;

        // The pictures share the strip from 130 to 770, right of the words, which end at 90. One
        // picture gets all 640, centred at 450; two get 320 each, centred at 290 and 610. The max
        // avoids a division by zero on a page without pictures.
        const float left = 130.0f;
        const float slot = 640.0f / static_cast<float>(std::max<std::size_t>(1, page.pictures.size()));
        for (std::size_t k = 0; k < page.pictures.size(); ++k) {
            const TutorialPicture& shown = page.pictures[k];
            // A null picture counts as square below, so its frame and caption still get their
            // places.
            const Picture* picture = Resources::LoadPicture(shown.path);
            const float x = left + (static_cast<float>(k) + 0.5f) * slot;
            GameObject& frame = panel.CreateChild("Picture" + std::to_string(k + 1));
            // Fitted into its slot with the picture's own proportions.
            const float aspect =
                picture != nullptr ? static_cast<float>(picture->width) / static_cast<float>(picture->height) : 1.0f;
            // Width first, with 15 free on each side, then a limit on the height. A square picture
            // alone in its slot starts as 610 x 610 and becomes 430 x 430; one twice as wide as
            // high stays 610 x 305. Centred at 50, a height of 430 reaches up to 265, still under
            // the title's lower edge at 272.
            Vec2 fit{slot - 30.0f, (slot - 30.0f) / aspect};
            if (fit.y > 430.0f) fit = {430.0f * aspect, 430.0f};
            menu::PlaceRect(frame, {{0.5f, 0.5f}, {0.5f, 0.5f}, {x, 50.0f}, fit});
            Image& image = frame.AddComponent<Image>();
            image.data.picture = picture;
            image.data.raycastTarget = false;
            if (shown.caption[0] != '\0') {
                AddText(panel, "Caption" + std::to_string(k + 1), shown.caption, {x, -185.0f}, {slot, 54.0f}, 38.0f,
                        kSoft);
            }
        }

        const bool last = i + 1 == pages.size();
        // The buttons of all pages share one name, so a search by name has to start from the page.
        // The listener holds a Ref and tests it, because the tutorial may be gone when a click
        // arrives.
        Button& next = AddButton(panel, UITutorial::kNextButton, last ? "Start flying" : "Next", {0.0f, -315.0f},
                                 {520.0f, 112.0f}, kPrimary, [component = Ref<UITutorial>(&component)] {
                                     if (component) component->NextPanel();
                                 });
        next.control.mainControl = true;
        // Button and page are switched off separately, so activating a page does not yet show its
        // button; that has to be activated as well.
        next.Object().SetActive(false);
        panel.SetActive(false);
        component.data.tutorialPanels.emplace_back(&panel);
    }
}

}  // namespace

void AddGameInterface(Scene& scene) {
    GameObject& canvas = scene.CreateObject("GameCanvas");
    // Scene transitions put their covers under the object with this tag.
    canvas.tag = SceneTransition::kCanvasTag;
    // Below the house adverts, whose banner has order 700 and whose full-screen cards have 960.
    canvas.AddComponent<Canvas>().data.sortingOrder = 10;
    // Has to exist before the helpers run: four of them write pointers into its data.
    UIGameController& screen = canvas.AddComponent<UIGameController>();

    AddInfoPanel(canvas);
    AddFlightMark(canvas, screen);
    AddMovementButtons(canvas, screen);
    AddStuckPrompt(canvas);
    AddPausePanel(canvas, screen);
    AddLosePanel(canvas, screen);
    AddWinPanel(canvas);
    AddTutorial(canvas);
}

}  // namespace rb

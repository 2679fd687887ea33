/*
 * Puts the main menu together in one pass: start-up object, camera and backdrop first, then a
 * canvas with the title, the buttons and the panels that wait off screen. The controller on the
 * canvas is the hub: most buttons call its handlers, and the panels and changing labels are handed
 * to it through its data as they are built. Panels share one construction, a full-screen shade
 * with a card on it, moved by animator states whose names the caller chooses. The start-up object
 * can also be added to another scene without the menu.
 */
#include "content/main_menu_scene.hpp"

#include <functional>
#include <string>

#include "content/art/art.hpp"
#include "content/controls_screen.hpp"
#include "content/looks.hpp"
#include "content/menu_widgets.hpp"
#include "content/progress_store.hpp"
#include "content/sounds.hpp"
#include "content/stage_panel.hpp"
#include "online/local_services.hpp"
#include "platform/core/instance_call.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/animator.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/panel_slide.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/switch.hpp"
#include "presentation/camera_background_color.hpp"
#include "startup/init_game.hpp"
#include "startup/playtime_controller.hpp"
#include "ui/menu/scene_transition.hpp"
#include "ui/menu/ui_main_menu_controller.hpp"
#include "ui/menu/ui_title_movement.hpp"

namespace rb {

using menu::Place;

namespace {

// The camera's view reaches down to y = -13 at either zoom level.
constexpr float kViewBottom = -13.0f;
constexpr float kSlideSeconds = 0.4f;
// Panels rest this far beyond the screen's edges, canvas units (past the tallest and widest
// windows).
constexpr float kAbove = 4000.0f;
constexpr float kRightOf = 4000.0f;
// The cards of the menu's panels hang this far below the canvas's top edge: under the title. A
// question's card, shorter, hangs just under the tagline and ends above the row of round buttons.
constexpr float kBelowTitle = 370.0f;
constexpr float kBelowTagline = 345.0f;
// Measured up from the canvas's bottom edge to the underside of the round buttons; their names
// hang below it.
constexpr float kIconRowBottom = 190.0f;

// A panel that slides in from `hidden` over everything, dimming it, with an opaque card `top`
// units below the canvas's top edge; returns the card.
GameObject& ModalCard(GameObject& canvas, std::string name, Vec2 hidden, const char* slideIn, const char* slideOut,
                      float top, Vec2 size) {
    GameObject& panel = menu::Cover(canvas, std::move(name));
    // Set by hand as well as in the "Hidden" state, so the panel is already off screen before its
    // animator has run.
    panel.GetComponent<RectTransform>()->data.anchoredPosition = hidden;
    menu::Fill(panel, menu::kShade, 0.0f);
    Animator& animator = panel.AddComponent<Animator>();
    // The two slides mirror each other between `hidden` and the screen. Sliding out starts from
    // the fully shown position, so playing it on a panel that is still elsewhere makes it jump.
    // Whoever plays a slide has to use the same name as given here.
    animator.data.states = {RestState("Hidden", hidden), SlideState(slideIn, hidden, {0.0f, 0.0f}, kSlideSeconds),
                            SlideState(slideOut, {0.0f, 0.0f}, hidden, kSlideSeconds)};
    animator.data.defaultState = "Hidden";
    // Hung from the panel's top centre; as a child it travels with the panel and needs no
    // animation of its own.
    GameObject& card = menu::Box(panel, "Card", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -top}, size});
    menu::Fill(card, menu::kCard, 40.0f);
    return card;
}

// A question that drops from above the screen.
GameObject& Question(GameObject& canvas, std::string name, const char* slideIn, const char* slideOut,
                     const std::string& title, const std::string& text, const std::string& yes,
                     std::function<void()> onYes, const std::string& no, std::function<void()> onNo) {
    GameObject& card =
        ModalCard(canvas, std::move(name), {0.0f, kAbove}, slideIn, slideOut, kBelowTagline, {1180.0f, 400.0f});
    // The card's parent is returned, not the card, because the Animator that slides the question
    // sits on the parent.
    GameObject& panel = *card.Parent();
    menu::Label(menu::Box(card, "Title", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -30.0f}, {1060.0f, 84.0f}}), title, 62.0f,
                TextAlignment::Center, true);
    menu::Label(menu::Box(card, "Text", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -125.0f}, {1060.0f, 170.0f}}), text, 38.0f,
                TextAlignment::Top, false, menu::kSoftText);
    // The buttons meet around the card's middle: this one ends 20 units left of it and "No" starts
    // 20 units right, leaving a gap of 40. Together they take 920 of the card's 1180 units.
    menu::TextButton(card, "Yes", {{0.5f, 0.0f}, {1.0f, 0.0f}, {-20.0f, 36.0f}, {440.0f, 110.0f}}, yes, menu::kAccent,
                     std::move(onYes))
        .control.mainControl = true;
    menu::TextButton(card, "No", {{0.5f, 0.0f}, {0.0f, 0.0f}, {20.0f, 36.0f}, {440.0f, 110.0f}}, no, menu::kInset,
                     std::move(onNo));
    return panel;
}

// One row of the settings panel: a name on the left, a control on the right.
GameObject& SettingsRow(GameObject& panel, const std::string& name, float y) {
    // `y` is the row's top edge relative to the top of its column, so it is zero or negative. Rows
    // are 110 tall and set 140 apart, which leaves 30 between them.
    GameObject& row = menu::Box(panel, name, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, y}, {500.0f, 110.0f}});
    menu::Label(menu::Box(row, "Name", {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {260.0f, 100.0f}}), name, 42.0f,
                TextAlignment::Left);
    return row;
}

// Builds the panel and fills in the controller's pointers to its switch and labels. Unlike
// Question it returns the card; the sliding panel itself goes into `d`.
GameObject& SettingsPanel(GameObject& canvas, UIMainMenuController::Data& d) {
    GameObject& panel = ModalCard(canvas, "Settings", {kRightOf, 0.0f}, "SettingsPanelSlideIn", "SettingsPanelSlideOut",
                                  kBelowTitle, {1180.0f, 680.0f});
    d.settingsPannel = panel.Parent();
    // Two columns, each read whole: the switches, then the consent and the links.
    GameObject& switches =
        menu::Box(panel, "Switches", {{0.0f, 1.0f}, {0.0f, 1.0f}, {50.0f, -130.0f}, {520.0f, 520.0f}});
    // On a card 1180 wide the columns cover 50 to 570 and 610 to 1130, with 40 between them.
    // Starting 130 down and 520 tall, they end 30 above the card's lower edge.
    GameObject& links = menu::Box(panel, "Links", {{1.0f, 1.0f}, {1.0f, 1.0f}, {-50.0f, -130.0f}, {520.0f, 520.0f}});

    menu::Label(menu::Box(panel, "Title", {{0.0f, 1.0f}, {0.0f, 1.0f}, {50.0f, -24.0f}, {440.0f, 90.0f}}), "Settings",
                62.0f, TextAlignment::Left, true);
    menu::IconButton(panel, "Close", {{1.0f, 1.0f}, {1.0f, 1.0f}, {-24.0f, -24.0f}, {100.0f, 100.0f}}, art::kIconClose,
                     menu::kInset, OnInstance(&UIMainMenuController::BtnSettingsExit_Click))
        .control.readLast = true;

    GameObject& sound = SettingsRow(switches, "Sound", 0.0f);
    GameObject& backing = menu::Box(sound, "Switch", {{1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.0f}, {120.0f, 120.0f}});
    // The backing takes no pointer hits; the Switch is on the face above it.
    menu::Fill(backing, menu::kInset).data.raycastTarget = false;
    // The switch's own image is its off or on picture, on a backing of its own.
    GameObject& face = menu::Icon(backing, art::kIconSoundOn, 0.8f);
    Switch& toggle = face.AddComponent<Switch>();
    toggle.control.mainControl = true;
    // The order counts: off first, then on.
    toggle.data.pictures = {Resources::LoadPicture(art::kIconSoundOff), Resources::LoadPicture(art::kIconSoundOn)};
    // The new value is dropped, since BtnSound_Click takes none. The controller is looked up when
    // the switch changes, not captured now, and without one nothing happens.
    toggle.AddListener([](bool) {
        if (UIMainMenuController::Instance) UIMainMenuController::Instance->BtnSound_Click();
    });
    d.audioButton = &toggle;

    GameObject& zoom = SettingsRow(switches, "Camera zoom", -140.0f);
    Button& zoomButton =
        menu::TextButton(zoom, "Level", {{1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.0f}, {240.0f, 120.0f}}, "High",
                         menu::kInset, OnInstance(&UIMainMenuController::BtnCameraZoom_Click), 44.0f);
    // "High" is merely the text the button is built with. The controller gets the label inside the
    // button, so it can show another level without rebuilding anything.
    d.cameraZoomLevelText = zoomButton.Object().GetComponentInChildren<TextLabel>();

    GameObject& ghosts = SettingsRow(switches, "Ghosts", -280.0f);
    Button& ghostButton =
        menu::TextButton(ghosts, "Switch", {{1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.0f}, {240.0f, 120.0f}}, "On",
                         menu::kInset, OnInstance(&UIMainMenuController::BtnGhost_Click), 44.0f);
    // Handed over like the zoom label, so that "On" can be replaced.
    d.ghostText = ghostButton.Object().GetComponentInChildren<TextLabel>();
    // Opens its screen directly, without the controller. The last row ends at 390 and this button
    // starts at 410, ending at 510 within the column's 520.
    menu::TextButton(switches, "Controls", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -410.0f}, {520.0f, 100.0f}}, "Controls",
                     menu::kInset, OpenControlsScreen, 42.0f);
    menu::TextButton(links, "WithdrawConsent", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {500.0f, 90.0f}},
                     "Withdraw consent", menu::kInset, OnInstance(&UIMainMenuController::BtnRevokeConsent_Click),
                     42.0f);
    menu::TextButton(links, "Imprint", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -110.0f}, {500.0f, 80.0f}}, "Imprint",
                     menu::kInset, OnInstance(&UIMainMenuController::BtnImprint_Click), 38.0f);
    menu::TextButton(links, "PrivacyPolicy", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -210.0f}, {500.0f, 80.0f}},
                     "Privacy policy", menu::kInset, OnInstance(&UIMainMenuController::BtnPrivacyPolicy_Click), 38.0f);
    return panel;
}

}  // namespace

void AddStartup(Scene& scene) {
    // Lives for the whole run once the first copy of it has started the game.
    GameObject& startup = scene.CreateObject("Startup");
    // The components share one object, and so one lifetime: whatever keeps or removes the object
    // does so for the online controllers too.
    startup.AddComponent<InitGame>();
    startup.AddComponent<PlaytimeController>();
    AddOnlineControllers(startup);
}

void BuildMainMenuScene(Scene& scene) {
    // A store of the scene's own: the start-up object below survives only in its first copy.
    AddProgressStore(scene);

    AddStartup(scene);
    AddMusic(scene);

    GameObject& camera = scene.CreateObject("Main Camera");
    camera.tag = Camera::kMainTag;
    // The centre is at y = -1, which is 12 units above the view's bottom at -13. The depth of -10
    // leaves 60 units to the backdrop at 50.
    camera.SetLocalPosition(Vec3{0.0f, 12.0f + kViewBottom, -10.0f});
    camera.AddComponent<Camera>();
    camera.AddComponent<CameraBackgroundColor>();
    // The same constant as for the camera, so the picture's lower edge meets the bottom of the
    // view.
    AddMenuBackdrop(scene, kViewBottom);

    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.tag = SceneTransition::kCanvasTag;
    canvas.AddComponent<Canvas>().data.arrowKeysStartFocus = true;
    // Added before the widgets because they are recorded in its data from here on. `d` is complete
    // only once this function returns, so nothing may count on its pointers earlier.
    UIMainMenuController& controller = canvas.AddComponent<UIMainMenuController>();
    auto& d = controller.data;

    // The title fills 80 to 270 below the top edge and the tagline 270 to 330. That leaves 15
    // units above a question's card at 345 and 40 above the settings card at 370; moving either
    // text means checking those two constants.
    GameObject& title = menu::Box(canvas, "Title", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -80.0f}, {1400.0f, 190.0f}});
    TextLabel& titleLabel = title.AddComponent<TextLabel>();
    titleLabel.data.text = "RETROBURN";
    titleLabel.data.fontSize = 170.0f;
    titleLabel.data.bold = true;
    titleLabel.data.outline = 0.04f;
    titleLabel.data.outlineColor = Color{0.1f, 0.03f, 0.14f, 0.9f};
    titleLabel.data.gradient = {true, Color{1.0f, 1.0f, 1.0f, 1.0f}, Color{1.0f, 0.9f, 0.55f, 1.0f},
                                Color{1.0f, 0.62f, 0.3f, 1.0f}, Color{1.0f, 0.45f, 0.35f, 1.0f}};
    title.AddComponent<UITitleMovement>();
    menu::Label(menu::Box(canvas, "Tagline", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -270.0f}, {1400.0f, 60.0f}}),
                "Land softly. Land fast. Keep some fuel.", 44.0f, TextAlignment::Center, false, menu::kSoftText)
        .data.outline = 0.06f;

    menu::TextButton(canvas, "Play", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -40.0f}, {600.0f, 170.0f}}, "Play",
                     menu::kAccent, OnInstance(&UIMainMenuController::BtnStart_Click), 96.0f)
        .control.mainControl = true;

    // The row of round buttons under the start button, each named underneath.
    const struct {
        // `name` is the object's name in the scene, `label` the words shown under the button.
        const char* name;
        const char* label;
        const char* icon;
        std::function<void()> onClick;
    } icons[] = {
        {"SettingsButton", "Settings", art::kIconSettings, OnInstance(&UIMainMenuController::BtnSettings_Click)},
        {"LeaderboardButton", "Leaderboards", art::kIconLeaderboard,
         OnInstance(&UIMainMenuController::BtnLeaderboard_Click)},
        {"AchievementsButton", "Achievements", art::kIconAchievements,
         OnInstance(&UIMainMenuController::BtnAchievements_Click)},
        {"RateButton", "Rate", art::kIconStar, OnInstance(&UIMainMenuController::BtnRateGame_Click)},
    };
    for (std::size_t i = 0; i < std::size(icons); ++i) {
        // Centres the row: indices 0 to 3 give -375, -125, 125 and 375. The 1.5 is half of the
        // highest index, so it has to change with the number of buttons; five would need 2.
        const float x = (static_cast<float>(i) - 1.5f) * 250.0f;
        Button& button =
            menu::IconButton(canvas, icons[i].name, {{0.5f, 0.0f}, {0.5f, 0.0f}, {x, kIconRowBottom}, {130.0f, 130.0f}},
                             icons[i].icon, menu::kCard, icons[i].onClick);
        // A child of the button, starting 8 units below its lower edge. At 240 wide in steps of
        // 250, neighbouring names stay 10 units apart.
        menu::Label(menu::Box(button.Object(), "Name", {{0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, -8.0f}, {240.0f, 48.0f}}),
                    icons[i].label, 32.0f)
            .data.outline = 0.08f;
    }

    // Added in the order of the Stage values, so a stage's number is also the index of its panel
    // in levelStages.
    for (int s = 0; s < kStageCount; ++s) d.levelStages.push_back(&BuildStagePanel(canvas, static_cast<Stage>(s)));
    SettingsPanel(canvas, d);
    // One handler serves both answers: std::bind_front fixes its first argument now, true for
    // "Rate it" and false for "Not now", which leaves a callback without parameters as the buttons
    // expect.
    d.rateAfterTimePanel =
        &Question(canvas, "RateQuestion", "SlideIn", "SlideOut", "Enjoying Retroburn?",
                  "A rating in the store helps the game find more pilots.\nIt only takes a moment.", "Rate it",
                  std::bind_front(OnInstance(&UIMainMenuController::BtnRateAfterTime_Click), true), "Not now",
                  std::bind_front(OnInstance(&UIMainMenuController::BtnRateAfterTime_Click), false));
    // Built like the rating question, but its slides have names of their own; code that plays them
    // cannot use "SlideIn" and "SlideOut" for this panel. GetConsent receives true for the first
    // button and false for the second.
    d.consentPanel = &Question(canvas, "ConsentQuestion", "ConsentSlideIn", "ConsentSlideOut", "Ads that suit you?",
                               "Retroburn is free and shows ads. May the ad network use data about you\nto choose ads "
                               "that suit you? Either way you get the whole game,\nand you can change your answer in "
                               "the settings.",
                               "Yes, suit me", std::bind_front(OnInstance(&UIMainMenuController::GetConsent), true),
                               "No, thanks", std::bind_front(OnInstance(&UIMainMenuController::GetConsent), false));
}

}  // namespace rb

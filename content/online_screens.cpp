/*
 * Draws the leaderboard and achievement screens for the local services and hands them over as
 * functions to call. Both screens start from ScreenCard, which makes a canvas of its own in the
 * active scene with a shade, a card, a title and a close button, and then add their rows to the
 * card it returns. The rows are filled from the service once, while the screen is being built;
 * after that only the achievement pages change, through state that their two buttons share.
 * InstallOnlineScreens has to run before the services can open either screen or show a house
 * advertisement.
 */
#include "content/online_screens.hpp"

#include <memory>
#include <string>
#include <vector>

#include "content/house_ads.hpp"
#include "content/menu_widgets.hpp"
#include "foundation/number_format.hpp"
#include "foundation/stage.hpp"
#include "online/google_play_games_controller.hpp"
#include "online/google_play_games_ids.hpp"
#include "online/service_screen.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/services/local_ad_network.hpp"
#include "platform/services/local_games_service.hpp"
#include "platform/ui/canvas.hpp"

namespace rb {

namespace {

using menu::Place;

// Above the scenes' interfaces and their transition covers, below the toasts.
constexpr int kScreenOrder = 950;
// Marks what belongs to the player: their own leaderboard rows and the dates of their unlocks.
constexpr Color kMine{0.99f, 0.6f, 0.24f, 1.0f};
constexpr Color kLocked{0.55f, 0.5f, 0.62f, 1.0f};
// The menu's card colour, but nothing of the scene shows through the rows.
constexpr Color kOpaqueCard{0.07f, 0.05f, 0.11f, 1.0f};

// A full-screen card with a title and a close button, closed by the back key too.
GameObject& ScreenCard(const std::string& name, const std::string& title) {
    // The screen is an object of the active scene with a canvas of its own, so it needs no parent
    // from the caller.
    GameObject& root = Scenes::Active().CreateObject(name);
    root.AddComponent<Canvas>().data.sortingOrder = kScreenOrder;
    ServiceScreen& screen = root.AddComponent<ServiceScreen>();
    menu::Fill(menu::Cover(root, "Shade"), menu::kShade, 0.0f);
    // On the 1920 x 1080 reference screen this leaves 40 units free at the left and right and 30
    // at the top and bottom, where the shade shows.
    GameObject& card = menu::Box(root, "Card", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1840.0f, 1020.0f}});
    menu::Fill(card, kOpaqueCard);
    menu::Label(menu::Box(card, "Title", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -20.0f}, {1200.0f, 90.0f}}), title, 72.0f,
                TextAlignment::Center, true);
    // The close button outlives this function, so it holds a Ref and tests it at the press instead
    // of keeping the local reference.
    const Ref<ServiceScreen> self(&screen);
    // Enter closes a screen that is only read; paging comes before it.
    Button& close = menu::IconButton(card, "Close", {{1.0f, 1.0f}, {1.0f, 1.0f}, {-20.0f, -20.0f}, {90.0f, 90.0f}},
                                     "Menu/Close", menu::kInset, [self] {
                                         if (self) self->Close();
                                     });
    close.control.mainControl = true;
    close.control.readLast = true;
    return card;
}

// Places a rectangle by its top-left corner, measured from the parent's top-left corner. Up is
// positive, so a place further down has a negative y.
Place TopLeft(Vec2 position, Vec2 size) { return {{0.0f, 1.0f}, {0.0f, 1.0f}, position, size}; }

void OpenLeaderboards(const LocalGamesService& service) {
    GameObject& card = ScreenCard("Leaderboards", "Leaderboards");
    // Rows are matched to the player by id, not by the name shown, so two players with one name
    // stay apart.
    const std::string me = service.LocalPlayerId();
    // Four columns inside the card's margins of 40.
    constexpr float kGap = 20.0f;
    // (1840 - 80 - 60) / 4 = 425 units a column. The divisor and the three gaps stand for four
    // stages; a change of kStageCount needs both changed, or the columns no longer fit the card.
    constexpr float kColumn = (1840.0f - 2.0f * 40.0f - 3.0f * kGap) / 4.0f;
    constexpr float kRow = 74.0f;
    for (int s = 0; s < kStageCount; ++s) {
        const auto stage = static_cast<Stage>(s);
        // Columns start 445 apart: the fourth at 40 + 3 * 445 = 1375, ending at 1800, which leaves
        // the right margin of 40.
        const float x = 40.0f + static_cast<float>(s) * (kColumn + kGap);
        GameObject& column =
            menu::Box(card, StageDisplayName(stage), TopLeft({x, -140.0f}, {kColumn, 60.0f + 10 * kRow}));
        menu::Fill(column, menu::kInset);
        menu::Label(menu::Box(column, "Stage", TopLeft({20.0f, -5.0f}, {kColumn - 40.0f, 60.0f})),
                    StageDisplayName(stage), 50.0f, TextAlignment::Left, true);
        // The limit of 10 goes with the column's height of 60 + 10 * kRow = 800; asking for more
        // rows needs a taller column.
        const ScoreList list = service.Ranking(GooglePlayGamesController::GetLeaderboardIDByStage(stage), 10);
        // With no rows the loop below adds nothing, so this line is all that the column shows
        // under its heading.
        if (list.rows.empty()) {
            menu::Label(menu::Box(column, "Empty", TopLeft({20.0f, -80.0f}, {kColumn - 40.0f, kRow})), "no scores yet",
                        36.0f, TextAlignment::Left, false, menu::kSoftText);
        }
        for (std::size_t n = 0; n < list.rows.size(); ++n) {
            const ScoreRow& row = list.rows[n];
            const Color color = row.playerId == me ? kMine : menu::kText;
            // A row is the rank, the name and the points; the name takes what the other two leave, ending a
            // little before the points: a long one shrinks, then is cut short.
            constexpr float kRowWidth = kColumn - 28.0f;
            // The row is 425 - 28 = 397 wide. Rank takes 56, points 110 and the space 8, which
            // leaves 223 for the name.
            constexpr float kRankWidth = 56.0f;
            constexpr float kPointsWidth = 110.0f;
            constexpr float kSpace = 8.0f;
            GameObject& line = menu::Box(column, "Row" + std::to_string(n + 1),
                                         TopLeft({14.0f, -70.0f - static_cast<float>(n) * kRow}, {kRowWidth, kRow}));
            // The rank comes from the row and not from the loop's index, so the number shown is
            // the one the service gave. The index only sets the object's name and its height in
            // the column.
            menu::Label(menu::Box(line, "Rank", TopLeft({0.0f, 0.0f}, {kRankWidth, kRow})),
                        NumberFormat::Rank(row.rank), 34.0f, TextAlignment::Left, row.playerId == me, color);
            std::string name = service.DisplayName(row.playerId);
            if (row.playerId == me) name += " (you)";
            menu::Label(menu::Box(line, "Name",
                                  TopLeft({kRankWidth, 0.0f}, {kRowWidth - kRankWidth - kPointsWidth - kSpace, kRow})),
                        name, 34.0f, TextAlignment::Left, row.playerId == me, color);
            menu::Label(menu::Box(line, "Points", TopLeft({kRowWidth - kPointsWidth, 0.0f}, {kPointsWidth, kRow})),
                        std::to_string(row.value), 34.0f, TextAlignment::Right, row.playerId == me, color);
        }
    }
}

// One row a line, in pages that keep every text at a size that reads on a small window.
void OpenAchievements(const LocalGamesService& service) {
    GameObject& card = ScreenCard("Achievements", "Achievements");
    const auto& texts = AchievementTexts();
    constexpr std::size_t kPerPage = 13;
    constexpr float kRow = 56.0f;
    // Rounds up, so that a last page that is not full still counts: 38 texts give (38 + 12) / 13 =
    // 3 pages, of 13, 13 and 12 rows.
    const std::size_t pageCount = (texts.size() + kPerPage - 1) / kPerPage;
    // The pages and the current page number live on the heap because the two buttons hold separate
    // copies of `turn`. Both copies must see the same state after this function has returned.
    auto pages = std::make_shared<std::vector<Ref<GameObject>>>();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Every 13th row opens a new page, starting with row 0, so pages->back() below never meets
        // an empty list.
        if (i % kPerPage == 0) {
            GameObject& page = menu::Box(card, "Page" + std::to_string(i / kPerPage + 1),
                                         TopLeft({40.0f, -130.0f}, {1760.0f, kPerPage * kRow}));
            // The pages lie on top of each other in the same place, so just one may be active at a
            // time.
            page.SetActive(i == 0);
            pages->emplace_back(&page);
        }
        // The remainder starts the rows at the top again on each page: row 15 is the third of page
        // 2, at y = -2 * 56 = -112.
        GameObject& line = menu::Box(*pages->back().Get(), *texts[i].id,
                                     TopLeft({0.0f, -static_cast<float>(i % kPerPage) * kRow}, {1760.0f, kRow}));
        // An empty result means still locked. It decides the colours, the bold name and whether a
        // date or "locked" is shown.
        const std::optional<std::string> unlocked = service.UnlockedAt(*texts[i].id);
        const Color color = unlocked ? menu::kText : kLocked;
        menu::Label(menu::Box(line, "Name", TopLeft({0.0f, 0.0f}, {440.0f, kRow})), texts[i].name, 36.0f,
                    TextAlignment::Left, unlocked.has_value(), color);
        menu::Label(menu::Box(line, "About", TopLeft({460.0f, 0.0f}, {1000.0f, kRow})), texts[i].description, 34.0f,
                    TextAlignment::Left, false, color);
        // The date of the unlock, as the service keeps it: "2026-05-01T12:00:00Z".
        const std::string when = unlocked ? unlocked->substr(0, 10) : "locked";
        menu::Label(menu::Box(line, "When", TopLeft({1480.0f, 0.0f}, {280.0f, kRow})), when, 34.0f,
                    TextAlignment::Right, false, unlocked ? kMine : kLocked);
    }
    // Built with no text; turn(0) below writes the first page number.
    TextLabel& shown = menu::Label(
        menu::Box(card, "PageNumber", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 40.0f}, {400.0f, 90.0f}}), "", 38.0f);
    auto current = std::make_shared<std::size_t>(0);
    const Ref<TextLabel> number(&shown);
    // Moves by `step` pages and stays put at either end. The order matters: the old page is hidden
    // while `current` still points to it, then the number changes, then the new page is shown.
    // Each Ref is tested first, as the buttons call this long after the screen was built.
    auto turn = [pages, current, number, pageCount](int step) {
        // Signed, so that a step back from page 0 gives -1 and fails the range check; in an
        // unsigned type it would wrap to a huge number.
        const auto next = static_cast<std::ptrdiff_t>(*current) + step;
        if (next < 0 || next >= static_cast<std::ptrdiff_t>(pageCount)) return;
        if (GameObject* page = (*pages)[*current].Get()) page->SetActive(false);
        *current = static_cast<std::size_t>(next);
        if (GameObject* page = (*pages)[*current].Get()) page->SetActive(true);
        if (number) number->SetText("Page " + std::to_string(*current + 1) + " / " + std::to_string(pageCount));
    };
    // A step of 0 hides and shows the first page again, which leaves it visible, and fills in
    // "Page 1 / 3".
    turn(0);
    // The pivots face the middle: this button spans -540 to -220 and Next 220 to 540, around the
    // page number's -200 to 200. Their tops are 130 above the card's bottom edge, and the pages
    // end 130 + 13 * 56 = 858 below its top, so 32 units stay free between them.
    menu::TextButton(
        card, "Previous", {{0.5f, 0.0f}, {1.0f, 0.0f}, {-220.0f, 30.0f}, {320.0f, 100.0f}}, "Previous", menu::kInset,
        [turn] { turn(-1); }, 40.0f);
    menu::TextButton(
        card, "Next", {{0.5f, 0.0f}, {0.0f, 0.0f}, {220.0f, 30.0f}, {320.0f, 100.0f}}, "Next", menu::kInset,
        [turn] { turn(1); }, 40.0f);
}

}  // namespace

// The order here is the order on screen, and so decides which page an achievement is on. The list
// is built at the first call and kept, so references to it stay valid while the game runs. Each
// entry points to the id string in GooglePlayGamesIDS and does not copy it, so the service is
// asked with the very ids defined there.
const std::vector<AchievementText>& AchievementTexts() {
    using Ids = GooglePlayGamesIDS;
    static const std::vector<AchievementText> texts{
        {&Ids::achievement_welcome, "Welcome aboard", "Sign in to the games service"},
        {&Ids::achievement_your_1_level, "First flight", "Start a level"},
        {&Ids::achievement_moon, "Moonwalker", "Start a level on the moon"},
        {&Ids::achievement_mars, "Red dust", "Start a level on mars"},
        {&Ids::achievement_space, "Deep space", "Start a level in space"},
        {&Ids::achievement_saturn, "Ringside", "Start a level on saturn"},
        {&Ids::achievement_play_10_level, "10 levels open", "Unlock 10 levels"},
        {&Ids::achievement_play_20_level, "20 levels open", "Unlock 20 levels"},
        {&Ids::achievement_play_30_level, "30 levels open", "Unlock 30 levels"},
        {&Ids::achievement_play_40_level, "40 levels open", "Unlock 40 levels"},
        {&Ids::achievement_play_50_level, "50 levels open", "Unlock 50 levels"},
        {&Ids::achievement_play_60_level, "60 levels open", "Unlock 60 levels"},
        {&Ids::achievement_play_70_level, "70 levels open", "Unlock 70 levels"},
        {&Ids::achievement_play_80_level, "80 levels open", "Unlock 80 levels"},
        {&Ids::achievement_play_90_level, "90 levels open", "Unlock 90 levels"},
        {&Ids::achievement_play_100_level, "100 levels open", "Unlock 100 levels"},
        {&Ids::achievement_reach_level_5, "Level 5", "Start level 5 of a stage"},
        {&Ids::achievement_reach_level_10, "Level 10", "Start level 10 of a stage"},
        {&Ids::achievement_reach_level_15, "Level 15", "Start level 15 of a stage"},
        {&Ids::achievement_reach_level_20, "Level 20", "Start level 20 of a stage"},
        {&Ids::achievement_reach_level_25, "Level 25", "Start level 25 of a stage"},
        {&Ids::achievement_reach_level_30, "Level 30", "Start level 30 of a stage"},
        {&Ids::achievement_reach_level_35, "Level 35", "Start level 35 of a stage"},
        {&Ids::achievement_reach_level_40, "Level 40", "Start the last level of a stage"},
        {&Ids::achievement_reach_2000_points, "2000 points", "More than 2000 points on one stage"},
        {&Ids::achievement_reach_4000_points, "4000 points", "More than 4000 points on one stage"},
        {&Ids::achievement_reach_6000_points, "6000 points", "More than 6000 points on one stage"},
        {&Ids::achievement_reach_8000_points, "8000 points", "More than 8000 points on one stage"},
        {&Ids::achievement_reach_10000_points, "10000 points", "More than 10000 points on one stage"},
        {&Ids::achievement_reach_12000_points, "12000 points", "More than 12000 points on one stage"},
        {&Ids::achievement_reach_14000_points, "14000 points", "More than 14000 points on one stage"},
        {&Ids::achievement_reach_16000_points, "16000 points", "More than 16000 points on one stage"},
        {&Ids::achievement_reach_18000_points, "18000 points", "More than 18000 points on one stage"},
        {&Ids::achievement_reach_20000_points, "20000 points", "More than 20000 points on one stage"},
        {&Ids::achievement_play_10_minutes, "10 minutes", "Play for more than 10 minutes"},
        {&Ids::achievement_play_20_minutes, "20 minutes", "Play for more than 20 minutes"},
        {&Ids::achievement_play_30_minutes, "Half an hour", "Play for more than 30 minutes"},
        {&Ids::achievement_play_60_minutes, "An hour", "Play for more than an hour"},
    };
    return texts;
}

// Stores the two functions themselves: a screen is built anew at each call and so shows the scores
// and unlocks of that moment. Both service pointers are used without a test, so they must be set
// before this runs.
void InstallOnlineScreens(const LocalServices& services) {
    services.games->openLeaderboards = OpenLeaderboards;
    services.games->openAchievements = OpenAchievements;
    services.ads->SetPresenter(std::make_shared<HouseAds>());
}

}  // namespace rb

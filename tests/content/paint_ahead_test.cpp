/*
 * Checks which pictures are chosen for painting ahead, depending on the stored stage and tutorial
 * preferences and on whether the menu comes first. Each case gets a new engine, stores its
 * preferences, calls PaintPicturesAhead once and then looks at which pictures carry a pending
 * painting.
 */
#include <gtest/gtest.h>

#include "content/art/art.hpp"
#include "content/content.hpp"
#include "foundation/constants.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

// A picture handed over for painting ahead has its ahead member set. The path must be a registered
// one, since the result is used unchecked.
bool Listed(const char* path) { return Resources::LoadPicture(path)->ahead != nullptr; }

// Only what the first screen and the coming flight show is painted ahead: a picture never shown
// would only take memory.
TEST(PaintAhead, TheMenusButtonsTheFlightsPicturesAndTheTutorialOnlyWhileItIsToCome) {
    struct Case {
        const char* name;
        int stage;
        int tutorial;  // -1: a first start, no preferences yet
        bool menuFirst;
        // The expected outcome: whether each backdrop and the tutorial's pages are painted ahead.
        bool moon, mars, tutorialPages;
    };
    // The menu cases expect both backdrops, one for the flight and one for the advert. Those
    // without the menu expect only the stored stage's: 0 gives the moon, 1 gives mars.
    const Case cases[] = {
        {"a first start: the menu, its advert for mars", 0, -1, true, true, true, true},
        {"mars after the tutorial: the menu, its advert for the moon", 1, 0, true, true, true, false},
        {"a moon level opened straight away", 0, 1, false, true, false, false},
        {"a mars level opened straight away", 1, 0, false, false, true, false},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        test::TestEngine engine(dir.Path());
        RegisterContent(*engine);
        engine->prefs.SetInt(Constants::PlayerPref_stage, c.stage);
        // For -1 the key stays unset, which is not the same as storing -1.
        if (c.tutorial >= 0) engine->prefs.SetInt(Constants::PlayerPref_tutorial, c.tutorial);
        art::PaintPicturesAhead(*engine, c.menuFirst);
        EXPECT_TRUE(Listed(art::kHull)) << c.name;
        EXPECT_TRUE(Listed(art::kMeteorit)) << c.name;
        EXPECT_EQ(Listed(art::kMoonBackdrop), c.moon) << c.name;
        EXPECT_EQ(Listed(art::kMarsBackdrop), c.mars) << c.name;
        EXPECT_EQ(Listed(art::kTutorialLanding), c.tutorialPages) << c.name;
        EXPECT_EQ(Listed(art::kIconSettings), c.menuFirst) << c.name << ": the menu's buttons";
        EXPECT_EQ(Listed(art::kIconStar), c.menuFirst) << c.name;
        EXPECT_FALSE(Listed(art::kIconClose)) << c.name << ": not on the menu's first screen";
        // The pixels are the picture's whoever painted them.
        const Picture* hull = Resources::LoadPicture(art::kHull);
        EXPECT_EQ(hull->Pixels().size(), static_cast<std::size_t>(hull->width * hull->height)) << c.name;
    }
}

}  // namespace
}  // namespace rb

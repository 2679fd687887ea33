/*
 * Shows toasts through Toast::ShowMessage and checks their text, place, lifetime and replacement,
 * then how broken templates are refused. Toasts are found by their tag and read by child position,
 * so the helpers depend on the nesting the template builds. The fixture registers the real
 * template before each of its tests; the template test sets up its own engine for each case
 * instead. Time moves just when the engine runs frames, 60 to the second.
 */
#include <gtest/gtest.h>

#include "content/message_templates.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/text_label.hpp"
#include "tests/support/test_engine.hpp"
#include "ui/game/toast.hpp"

namespace rb {
namespace {

class ToastTest : public ::testing::Test {
protected:
    void SetUp() override { engine->resources.AddTemplate(Toast::kTemplatePath, BuildToastMessageTemplate); }

    std::vector<GameObject*> Shown() { return engine->FindAllWithTag(Toast::kTag); }
    // The label sits three levels down: toast, box, one object between, label. A new layer in the
    // template breaks this path.
    static std::string TextOf(const GameObject& toast) {
        return toast.Child(0).Child(0).Child(0).GetComponent<TextLabel>()->Text();
    }
    static RectTransform& BoxOf(const GameObject& toast) { return *toast.Child(0).GetComponent<RectTransform>(); }

    test::TempDir dir;
    test::TestEngine engine{dir.Path()};
};

TEST_F(ToastTest, ShowsTheMessageAtTheBottomUntilItsTimeIsOver) {
    Toast::ShowMessage("Signed in", Toast::Position::bottom, 1.0f);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(TextOf(*Shown()[0]), "Signed in");
    EXPECT_EQ(BoxOf(*Shown()[0]).AnchorMin(), (Vec2{0.5f, 0.0f}));
    EXPECT_EQ(BoxOf(*Shown()[0]).AnchoredPosition(), (Vec2{0.5f, 100.0f}));
    // 59 frames are about 0.98 s, still short of the 1 s asked for; the 60th frame reaches it and
    // the toast must be gone.
    engine.Frames(59);
    EXPECT_EQ(Shown().size(), 1u);
    engine.Frames(1);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ToastTest, ANewToastReplacesTheOneOnScreen) {
    Toast::ShowMessage("first", Toast::Position::bottom, 5.0f);
    Toast::ShowMessage("second", Toast::Position::bottom, 1.0f);
    engine.Frames(1);
    ASSERT_EQ(Shown().size(), 1u) << "two calls in one frame leave the second";
    EXPECT_EQ(TextOf(*Shown()[0]), "second");

    Toast::ShowMessage("third", Toast::Position::top, 0.5f);
    engine.Frames(1);
    ASSERT_EQ(Shown().size(), 1u) << "a toast with a longer time left goes at once";
    EXPECT_EQ(TextOf(*Shown()[0]), "third");
    // The second toast would still have had about half a second left here, so an empty screen
    // shows it was removed and not just covered.
    engine.Seconds(0.5);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ToastTest, OnlyTopIsPlacedAtTheTop) {
    RectTransform& box = engine->ActiveScene().CreateObject("Box").AddComponent<RectTransform>();
    Toast::SetPosition(box, Toast::Position::top);
    EXPECT_EQ(box.AnchorMin(), (Vec2{0.5f, 1.0f}));
    EXPECT_EQ(box.AnchorMax(), (Vec2{0.5f, 1.0f}));
    EXPECT_EQ(box.AnchoredPosition(), (Vec2{0.5f, -100.0f}));
    // The box still stands at the top from the checks above, so the first pass must move both
    // anchor and offset back. Values other than top fall to the bottom, even one like -1.
    for (const int value : {1, 2, -1}) {
        Toast::SetPosition(box, static_cast<Toast::Position>(value));
        EXPECT_EQ(box.AnchorMax(), (Vec2{0.5f, 0.0f})) << value;
        EXPECT_EQ(box.AnchoredPosition(), (Vec2{0.5f, 100.0f})) << value;
    }
}

// A plain TEST, because the fixture's SetUp would register a working template.
TEST(ToastTemplate, AMissingOrMalformedTemplateLogsAndShowsNothing) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*build)(GameObject&);  // nullptr: no template at all
        const char* logged;
    };
    const Case cases[] = {
        {"missing", nullptr, "no toast template"},
        {"no box", [](GameObject&) {}, "has no message box"},
        {"box without rectangle", [](GameObject& root) { root.CreateChild("Box").CreateChild("C").CreateChild("T"); },
         "has no screen rectangle"},
        {"no label",
         [](GameObject& root) {
             // Has the full depth and the rectangle, so the label is the one thing left to miss.
             GameObject& box = root.CreateChild("Box");
             box.AddComponent<RectTransform>();
             box.CreateChild("C").CreateChild("T");
         },
         "has no text label"},
    };
    for (const Case& c : cases) {
        const test::TempDir dir;
        test::TestEngine engine(dir.Path());
        if (c.build != nullptr) engine->resources.AddTemplate(Toast::kTemplatePath, c.build);
        // Starts after the engine is up and is new for each case, so a message from an earlier
        // case can't satisfy the check.
        LogCapture log;
        Toast::ShowMessage("lost", Toast::Position::bottom, 1.0f);
        engine.Frames(1);
        EXPECT_TRUE(engine->FindAllWithTag(Toast::kTag).empty()) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.name;
    }
}

}  // namespace
}  // namespace rb

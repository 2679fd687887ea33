/*
 * Shows a floating text in a test scene and follows its position, alpha and removal frame by
 * frame, then tries the same call with no template and with one that lacks a label. ShowText finds
 * its template through the engine's resources, so a test must register it before the call.
 */
#include <gtest/gtest.h>

#include "content/message_templates.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/text_label.hpp"
#include "tests/support/test_engine.hpp"
#include "ui/game/animated_text.hpp"

namespace rb {
namespace {

TEST(AnimatedText, DriftsFadesBelowZeroAndGoesAfterTwoSeconds) {
    const test::TempDir dir;
    test::TestEngine engine(dir.Path());
    engine->resources.AddTemplate(AnimatedText::kTemplatePath, BuildAnimatedTextTemplate);
    AnimatedText::ShowText({2.0f, 30.0f}, "fuel 50%");
    ASSERT_EQ(engine->ActiveScene().Objects().size(), 1u);
    GameObject& text = *engine->ActiveScene().Objects()[0];
    Ref<GameObject> ref(&text);
    const TextLabel& label = *text.GetComponent<TextLabel>();
    EXPECT_EQ(label.Text(), "fuel 50%");
    EXPECT_EQ(text.Position(), (Vec3{2.0f, 30.0f, -9.0f}));

    // The drift is 0.01 a frame on both axes, 0.9 after 90 updates.
    engine.Frames(90);  // the first frame starts the text, 90 updates follow from it
    EXPECT_NEAR(text.Position().x, 2.0f + 0.9f, 1e-3);
    EXPECT_NEAR(text.Position().y, 30.0f + 0.9f, 1e-3);
    EXPECT_FLOAT_EQ(text.Position().z, -9.0f);
    EXPECT_NEAR(label.GetColor().a, 0.0f, 1e-5);
    // An alpha that goes from 1 to 0 in 90 updates is at 1 - 110 ÷ 90 = -0.22 after 20 more.
    engine.Frames(20);
    EXPECT_LT(label.GetColor().a, -0.2f) << "the alpha has no lower bound";
    engine.Frames(10);
    EXPECT_TRUE(ref);
    engine.Frames(1);
    EXPECT_FALSE(ref) << "removed 2 s after its first frame";
}

TEST(AnimatedText, WithoutAUsableTemplateShowsNothingAndSaysWhy) {
    const test::TempDir dir;
    test::TestEngine engine(dir.Path());
    LogCapture log;
    AnimatedText::ShowText({0.0f, 0.0f}, "no template");
    // This template exists but adds no label; both failures log the same message, hence the count
    // of 2.
    engine->resources.AddTemplate(AnimatedText::kTemplatePath, [](GameObject&) {});
    AnimatedText::ShowText({0.0f, 0.0f}, "a template without a label");
    engine.Frames(2);
    EXPECT_TRUE(engine->ActiveScene().Objects().empty());
    EXPECT_EQ(log.Count("no floating-text template with a text label at \"AnimatedText\""), 2);
}

}  // namespace
}  // namespace rb

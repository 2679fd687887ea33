#include <gtest/gtest.h>

#include <string>

#include "foundation/deployment_settings.hpp"
#include "platform/core/log.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

// A file is taken whole or not at all: a damaged one keeps none of the values read before the
// damage, so the game never runs on half a deployment.
TEST(DeploymentSettings, ADamagedFileGivesNoValueAndAnErrorNamingIt) {
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {R"({"AdMob_AppId": "app", "AdMob_Banner": 3})", "/AdMob_Banner: expected a string"},
        {R"({"AdMob_AppId": "app", )", "parse error"},
        {R"(["app"])", "expected a JSON object at the top"},
    };
    for (const auto& c : cases) {
        const test::TempDir dir;
        const auto file = dir.Path() / "deployment.json";
        test::WriteText(file, c.text);
        LogCapture log;
        const DeploymentSettings settings(file);
        EXPECT_EQ(settings.Get("AdMob_AppId"), "") << c.text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "deployment settings " + file.string() + " are unreadable"))
            << c.text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.problem)) << c.text;
    }
    const test::TempDir dir;
    test::WriteText(dir.Path() / "deployment.json", R"({"AdMob_AppId": "app"})");
    EXPECT_EQ(DeploymentSettings(dir.Path() / "deployment.json").Get("AdMob_AppId"), "app");
}

}  // namespace
}  // namespace rb

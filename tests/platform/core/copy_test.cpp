/*
 * Checks how objects are copied, from templates and from live objects. A Thruster keeps what a
 * copy must carry over in its data and what must start afresh beside it; the test changes both on
 * the template and then looks at the copy. Order matters too: the copy has to stand at its given
 * position by the time OnCreate runs, and its references have to lead into its own tree.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

// Scene data with a reference into its own template, and run-time state.
class Thruster : public Behaviour<Thruster> {
public:
    struct Data {
        float force = 1.0f;
        Ref<GameObject> nozzle;
    } data;
    int firedCount = 0;
    bool createdWithPosition = false;

    // Copied data still refers to the source's nozzle; the map swaps it for the matching object of
    // the copy.
    void RemapRefs(const CopyMap& map) override { map.Remap(data.nozzle); }

protected:
    void OnCreate() override { createdWithPosition = Object().Position().x == 5.0f; }
};

TEST(Copies, InstantiateCopiesSceneDataAndStartsRunTimeStateFresh) {
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    engine->resources.AddTemplate("Ship", [](GameObject& root) {
        root.tag = "Rocket";
        GameObject& nozzle = root.CreateChild("Nozzle");
        nozzle.SetLocalPosition(Vec2{0.0f, -1.0f});
        Thruster& thruster = root.AddComponent<Thruster>();
        thruster.data.force = 7.5f;
        thruster.data.nozzle = &nozzle;
        // A copy that carried this over would read 99 instead of the initial 0.
        thruster.firedCount = 99;
    });
    const GameObject* original = Resources::Template("Ship");
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(Resources::Template("Ship"), original) << "built once";

    GameObject& copy = Instantiate(*original, Vec2{5.0f, 2.0f}, 90.0f);
    Thruster* thruster = copy.GetComponent<Thruster>();
    ASSERT_NE(thruster, nullptr);
    EXPECT_EQ(copy.tag, "Rocket");
    EXPECT_FLOAT_EQ(thruster->data.force, 7.5f);
    EXPECT_EQ(thruster->firedCount, 0);
    EXPECT_TRUE(thruster->createdWithPosition) << "posed before its creation call";
    ASSERT_TRUE(thruster->data.nozzle);
    EXPECT_EQ(thruster->data.nozzle.Get(), copy.Find("Nozzle")) << "reference points into the copy";
    // World position: the copy stands at (5, 2), so the turned offset of (1, 0) gives (6, 2).
    const Vec3 nozzle = thruster->data.nozzle->Position();
    EXPECT_NEAR(nozzle.x, 6.0f, 1e-5f);  // (0, -1) turned by 90 degrees is (1, 0)
    EXPECT_NEAR(nozzle.y, 2.0f, 1e-5f);

    // A live object copies the same way, a scrolling backdrop relies on it.
    thruster->firedCount = 3;
    GameObject& second = Instantiate(copy);
    EXPECT_EQ(second.GetComponent<Thruster>()->firedCount, 0);
    EXPECT_EQ(second.GetComponent<Thruster>()->data.nozzle.Get(), second.Find("Nozzle"));
}

TEST(Copies, UnknownTemplateIsAnError) {
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    // Has to exist before the lookup whose error it is to catch.
    LogCapture log;
    EXPECT_EQ(Resources::Template("Nothing"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Nothing\""));
}

}  // namespace
}  // namespace rb

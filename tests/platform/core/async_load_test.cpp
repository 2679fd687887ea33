/*
 * Follows an asynchronous scene load through its two halves: while activation is held back the new
 * scene waits, uncreated, at progress 0.9 and the old one stays active; once released, a single
 * frame creates its components, notifies subscribers and then starts them. Counter's class-wide
 * totals, read inside the notification, show that order.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

class Counter : public Behaviour<Counter> {
public:
    static inline int created = 0;
    static inline int started = 0;

protected:
    void OnCreate() override { ++created; }
    void OnStart() override { ++started; }
};

TEST(AsyncLoad, ActivationIsHeldBackUntilReleased) {
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    // Static counts outlive a test, so they start from zero here.
    Counter::created = Counter::started = 0;
    engine->RegisterScene("Old", [](Scene& scene) { scene.CreateObject("OldThing"); });
    engine->RegisterScene("New", [](Scene& scene) { scene.CreateObject("NewThing").AddComponent<Counter>(); });
    engine->LoadScene("Old");
    engine.Frames(1);

    // No count can be -1, so a notification that never came fails the checks below.
    int createdWhenNotified = -1;
    int startedWhenNotified = -1;
    engine->SubscribeSceneLoaded([&](Scene&) {
        createdWhenNotified = Counter::created;
        startedWhenNotified = Counter::started;
    });
    auto load = engine->LoadSceneAsync("New");
    load->allowActivation = false;
    engine.Frames(10);
    EXPECT_EQ(engine->ActiveScene().Name(), "Old");
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(Counter::created, 0) << "built, but not created before activation";

    load->allowActivation = true;
    engine.Frames(1);
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(engine->ActiveScene().Name(), "New");
    EXPECT_EQ(createdWhenNotified, 1);
    EXPECT_EQ(startedWhenNotified, 0);
    EXPECT_EQ(Counter::started, 1);
    EXPECT_FLOAT_EQ(Time::TimeSinceLevelLoad(), 1.0f / 60.0f);
}

}  // namespace
}  // namespace rb

/*
 * Checks in which frame delayed calls, routines and timed destruction take effect. Each test
 * schedules work, then steps the engine by seconds or frames, 60 frames to the second, so half a
 * second ends at frame 30. The time scale slows or stops game time while the frame count runs on,
 * which makes a held wait visible as a later frame number.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

class Timed : public Behaviour<Timed> {
public:
    std::vector<std::uint64_t> frames;  // frames in which something ran
    void Mark() { frames.push_back(Time::FrameCount()); }
};

class TimingTest : public ::testing::Test {
protected:
    // The order of these three members matters: each is initialised from the one before it, and
    // they are destroyed in reverse.
    test::TempDir dir;
    test::TestEngine engine{dir.Path()};
    Timed& timed = engine->ActiveScene().CreateObject("T").AddComponent<Timed>();
};

TEST_F(TimingTest, OnceAndRepeatingCallsRunOnGameTime) {
    timed.Invoke("Once", 0.5f, [this] { timed.Mark(); });
    timed.InvokeRepeating("Tick", 1.0f, 1.0f, [this] { timed.Mark(); });
    EXPECT_TRUE(timed.IsInvoking("Tick"));
    engine.Seconds(3.0);
    // 0.5 s is frame 30 for the single call; the repeating one first runs after its delay of 1 s,
    // then every 60 frames.
    EXPECT_EQ(timed.frames, (std::vector<std::uint64_t>{30, 60, 120, 180}));
    EXPECT_FALSE(timed.IsInvoking("Once"));
    timed.CancelInvoke("Tick");
    engine.Seconds(2.0);
    // Two more seconds would have added two ticks had the cancel not held.
    EXPECT_EQ(timed.frames.size(), 4u);
}

TEST_F(TimingTest, CancelAllStopsEveryCallOfTheComponent) {
    timed.Invoke("A", 0.1f, [this] { timed.Mark(); });
    timed.InvokeRepeating("B", 0.1f, 0.1f, [this] { timed.Mark(); });
    timed.CancelInvoke();
    engine.Seconds(1.0);
    EXPECT_TRUE(timed.frames.empty());
}

TEST_F(TimingTest, CallsAndWaitsStandStillAtTimeScaleZero) {
    timed.InvokeRepeating("Tick", 0.5f, 0.5f, [this] { timed.Mark(); });
    // The component comes in as a parameter, not a capture: captures live in the temporary lambda,
    // which is gone by the time the routine resumes.
    timed.StartRoutine([](Timed& t) -> Routine {
        co_await WaitSeconds(0.5f);
        t.Mark();
    }(timed));
    Time::SetTimeScale(0.0f);
    engine.Seconds(5.0);
    EXPECT_TRUE(timed.frames.empty());
    Time::SetTimeScale(1.0f);
    engine.Seconds(0.5);
    // The 5 paused seconds still count 300 frames, then half a second of game time adds 30. The
    // call and the routine both mark frame 330.
    EXPECT_EQ(timed.frames, (std::vector<std::uint64_t>{330, 330}));
}

TEST_F(TimingTest, RoutineRunsToItsFirstWaitAtOnceAndZeroWaitEndsNextFrame) {
    std::vector<std::string> steps;
    engine.Frames(1);
    timed.StartRoutine([](std::vector<std::string>& out) -> Routine {
        out.push_back("begin@" + std::to_string(Time::FrameCount()));
        co_await WaitSeconds(0.0f);
        out.push_back("zero@" + std::to_string(Time::FrameCount()));
        co_await WaitSeconds(1.0f);
        out.push_back("second@" + std::to_string(Time::FrameCount()));
        co_await WaitSecondsUnscaled(0.5f);
        out.push_back("unscaled@" + std::to_string(Time::FrameCount()));
    }(steps));
    // Already there before another frame has run, since starting a routine runs it up to its first
    // co_await.
    EXPECT_EQ(steps, std::vector<std::string>{"begin@1"});
    engine.Frames(1);
    EXPECT_EQ(steps.back(), "zero@2");
    Time::SetTimeScale(0.5f);
    engine.Seconds(2.0);
    // From frame 2, one game second at scale 0.5 takes 120 frames.
    EXPECT_EQ(steps.back(), "second@122");  // one game second at half speed
    Time::SetTimeScale(0.0f);
    engine.Seconds(0.5);
    // With game time stopped, the unscaled wait still ends 30 frames after 122.
    EXPECT_EQ(steps.back(), "unscaled@152");
}

TEST_F(TimingTest, RoutinesAndCallsEndWithTheirComponentAndOnDeactivation) {
    int resumed = 0;
    timed.StartRoutine([](int& count) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++count;
        }
    }(resumed));
    timed.InvokeRepeating("Tick", 0.0f, 0.1f, [this] { timed.Mark(); });
    engine.Frames(2);
    EXPECT_EQ(resumed, 2);
    timed.Object().SetActive(false);
    engine.Frames(3);
    timed.Object().SetActive(true);
    engine.Frames(3);
    // The count also stays at 2 after reactivation: an ended routine does not pick up again.
    EXPECT_EQ(resumed, 2) << "deactivation ends routines";
    EXPECT_FALSE(timed.IsInvoking("Tick"));

    Timed& other = engine->ActiveScene().CreateObject("U").AddComponent<Timed>();
    other.StartRoutine([](int& count) -> Routine {
        co_await WaitSeconds(1.0f);
        ++count;
    }(resumed));
    // Destroyed during its one-second wait, so the increment must not happen in the two seconds
    // that follow.
    Destroy(other.Object());
    engine.Seconds(2.0);
    EXPECT_EQ(resumed, 2);
}

// The condition holds from the start, yet the routine does not pass it until a frame has run.
TEST_F(TimingTest, WaitUntilTestsFromTheNextFrame) {
    bool open = true;
    int passed = 0;
    timed.StartRoutine([](bool& gate, int& count) -> Routine {
        co_await WaitUntil([&gate] { return gate; });
        ++count;
    }(open, passed));
    EXPECT_EQ(passed, 0);
    engine.Frames(1);
    EXPECT_EQ(passed, 1);
}

// Schedules a call on another component from its own destruction call.
class LateScheduler : public Behaviour<LateScheduler> {
public:
    Timed* target = nullptr;

protected:
    void OnDestroy() override {
        target->Invoke("Late", 0.0f, [] {});
    }
};

TEST_F(TimingTest, ACallScheduledOnADestroyedComponentIsDropped) {
    GameObject& object = engine->ActiveScene().CreateObject("Both");
    Timed& first = object.AddComponent<Timed>();
    // Two late calls are tried on the same component: one from this sibling's OnDestroy, one made
    // directly after Destroy.
    object.AddComponent<LateScheduler>().target = &first;
    Destroy(object);
    first.Invoke("Late", 0.0f, [] {});
    EXPECT_FALSE(first.IsInvoking("Late"));
    engine.Frames(2);
    EXPECT_EQ(engine->ActiveScene().Objects().size(), 1u) << "only the fixture's own object is left";
}

TEST_F(TimingTest, DelayedDestroyRunsOnGameTimeAndToleratesAnEarlierEnd) {
    GameObject& later = engine->ActiveScene().CreateObject("Later");
    GameObject& gone = engine->ActiveScene().CreateObject("Gone");
    // The Ref turns false once the object is gone, where the plain reference could no longer be
    // used.
    Ref<GameObject> laterRef(&later);
    Destroy(later, 1.0f);
    Destroy(gone, 0.5f);
    // Ends the object ahead of its 0.5 s timer, which then comes due during the 59 frames below
    // and must find nothing to do.
    Destroy(gone);
    Time::SetTimeScale(0.0f);
    engine.Seconds(2.0);
    EXPECT_TRUE(laterRef) << "paused game time holds the destruction back";
    Time::SetTimeScale(1.0f);
    // 59 frames are just short of the one second; the 60th completes it.
    engine.Frames(59);
    EXPECT_TRUE(laterRef);
    engine.Frames(1);
    EXPECT_FALSE(laterRef);
}

}  // namespace
}  // namespace rb

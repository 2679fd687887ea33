/*
 * Pins down when the engine calls components and systems, and what loads, destruction,
 * deactivation and re-parenting do to those calls. Most checks go through one journal: a test sets
 * up objects, runs a counted number of frames and compares the entries with the expected order.
 * Within a frame that order is creation, start, physics steps, update, and last the destructions
 * asked for with Destroy. Several tests act from inside a callback, through the hooks of Probe,
 * which catches the engine in the middle of its own pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/switch.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

// Shared by the probes and the systems that write to it, so entries from different objects fall
// into one order; SetUp empties it for each test.
std::vector<std::string> journal;

// Writes every call it gets into the journal as "<label>.<call>".
class Probe : public Behaviour<Probe> {
public:
    // Part of what Instantiate copies, so a copied probe has its label and hooks before its
    // OnCreate.
    struct Data {
        std::string label;
        bool destroyObjectOnCreate = false;
        std::function<void(Probe&)> onCreate;
        std::function<void(Probe&)> onDestroy;
    } data;
    int updates = 0;  // run-time state

protected:
    void OnCreate() override {
        journal.push_back(data.label + ".create");
        if (data.destroyObjectOnCreate) Destroy(Object());
        if (data.onCreate) data.onCreate(*this);
    }
    void OnStart() override { journal.push_back(data.label + ".start"); }
    void OnUpdate() override {
        ++updates;
        journal.push_back(data.label + ".update");
    }
    void OnFixedUpdate() override { journal.push_back(data.label + ".fixed"); }
    void OnDestroy() override {
        journal.push_back(data.label + ".destroy");
        if (data.onDestroy) data.onDestroy(*this);
    }
};

// Sets the data after AddComponent. While a scene is being built, or on an inactive object,
// creation comes later and sees it; on an active object in a running scene OnCreate has already
// run with an empty label and no hook.
Probe& AddProbe(GameObject& object, const std::string& label, bool destroyOnCreate = false) {
    Probe& probe = object.AddComponent<Probe>();
    probe.data.label = label;
    probe.data.destroyObjectOnCreate = destroyOnCreate;
    return probe;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    test::TempDir dir;
    test::TestEngine engine{dir.Path()};
};

TEST_F(EngineTest, SceneLoadCreatesEveryObjectBeforeAnyFirstFrame) {
    engine->RegisterScene("S", [](Scene& scene) {
        GameObject& a = scene.CreateObject("A");
        AddProbe(a, "a1");
        AddProbe(a, "a2");
        AddProbe(a.CreateChild("Child"), "child");
        AddProbe(scene.CreateObject("B"), "b");
    });
    bool notified = false;
    engine->SubscribeSceneLoaded([&](Scene& scene) {
        EXPECT_EQ(scene.Name(), "S");
        EXPECT_EQ(journal.size(), 4u) << "notified after creation, before first frames";
        notified = true;
    });
    engine->LoadScene("S");
    engine.Frames(1);
    EXPECT_TRUE(notified);
    const std::vector<std::string> expected{
        "a1.create", "a2.create", "child.create", "b.create",  // creation, in tree and add order
        "a1.start",  "a2.start",  "child.start",  "b.start",   // first frames
        "a1.fixed",  "a2.fixed",  "child.fixed",  "b.fixed",   // one physics step of 1/60 s
        "a1.update", "a2.update", "child.update", "b.update"};
    EXPECT_EQ(journal, expected);
}

TEST_F(EngineTest, ObjectDestroyedDuringItsCreationGivesLaterComponentsNothing) {
    engine->RegisterScene("S", [](Scene& scene) {
        GameObject& a = scene.CreateObject("A");
        AddProbe(a, "first");
        AddProbe(a, "killer", true);
        AddProbe(a, "later");
        AddProbe(a.CreateChild("Child"), "child");
        AddProbe(scene.CreateObject("B"), "b");
    });
    engine->LoadScene("S");
    engine.Frames(2);
    // "later" and "child" come after the killer, so they are neither created nor destroyed. The
    // first frame ends with the destroy calls of the two that were created; in the second b alone
    // is left.
    const std::vector<std::string> expected{"first.create", "killer.create", "b.create",       "b.start", "b.fixed",
                                            "b.update",     "first.destroy", "killer.destroy", "b.fixed", "b.update"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(engine->ActiveScene().Objects().size(), 1u);
}

// Keeper leaves for the persistent scene and Front jumps to the head of the list while the load is
// going through that list. A pass by bare position would skip an object or meet one twice: with
// Keeper gone, B moves from position 1 to 0.
TEST_F(EngineTest, ObjectsMovedDuringCreationCostNoOtherObjectItsCreation) {
    engine->RegisterScene("S", [](Scene& scene) {
        AddProbe(scene.CreateObject("Keeper"), "keeper").data.onCreate = [](Probe& p) {
            Engine::Current().DontDestroyOnLoad(p.Object());
        };
        AddProbe(scene.CreateObject("B"), "b");
        AddProbe(scene.CreateObject("Front"), "front").data.onCreate = [](Probe& p) { p.Object().SetAsFirstSibling(); };
        AddProbe(scene.CreateObject("D"), "d");
    });
    engine->LoadScene("S");
    engine.Frames(1);
    for (const char* label : {"keeper", "b", "front", "d"}) {
        EXPECT_EQ(std::count(journal.begin(), journal.end(), std::string(label) + ".create"), 1) << label;
        EXPECT_EQ(std::count(journal.begin(), journal.end(), std::string(label) + ".start"), 1) << label;
    }
}

TEST_F(EngineTest, ObjectDeactivatedDuringItsCreationCreatesTheRestOnReactivation) {
    GameObject& object = engine->ActiveScene().CreateObject("O");
    object.SetActive(false);
    // Added while the object is inactive, so the hook is in place when SetActive(true) below
    // creates the component.
    AddProbe(object, "first").data.onCreate = [](Probe& p) { p.Object().SetActive(false); };
    AddProbe(object, "second");
    object.SetActive(true);
    engine.Frames(1);
    EXPECT_EQ(journal, std::vector<std::string>{"first.create"});
    // Picks up where creation broke off: first keeps its one create call, second gets its own, and
    // both start in the next frame.
    object.SetActive(true);
    engine.Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first.create", "second.create", "first.start", "second.start",
                                                 "first.fixed", "second.fixed", "first.update", "second.update"}));
}

TEST_F(EngineTest, LoadRequestedDuringALoadsCreationWaitsForTheNextFrame) {
    engine->RegisterScene("A", [](Scene& scene) {
        // Asks for B in the middle of A's own load; taking it up at once would replace A while its
        // objects are still being created.
        AddProbe(scene.CreateObject("Loader"), "a").data.onCreate = [](Probe&) { Engine::Current().LoadScene("B"); };
    });
    engine->RegisterScene("B", [](Scene& scene) { AddProbe(scene.CreateObject("B"), "b"); });
    engine->LoadScene("A");
    engine.Frames(1);
    EXPECT_EQ(engine->ActiveScene().Name(), "A");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.start"), 1) << "A had its first frame";
    engine.Frames(1);
    EXPECT_EQ(engine->ActiveScene().Name(), "B");
}

TEST_F(EngineTest, TwoLoadsInOneFrameFinishTheFirstScenesDestructions) {
    engine->RegisterScene("A", [](Scene& scene) {
        GameObject& object = scene.CreateObject("Doomed");
        // Doomed asks for its own destruction during creation, with the load of B already waiting.
        // That destruction still has to be carried out, once.
        AddProbe(object, "doomed", true);
        AddProbe(object.CreateChild("Inner"), "inner");
    });
    engine->RegisterScene("B", [](Scene& scene) { AddProbe(scene.CreateObject("B"), "b"); });
    engine->LoadScene("A");
    engine->LoadScene("B");
    engine.Frames(2);
    EXPECT_EQ(engine->ActiveScene().Name(), "B");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "doomed.destroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b.start"), 1);
}

TEST_F(EngineTest, ObjectsMadeWhileTheirSceneUnloadsNeverStart) {
    engine->RegisterScene("A", [](Scene& scene) {
        // Runs while A is being taken down: the scene can still be reached and takes a new object,
        // but that object gets neither a create nor a start call.
        AddProbe(scene.CreateObject("Spawner"), "spawner").data.onDestroy = [](Probe& p) {
            AddProbe(p.Object().GetScene()->CreateObject("Late"), "late");
        };
    });
    engine->RegisterScene("B", [](Scene& scene) { scene.CreateObject("B"); });
    engine->LoadScene("A");
    engine.Frames(1);
    engine->LoadScene("B");
    engine.Frames(2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "spawner.destroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "late.create"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "late.start"), 0);
}

TEST_F(EngineTest, NothingLeavesOrJoinsADestroyedTree) {
    GameObject& doomed = engine->ActiveScene().CreateObject("Doomed");
    GameObject& child = doomed.CreateChild("Child");
    AddProbe(child, "child");
    // Tries to pull the child out in the middle of the tree's destruction; child.destroy still has
    // to come exactly once.
    AddProbe(doomed, "doomed").data.onDestroy = [&child](Probe&) { child.SetParent(nullptr); };
    GameObject& bystander = engine->ActiveScene().CreateObject("Bystander");
    AddProbe(bystander, "bystander");
    engine.Frames(1);
    Destroy(doomed);
    // Has no effect because the new parent is already destroyed: the bystander stays a root and is
    // the one object left at the end.
    bystander.SetParent(&doomed);
    GameObject& copy = Instantiate(bystander, &doomed);
    GameObject& made = doomed.CreateChild("Made");
    AddProbe(made, "made");
    EXPECT_TRUE(copy.IsDestroyed() && made.IsDestroyed()) << "what joins a destroyed tree goes with it";
    engine.Frames(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "child.destroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "bystander.destroy"), 0);
    // The bystander's own create entry has an empty label, as OnCreate ran inside AddComponent; an
    // entry with this name could come just from the copy, which has the label from the start.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "bystander.create"), 0) << "the copy was never created";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "made.create"), 0);
    ASSERT_EQ(engine->ActiveScene().Objects().size(), 1u);
    EXPECT_EQ(engine->ActiveScene().Objects().front().get(), &bystander);
}

struct CountingSystem : EngineSystem {
    int steps = 0;
    int animations = 0;
    void FixedStep(float) override { ++steps; }
    void Animate(float, float) override { ++animations; }
};
// Each number makes a type of its own, and so a separate system to the engine.
template <int N>
struct LateSystem : CountingSystem {};

// Makes other systems on first use from inside its own calls, as a contact callback may.
struct SpawningSystem : EngineSystem {
    void FixedStep(float) override {
        Engine::Current().System<LateSystem<1>>();
        Engine::Current().System<LateSystem<2>>();
    }
    void Animate(float, float) override {
        Engine::Current().System<LateSystem<3>>();
        Engine::Current().System<LateSystem<4>>();
    }
};

TEST_F(EngineTest, SystemsMadeDuringAStepOrAnimationJoinTheNextOne) {
    engine->System<SpawningSystem>();
    engine.Frames(1);
    // In the first frame the late systems were made during the pass, so they have seen no call
    // yet. A frame here has one step and one animation, so the second brings the counts to 1.
    EXPECT_EQ(engine->System<LateSystem<1>>().steps, 0);
    EXPECT_EQ(engine->System<LateSystem<3>>().animations, 0);
    engine.Frames(1);
    EXPECT_EQ(engine->System<LateSystem<2>>().steps, 1);
    EXPECT_EQ(engine->System<LateSystem<4>>().animations, 1);
}

struct InnerSystem : EngineSystem {
    void FixedStep(float) override { journal.push_back("inner.step"); }
};
// Makes another system while it is being made itself.
struct OuterSystem : EngineSystem {
    // Asks the engine for a system while the engine is still making this one, so the inner system
    // is complete and in place first.
    OuterSystem() { Engine::Current().System<InnerSystem>(); }
    void FixedStep(float) override { journal.push_back("outer.step"); }
};

TEST_F(EngineTest, ASystemMadeByAnothersConstructionRunsBeforeIt) {
    // FindSystem just looks, whereas System makes what is missing, so this check has to come
    // first.
    EXPECT_EQ(engine->FindSystem<OuterSystem>(), nullptr);
    OuterSystem& outer = engine->System<OuterSystem>();
    EXPECT_EQ(engine->FindSystem<OuterSystem>(), &outer);
    EXPECT_EQ(&engine->System<OuterSystem>(), &outer) << "made once";
    ASSERT_NE(engine->FindSystem<InnerSystem>(), nullptr);
    engine.Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"inner.step", "outer.step"}));
}

TEST_F(EngineTest, DestructionTakesEffectAtTheEndOfTheFrame) {
    GameObject& object = engine->ActiveScene().CreateObject("Doomed");
    Probe& probe = AddProbe(object, "p");
    // Refs turn empty when their target goes, so they can still be asked after the frame, when
    // object and probe must not be touched.
    Ref<GameObject> objectRef(&object);
    Ref<Probe> probeRef(&probe);
    engine.Frames(1);
    journal.clear();

    Destroy(object);
    EXPECT_TRUE(objectRef) << "still there until the frame ends";
    EXPECT_TRUE(object.IsDestroyed());
    engine.Frames(1);
    EXPECT_EQ(journal, std::vector<std::string>{"p.destroy"}) << "no calls after Destroy";
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(probeRef);
    EXPECT_TRUE(engine->ActiveScene().Objects().empty());
}

TEST_F(EngineTest, DestroyingOneComponentLeavesItsObject) {
    GameObject& object = engine->ActiveScene().CreateObject("O");
    Probe& gone = AddProbe(object, "gone");
    AddProbe(object, "kept");
    engine.Frames(1);
    journal.clear();
    Destroy(gone);
    engine.Frames(1);
    // The destroyed component gets no further step or update, and its destroy call comes last, at
    // the end of the frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"kept.fixed", "kept.update", "gone.destroy"}));
    EXPECT_EQ(object.Components().size(), 1u);
}

TEST_F(EngineTest, ReferencesIntoAnUnloadedSceneReadAsEmpty) {
    engine->RegisterScene("S", [](Scene& scene) { AddProbe(scene.CreateObject("Kept"), "kept"); });
    engine->RegisterScene("T", [](Scene& scene) { scene.CreateObject("Other"); });
    engine->LoadScene("S");
    engine.Frames(1);
    Ref<GameObject> first(engine->ActiveScene().Objects().front().get());
    Ref<Probe> probe(first->GetComponent<Probe>());
    ASSERT_TRUE(first);
    engine->LoadScene("T");
    engine.Frames(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(probe);
    EXPECT_EQ(journal.back(), "kept.destroy");
}

TEST_F(EngineTest, ObjectMarkedToSurviveOutlivesSceneLoads) {
    engine->RegisterScene("S", [](Scene& scene) { AddProbe(scene.CreateObject("Keeper").CreateChild("Inner"), "k"); });
    engine->LoadScene("S");
    engine.Frames(1);
    GameObject* inner = engine->ActiveScene().Objects().front()->Find("Inner");
    // Marking a child moves its whole tree: the root, Keeper, goes to the persistent scene. The
    // second load of S then makes another Keeper, giving one root in each scene.
    engine->DontDestroyOnLoad(*inner);
    Ref<GameObject> keeper(&inner->Root());
    engine->LoadScene("S");
    engine.Frames(2);
    EXPECT_TRUE(keeper);
    EXPECT_EQ(engine->PersistentScene().Objects().size(), 1u);
    EXPECT_EQ(engine->ActiveScene().Objects().size(), 1u) << "the new copy is separate";
}

TEST_F(EngineTest, DeactivationStopsCallsAndReactivationResumesThem) {
    GameObject& parent = engine->ActiveScene().CreateObject("P");
    Probe& probe = AddProbe(parent.CreateChild("C"), "c");
    engine.Frames(1);
    // Switching off the parent silences the probe on the child: updates stays at 1 through three
    // frames and then goes on from there to 2.
    parent.SetActive(false);
    EXPECT_FALSE(probe.Object().ActiveInHierarchy());
    engine.Frames(3);
    EXPECT_EQ(probe.updates, 1);
    parent.SetActive(true);
    engine.Frames(1);
    EXPECT_EQ(probe.updates, 2);
}

TEST_F(EngineTest, InactiveObjectIsCreatedWhenFirstActivated) {
    engine->RegisterScene("S", [](Scene& scene) {
        GameObject& hidden = scene.CreateObject("Hidden");
        hidden.SetActive(false);
        AddProbe(hidden, "h");
    });
    engine->LoadScene("S");
    engine.Frames(2);
    EXPECT_TRUE(journal.empty());
    // Creation happens inside SetActive, without waiting for a frame.
    engine->ActiveScene().Objects().front()->SetActive(true);
    EXPECT_EQ(journal, std::vector<std::string>{"h.create"});
}

TEST_F(EngineTest, TimeScaleZeroRunsNoPhysicsStep) {
    Probe& probe = AddProbe(engine->ActiveScene().CreateObject("O"), "p");
    engine.Frames(1);
    journal.clear();
    Time::SetTimeScale(0.0f);
    engine.Frames(5);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p.fixed"), 0);
    EXPECT_EQ(probe.updates, 6) << "frames go on";
    Time::SetTimeScale(0.5f);
    journal.clear();
    // Four frames of 1/60 s at half speed add up to 2/60 s, enough for two steps of 1/60 s.
    engine.Frames(4);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p.fixed"), 2);
}

// Classes with only one of the two calls, with none, or with one from a shared base class.
class StepOnly : public Behaviour<StepOnly> {
protected:
    void OnFixedUpdate() override { journal.push_back("stepOnly.fixed"); }
};
// OnUpdate is overridden here and not in the leaf, yet Behaviour is given the leaf's class;
// however the engine finds out which calls a class has, it has to see inherited ones.
template <class Derived>
class Ticking : public Behaviour<Derived> {
protected:
    void OnUpdate() override { journal.push_back("ticking.update"); }
};
class TickingLeaf : public Ticking<TickingLeaf> {};
class Idle : public Behaviour<Idle> {};

TEST_F(EngineTest, EveryClassGetsTheCallsItHasInCreationOrder) {
    GameObject& object = engine->ActiveScene().CreateObject("O");
    AddProbe(object, "a");
    object.AddComponent<Idle>();
    object.AddComponent<TickingLeaf>();
    object.AddComponent<StepOnly>();
    AddProbe(engine->ActiveScene().CreateObject("Later"), "b");
    engine.Frames(1);
    journal.clear();
    engine.Frames(1);
    // The steps of all objects come before any update. StepOnly appears just in the first pass,
    // TickingLeaf just in the second, and Idle in neither.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.fixed", "stepOnly.fixed", "b.fixed", "a.update", "ticking.update",
                                                 "b.update"}));
}

TEST_F(EngineTest, UnknownSceneIsAnErrorAndKeepsTheActiveScene) {
    engine->ActiveScene().CreateObject("Still");
    LogCapture log;
    engine->LoadScene("Nowhere");
    engine.Frames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Nowhere\""));
    EXPECT_EQ(engine->ActiveScene().Objects().size(), 1u);
}

TEST_F(EngineTest, FindsActiveObjectsByTag) {
    Scene& scene = engine->ActiveScene();
    GameObject& a = scene.CreateObject("A");
    a.tag = "Rock";
    GameObject& b = scene.CreateObject("B").CreateChild("B1");
    b.tag = "Rock";
    GameObject& c = scene.CreateObject("C");
    c.tag = "Rock";
    // Matches by tag but is inactive, so neither search returns it; B1 shows that children are
    // searched as well, in tree order.
    c.SetActive(false);
    EXPECT_EQ(engine->FindWithTag("Rock"), &a);
    EXPECT_EQ(engine->FindAllWithTag("Rock"), (std::vector<GameObject*>{&a, &b}));
    EXPECT_EQ(engine->FindWithTag("Platform"), nullptr);
}

}  // namespace
}  // namespace rb

namespace rb {
namespace {

// Lookups by class compare class identities: a control is found as itself and as a Selectable,
// never as another control or another component.
TEST(ComponentLookup, FindsAComponentByItsClassAndAControlByItsBase) {
    const test::TempDir dir;
    test::TestEngine engine(dir.Path());
    GameObject& object = engine->ActiveScene().CreateObject("Controls");
    Probe& probe = object.AddComponent<Probe>();
    Switch& toggle = object.AddComponent<Switch>();
    Button& button = object.AddComponent<Button>();
    EXPECT_EQ(object.GetComponent<Probe>(), &probe);
    EXPECT_EQ(object.GetComponent<Button>(), &button);
    // Both controls are Selectables; the one added first wins.
    EXPECT_EQ(object.GetComponent<Selectable>(), &toggle);
    EXPECT_EQ(object.GetComponents<Selectable>(), (std::vector<Selectable*>{&toggle, &button}));
    // A cast to the wrong class gives null, also between two controls that share a base.
    EXPECT_EQ(ComponentCast<Button>(static_cast<Component*>(&toggle)), nullptr);
    EXPECT_EQ(ComponentCast<Selectable>(static_cast<const Component*>(&probe)), nullptr);
    // Every component matches the root class, so the first one added is returned.
    EXPECT_EQ(object.GetComponent<Component>(), &probe);
}

}  // namespace
}  // namespace rb

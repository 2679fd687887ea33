/*
 * Steps hazards through an engine frame by frame and checks the velocities, lifetimes and flight
 * outcomes they produce. The fixture's tests mostly load a scene of one object without gravity,
 * run frames and read the components back. The whole flights install a level as the moon's level 0
 * and let Fly or FlyScript play it until there is an outcome. In both, the scene or level has to
 * be registered before it is loaded, and a frame has to run before its result is read. Sixty
 * frames make one second, which is how frame counts and times are matched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content/content.hpp"
#include "flight/black_hole_collision.hpp"
#include "flight/box.hpp"
#include "flight/explosion.hpp"
#include "flight/meteorit_controller.hpp"
#include "flight/meteorit_spawner.hpp"
#include "flight/platform_lin_movement.hpp"
#include "flight/platform_rot_movement.hpp"
#include "flight/rocket.hpp"
#include "flight/wall_collision.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/particle_emitter.hpp"
#include "tests/support/flight_level.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

// Counts the contacts its object ends with an object that is no longer in the sky.
class RestProbe : public Behaviour<RestProbe> {
public:
    // Stays 0 when a contact ends while the other object is still active, and also when it ends
    // without any callback. The shower test relies on the second case.
    int endedWithAnInactive = 0;

protected:
    void OnContactEnd(const Contact& contact) override {
        // A contact without another object is not counted, and the null test must come first
        // because the active state is read through the same pointer.
        if (contact.other && !contact.other->ActiveInHierarchy()) ++endedWithAnInactive;
    }
};

class HazardTest : public ::testing::Test {
protected:
    // Gravity is zero so that hazards move only by the velocities they are given. A test that
    // needs things to fall sets gravity again after this.
    void SetUp() override {
        RegisterContent(*engine);
        Physics2D::SetGravity({});
    }
    // Loads a scene of one object built by `build`, and runs its first frame.
    GameObject& One(const std::function<void(GameObject&)>& build) {
        // The builder is captured by value, so the registered scene does not depend on the
        // caller's temporary std::function. Calling this again registers the same name anew, which
        // the loop over the sliding platforms uses.
        engine->RegisterScene("Hazard", [build](Scene& scene) { build(scene.CreateObject("Hazard")); });
        engine->LoadScene("Hazard");
        engine.Frames(1);
        // The object belongs to the active scene, so the reference is good only until the next
        // load.
        return *engine->ActiveScene().Objects().front();
    }
    // The body starts as static on purpose: the sliding test then proves that the movement
    // component itself made it kinematic.
    static void Plank(GameObject& object) {
        object.AddComponent<Rigidbody2D>().data.type = BodyType::Static;
        object.AddComponent<Collider2D>().data.size = {4.0f, 0.5f};
    }
    // Searches from the scene's root and returns plain pointers into the scene. Ask again after
    // frames that may add or remove objects instead of keeping the vector.
    template <class T>
    std::vector<T*> All() {
        return engine->ActiveScene().Root().GetComponentsInChildren<T>();
    }

    // Declared before the engine, so the directory exists when the engine is built on its path and
    // outlives it: members are destroyed in reverse order.
    test::TempDir dir;
    test::TestEngine engine{dir.Path()};
};

TEST_F(HazardTest, SlidingPlatformsMoveByVelocityAlongOneAxis) {
    const struct {
        bool moveHori;
        float amplitude;
    } cases[] = {{true, 2.0f}, {false, 2.0f}, {true, 0.0f}};
    for (const auto& c : cases) {
        // Capturing the case by reference is fine here because the scene is built inside this
        // call, while the case is still alive.
        GameObject& platform = One([&](GameObject& o) {
            Plank(o);
            o.AddComponent<PlatformLinMovement>().data = {c.amplitude, c.moveHori, 0.05f};
        });
        Rigidbody2D& body = *platform.GetComponent<Rigidbody2D>();
        // A static body in Box2D does not move by its velocity, so without this change of type the
        // platform would stand still.
        EXPECT_EQ(body.Type(), BodyType::Kinematic);
        EXPECT_EQ(body.Velocity(), (Vec2{})) << "sin(0) on the first frame";
        engine.Frames(10);
        // The phase grows by 0.05 a frame. Ten frames after sin(0) it is 0.5, so an amplitude of 2
        // gives 2 * sin(0.5), about 0.96 units a second.
        const float s = c.amplitude * std::sin(10 * 0.05f);
        EXPECT_NEAR(body.Velocity().x, c.moveHori ? s : 0.0f, 1e-5f);
        EXPECT_NEAR(body.Velocity().y, c.moveHori ? 0.0f : s, 1e-5f);
        // Exact equality works here: a velocity of zero adds nothing to the position, so no
        // rounding can creep in.
        if (c.amplitude == 0.0f) { EXPECT_EQ(platform.Position(), (Vec3{})) << "no amplitude, no motion"; }
    }
}

TEST_F(HazardTest, SwingingPlatformsStayWithinTheirAmplitude) {
    GameObject& platform = One([](GameObject& o) {
        Plank(o);
        o.AddComponent<PlatformRotMovement>().data = {12.0f, 0.07f};
    });
    float widest = 0.0f;
    for (int i = 0; i < 200; ++i) {
        engine.Frames(1);
        // The small slack is for float rounding of the angle, not for overshoot.
        EXPECT_LE(std::fabs(platform.Rotation()), 12.0f + 1e-3f);
        widest = std::max(widest, std::fabs(platform.Rotation()));
    }
    // The upper bound alone would also pass for a platform that never turns, so the swing must
    // come within 0.1 degree of its full 12.
    EXPECT_GT(widest, 11.9f);
}

TEST_F(HazardTest, MeteoritesFallFromTheSkyOncePerSecondAndLastTenSeconds) {
    One([](GameObject& o) { o.AddComponent<MeteoritSpawner>(); });
    int spawned = 0;
    // 720 frames are 12 s. The helper has already run the spawner's first frame, so frame 0 of
    // this loop is the one after it.
    for (int frame = 0; frame < 720; ++frame) {
        engine.Frames(1);
        for (MeteoritController* m : All<MeteoritController>()) {
            // A new one has not been moved by a physics step yet.
            const GameObject& object = m->Object();
            // A height of exactly 60 marks a meteorite thrown in this frame. Falling at 5 units a
            // second or more, it has left that height after its first step, so it is counted once.
            if (object.Position().y != 60.0f) continue;
            ++spawned;
            EXPECT_GE(object.Position().x, -40.0f);
            EXPECT_LE(object.Position().x, 40.0f);
            const Vec2 v = object.GetComponent<Rigidbody2D>()->Velocity();
            EXPECT_LE(std::fabs(v.x), 3.5f);
            // The downward speed is a whole number from 5 to 9, and no step has changed it yet, so
            // the floats can be compared exactly.
            EXPECT_TRUE(v.y == -5.0f || v.y == -6.0f || v.y == -7.0f || v.y == -8.0f || v.y == -9.0f) << v.y;
        }
        if (frame == 0) { EXPECT_EQ(spawned, 1) << "the first one at the next frame"; }
    }
    EXPECT_EQ(spawned, 13) << "then one every second: at 1, 2, ... 12 s";
    EXPECT_EQ(All<MeteoritController>().size(), 11u) << "those of 0 and 1 s are gone: each goes 10 s after it came";
}

TEST_F(HazardTest, TheBoxTakesTheFirstRockAndWinsOnlyWhenLoaded) {
    // The rocket is at y 20, far from the rocks and the platform at the origin, and nothing falls
    // without gravity. The contacts this test is about are the ones it sends.
    test::UseLevel(*engine, Stage::moon, 0, R"({"rocket": {"position": [0, 20]}, "objects": [
        {"name": "Box", "attachTo": "Rocket", "position": [0, -2], "body": "dynamic",
         "shapes": [{"type": "box", "size": [0.9, 0.5]}], "components": {"Box": {}}}]})");
    engine->RegisterScene("Stuff", [](Scene& scene) {
        scene.CreateObject("Platform").tag = "Platform";
        for (const char* name : {"First", "Second"}) {
            GameObject& rock = scene.CreateObject(name);
            rock.tag = "Rock";
            rock.AddComponent<Rigidbody2D>();
        }
        // The level's template is put straight into this scene, so the rocket and its box exist
        // without loading the game scene.
        Instantiate(*Resources::Template("Levels/moon/level00"), &scene.Root());
    });
    engine->LoadScene("Stuff");
    engine.Frames(1);
    Box& box = *All<Box>().front();
    const auto touch = [&](const char* name) {
        // Delivers a contact to the box by the other object's name, which gives the test full
        // control over the order of touches. The platform needs no collider for this.
        Engine::SendContact(box.Object(), Contact{engine->ActiveScene().Root().Find(name), {}, {}, {}}, true);
    };
    // The order matters: the platform is touched once before any rock is taken, to show that the
    // same touch wins only later, with the box loaded.
    touch("Platform");
    EXPECT_FALSE(Rocket::Instance->DisableMovement()) << "an empty box on the platform does nothing";
    touch("First");
    touch("Second");
    ASSERT_TRUE(box.IsCollected());
    EXPECT_EQ(box.Rock()->name, "First");
    // The taken rock leaves the simulation so that physics cannot pull it away from the box. The
    // second rock stays simulated, which shows that it was left alone.
    EXPECT_FALSE(box.Rock()->GetComponent<Rigidbody2D>()->Simulated());
    EXPECT_FALSE(box.Rock()->GetComponent<Rigidbody2D>()->IsAwake()) << "put to sleep";
    EXPECT_TRUE(engine->ActiveScene().Root().Find("Second")->GetComponent<Rigidbody2D>()->Simulated());
    // The rock is placed at the box during a frame, so one has to run before the positions can be
    // compared.
    engine.Frames(1);
    EXPECT_EQ(box.Rock()->Position(), box.Object().Position()) << "the rock rides in the box";
    touch("Platform");
    EXPECT_TRUE(Rocket::Instance->DisableMovement());
    // Disabled movement alone does not tell how the flight ended. The rocket object still being
    // active is what marks this as a win.
    EXPECT_TRUE(Rocket::Instance->Object().ActiveSelf()) << "won, not lost";
}

// Counts what touches its object, so a test can tell "ignored" from "never touched".
class ContactCount : public Behaviour<ContactCount> {
public:
    int touches = 0;

protected:
    void OnContactBegin(const Contact&) override { ++touches; }
};

TEST(Hazards, BlackHolesAndWallsIgnoreEverythingButTheRocket) {
    // Meteorites rain into a black hole and a rock drops onto a wall while the rocket stands.
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    // Equal left and right edges pin the shower's throws to x -12, above the black hole. The rock
    // has 6 - 0.4 - 3.5 = 2.1 units to fall to the wall, about 1.45 s at the moon's gravity of 2,
    // so it lands well within the four-second stay that ends the flight.
    test::UseLevel(*engine, Stage::moon, 0, R"({"rocket": {"position": [0, 4.15]}, "objects": [
        {"name": "Platform", "tag": "Platform", "position": [0, 2.3], "shapes": [{"type": "box", "size": [5, 0.6]}]},
        {"name": "BlackHole", "position": [-12, 4], "shapes": [{"type": "circle", "radius": 1.5}], "components": {"BlackHoleCollision": {}}},
        {"name": "Shower", "components": {"MeteoritSpawner": {"spawnTime": 0.5, "leftEdge": -12, "rightEdge": -12, "height": 12}}},
        {"name": "Wall", "position": [12, 3], "shapes": [{"type": "box", "size": [4, 1]}], "components": {"WallCollision": {}}},
        {"name": "Rock", "tag": "Rock", "position": [12, 6], "body": "dynamic", "shapes": [{"type": "circle", "radius": 0.4}]}]})");
    ContactCount* hole = nullptr;
    ContactCount* wall = nullptr;
    FlightRun run;
    run.stage = Stage::moon;
    run.level = 0;
    // The counters can be added only from inside the flight, because the level's objects do not
    // exist before Fly has loaded the scene.
    const FlightResult result = Fly(*engine, run, [&](const Rocket&, double) {
        // The callback runs again and again during the flight. Without this return each call would
        // add new counters and lose the touches counted so far.
        if (hole != nullptr) return;
        GameObject& root = engine->ActiveScene().Root();
        hole = &root.GetComponentsInChildren<BlackHoleCollision>().at(0)->Object().AddComponent<ContactCount>();
        wall = &root.GetComponentsInChildren<WallCollision>().at(0)->Object().AddComponent<ContactCount>();
    });
    EXPECT_EQ(result.outcome, "won");
    // Guards the reads below: both pointers are still null if the callback never ran.
    ASSERT_NE(hole, nullptr);
    EXPECT_GT(hole->touches, 0) << "no meteorite reached the black hole";
    EXPECT_GT(wall->touches, 0) << "the rock never reached the wall";
}

TEST(Hazards, AMeteoriteThatHitsTheRocketDestroysIt) {
    // The rocket stands on its pad under a shower that falls straight onto it.
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    // Both edges are 0, so each meteorite starts directly above the rocket, and the empty script
    // leaves the rocket standing where it is.
    test::UseLevel(*engine, Stage::moon, 0, R"({"rocket": {"position": [0, 4.15]}, "objects": [
        {"name": "Platform", "tag": "Platform", "position": [0, 2.3], "shapes": [{"type": "box", "size": [5, 0.6]}]},
        {"name": "Shower", "components": {"MeteoritSpawner": {"spawnTime": 0.5, "leftEdge": 0, "rightEdge": 0, "height": 12}}}]})");
    const FlightResult result = test::FlyScript(*engine, Stage::moon, 0, "");
    EXPECT_EQ(result.outcome, "lost");
    // The first meteorite arrives about 2 s in; one that only knocked the rocket would let it stand
    // until later ones pushed it off the pad (about 8 s).
    EXPECT_LT(result.seconds, 2.5) << ResultLine(result);
}

TEST_F(HazardTest, AnExplosionRemovesItselfWhenItsAnimationIsDone) {
    LogCapture log;
    Explosion::CreateExplosion({3.0f, 4.0f, 1.0f});
    // Stops the test if there is no explosion, since front() on an empty vector is undefined.
    ASSERT_EQ(All<Explosion>().size(), 1u);
    // The explosion is placed two units above the point it is given: y 4 becomes 6, while x and z
    // stay.
    EXPECT_EQ(All<Explosion>().front()->Object().Position(), (Vec3{3.0f, 6.0f, 1.0f}));
    // It bursts into fire at once, and its emission has died out half a second later.
    ParticleEmitter& fire = *All<ParticleEmitter>().at(0);
    // The times add up: 0.1, 0.6, 1.4 and 1.6 s. The explosion is still there at 1.4 s and gone at
    // 1.6 s, so its life ends between the two.
    engine.Seconds(0.1);
    EXPECT_GT(fire.Particles().size(), 10u);
    engine.Seconds(0.5);
    EXPECT_EQ(fire.data.rate, 0.0f);
    engine.Seconds(0.8);  // 1.4 s in all
    EXPECT_EQ(All<Explosion>().size(), 1u);
    engine.Seconds(0.2);
    EXPECT_TRUE(All<Explosion>().empty());
    EXPECT_EQ(log.Count("done..."), 1);
}

// A shower on a wide plank: the meteorites land, roll and fall asleep there, are put away after
// ten seconds and thrown again. Each one thrown again is what a new one thrown there would be.
TEST_F(HazardTest, AMeteoriteThrownAgainIsAsANewOneThrownThere) {
    // Replaces the zero gravity of SetUp, without which the meteorites would not settle and fall
    // asleep on the plank.
    Physics2D::SetGravity({0.0f, -9.81f});
    GameObject& plank = One([](GameObject& o) {
        Plank(o);
        // Wide enough to catch the whole shower: a throw from x 40 drifting at 3.5 units a second
        // for ten seconds reaches x 75, and the plank ends at 100.
        o.GetComponent<Collider2D>()->data.size = {200.0f, 1.0f};
        o.AddComponent<MeteoritSpawner>();
        o.AddComponent<RestProbe>();
    });
    // Makes a new meteorite from the spawner's template at the same place and with the same
    // velocity, then compares the two Box2D bodies field by field. It must be called before the
    // thrown one takes a step, or position and velocity would already differ.
    const auto compare = [](const GameObject& thrownObject) {
        b2Body& thrown = thrownObject.GetComponent<Rigidbody2D>()->Body();
        GameObject& fresh =
            Instantiate(*Resources::Template(MeteoritSpawner::kTemplatePath), thrownObject.Position().XY(), 0.0f);
        Rigidbody2D& freshBody = *fresh.GetComponent<Rigidbody2D>();
        freshBody.SetVelocity(thrownObject.GetComponent<Rigidbody2D>()->Velocity());
        const b2Body& made = freshBody.Body();
        EXPECT_EQ(thrown.GetPosition(), made.GetPosition());
        EXPECT_EQ(thrown.GetAngle(), made.GetAngle());
        EXPECT_EQ(thrown.GetLinearVelocity(), made.GetLinearVelocity());
        EXPECT_EQ(thrown.GetAngularVelocity(), made.GetAngularVelocity());
        // A shape is stored in its body's frame by way of the world, so it carries the rounding of
        // the place its body was made: one thrown again keeps that of its first place.
        constexpr float kRounding = 1e-5f;
        EXPECT_NEAR(thrown.GetMass(), made.GetMass(), kRounding);
        EXPECT_NEAR(thrown.GetInertia(), made.GetInertia(), kRounding);
        EXPECT_NEAR(thrown.GetLocalCenter().x, made.GetLocalCenter().x, kRounding);
        EXPECT_NEAR(thrown.GetLocalCenter().y, made.GetLocalCenter().y, kRounding);
        EXPECT_EQ(thrown.GetType(), made.GetType());
        EXPECT_EQ(thrown.IsAwake(), made.IsAwake());
        EXPECT_EQ(thrown.IsEnabled(), made.IsEnabled());
        EXPECT_EQ(thrown.IsBullet(), made.IsBullet());
        EXPECT_EQ(thrown.GetContactList(), nullptr) << "the contacts it had are gone";
        const b2Fixture* a = thrown.GetFixtureList();
        const b2Fixture* b = made.GetFixtureList();
        // Walks both fixture lists in step and stops at the end of the shorter one. Both pointers
        // are null afterwards only if the lists were equally long.
        for (; a != nullptr && b != nullptr; a = a->GetNext(), b = b->GetNext()) {
            EXPECT_EQ(a->GetDensity(), b->GetDensity());
            EXPECT_EQ(a->GetFriction(), b->GetFriction());
            EXPECT_EQ(a->GetRestitution(), b->GetRestitution());
            EXPECT_EQ(a->IsSensor(), b->IsSensor());
            EXPECT_EQ(a->GetFilterData().categoryBits, b->GetFilterData().categoryBits);
            EXPECT_EQ(a->GetFilterData().maskBits, b->GetFilterData().maskBits);
            EXPECT_EQ(a->GetFilterData().groupIndex, b->GetFilterData().groupIndex);
            // The cast relies on the template's shapes being polygons. A template with circles
            // would need another comparison here.
            const auto& pa = static_cast<const b2PolygonShape&>(*a->GetShape());
            const auto& pb = static_cast<const b2PolygonShape&>(*b->GetShape());
            ASSERT_EQ(pa.m_count, pb.m_count);
            for (int i = 0; i < pa.m_count; ++i) {
                EXPECT_NEAR(pa.m_vertices[i].x, pb.m_vertices[i].x, kRounding);
                EXPECT_NEAR(pa.m_vertices[i].y, pb.m_vertices[i].y, kRounding);
            }
        }
        EXPECT_TRUE(a == nullptr && b == nullptr) << "as many fixtures";
        // The destroyed object can still be listed among the meteorites for a while, which is why
        // the loops below skip destroyed ones.
        Destroy(fresh);
    };

    std::vector<const MeteoritController*> seen;
    std::map<const MeteoritController*, int> thrownAt;    // frame of its last throw
    std::map<const MeteoritController*, bool> putAsleep;  // it lay asleep when last put away
    std::vector<int> firstLives, laterLives;              // frames from a throw to the put-away
    int thrownAgainAfterSleeping = 0;
    // Ends as soon as six second lives are complete. Each needs about twenty seconds from the
    // first throw and they follow a second apart, so 1800 frames, or 30 s, leave room for six.
    for (int frame = 1; frame <= 1800 && laterLives.size() < 6; ++frame) {
        std::vector<std::pair<const MeteoritController*, bool>> before;
        for (const MeteoritController* m : MeteoritController::All()) {
            if (m->Object().IsDestroyed()) continue;  // the new one made beside one thrown again
            // The awake state is noted before the frame, because the frame that puts a meteorite
            // away may change it.
            before.emplace_back(m, m->Object().GetComponent<Rigidbody2D>()->IsAwake());
        }
        engine.Frames(1);
        const auto& flying = MeteoritController::All();
        for (const auto& [m, awake] : before) {
            // A meteorite listed before the frame but not after it was put away in this frame. It
            // is kept rather than destroyed, so its object can still be read.
            if (std::find(flying.begin(), flying.end(), m) != flying.end()) continue;
            EXPECT_FALSE(m->Object().ActiveInHierarchy()) << "put away, it rests out of the game";
            (putAsleep.contains(m) ? laterLives : firstLives).push_back(frame - thrownAt[m]);
            // Being a key in this map means "has been put away before". It must be written after
            // the life is filed above, or a first life would count as a later one.
            putAsleep[m] = !awake;
        }
        for (const MeteoritController* m : flying) {
            const GameObject& object = m->Object();
            // The starting height marks a throw, as in the spawn test. The copies made for
            // comparison stand at the same height, so the destroyed check keeps them from being
            // taken for throws.
            if (object.IsDestroyed() || object.Position().y != 60.0f) continue;
            thrownAt[m] = frame;
            // A meteorite on its first throw is itself new, so there is nothing to compare yet.
            if (!putAsleep.contains(m)) continue;
            SCOPED_TRACE("thrown again at frame " + std::to_string(frame));
            if (putAsleep[m]) ++thrownAgainAfterSleeping;
            EXPECT_EQ(flying.back(), m) << "last among those in the sky, as a new one";
            EXPECT_EQ(engine->ActiveScene().Objects().back().get(), &object) << "last in the scene";
            EXPECT_TRUE(object.ActiveInHierarchy());
            for (const ParticleEmitter* trail : object.GetComponentsInChildren<ParticleEmitter>()) {
                EXPECT_TRUE(trail->Particles().empty()) << "the old trail is gone";
            }
            // Comes after the order checks because it creates another meteorite, which could then
            // be the last one in the list and in the scene.
            compare(object);
        }
    }
    EXPECT_GE(laterLives.size(), 6u) << "meteorites were thrown again";
    EXPECT_GE(thrownAgainAfterSleeping, 1) << "one of them lay asleep on the plank when it was put away";
    // The loops below compare with the first entry, so an empty list has to end the test here.
    ASSERT_FALSE(firstLives.empty());
    // Lives are compared as exact frame counts, so a timer that kept even one frame from an
    // earlier life would show.
    for (const int frames : firstLives) EXPECT_EQ(frames, firstLives.front());
    for (const int frames : laterLives) EXPECT_EQ(frames, firstLives.front()) << "as long as a new one";
    EXPECT_EQ(plank.GetComponent<RestProbe>()->endedWithAnInactive, 0)
        << "putting a meteorite away ends its contacts without word, as destroying it did";
}

}  // namespace
}  // namespace rb

/*
 * Steps a real physics world frame by frame and checks what scene objects see of it: positions
 * that follow their bodies, contacts, masses, forces, kinematic turning, joints and bodies that
 * leave the simulation. A test describes its scene in a builder, runs at least one frame so that
 * the scene is loaded, then looks objects up by name and moves or changes them. Probe components
 * append the contacts they receive to lists shared by the whole file, which are emptied before
 * each test. Expected numbers rest on steps of 1/60 s and mostly on a gravity of 10.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/joint2d.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

// Writes the contacts its object receives into a shared list as "<object>+<other>" / "-".
std::vector<std::string> contacts;
// Only beginnings add an entry here, while contacts also takes the ends, so the two lists share
// their indices only until the first contact ends.
std::vector<Vec2> relativeVelocities;

// Each side of a contact is told separately, and only a probed object writes it down: two probed
// objects that touch give two entries, a probed and an unprobed one give a single entry.
class ContactProbe : public Behaviour<ContactProbe> {
protected:
    void OnContactBegin(const Contact& c) override {
        contacts.push_back(Object().name + "+" + c.other->name);
        relativeVelocities.push_back(c.relativeVelocity);
    }
    void OnContactEnd(const Contact& c) override {
        // At the end of a contact the other object may be null, so it is tested before its name is
        // read.
        contacts.push_back(Object().name + "-" + (c.other ? c.other->name : std::string("?")));
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lists are globals and would carry the entries of the previous test into this one.
        // Gravity is set here for the same reason, since some tests change it; the engine exists
        // by now, because the fixture's members are constructed before SetUp runs.
        contacts.clear();
        relativeVelocities.clear();
        Physics2D::SetGravity({0.0f, -10.0f});
    }

    // Builds the objects in a scene that the next frame loads, so that their data is set before
    // their creation calls.
    void Load(const std::function<void(Scene&)>& build) {
        // Nothing is built yet when this returns. A test has to run a frame before it uses Find or
        // BodyCount.
        engine->RegisterScene("Test", build);
        engine->LoadScene("Test");
    }
    static GameObject& Ground(Scene& scene) {
        GameObject& ground = scene.CreateObject("Ground");
        // A box 1 high centred at -0.5 has its top at y 0, so heights in the tests are heights
        // above the ground. It gets no Rigidbody2D, yet it counts as a body in BodyCount.
        ground.SetPosition(Vec2{0.0f, -0.5f});
        Collider2D& c = ground.AddComponent<Collider2D>();
        c.data.size = {40.0f, 1.0f};
        ground.AddComponent<ContactProbe>();
        return ground;
    }
    static GameObject& Ball(Scene& scene, const std::string& name, Vec2 at) {
        GameObject& ball = scene.CreateObject(name);
        ball.SetPosition(at);
        ball.AddComponent<Rigidbody2D>();
        Collider2D& c = ball.AddComponent<Collider2D>();
        c.data.shape = ShapeType::Circle;
        // With this radius a ball at rest on the ground has its centre at y 0.5.
        c.data.radius = 0.5f;
        ball.AddComponent<ContactProbe>();
        return ball;
    }
    // The result is dereferenced unchecked, so the object must exist. Children are reached by
    // path, as in "Hull/Foot".
    GameObject& Find(const std::string& name) { return *engine->ActiveScene().Root().Find(name); }
    int BodyCount() { return engine->System<PhysicsWorld>().World().GetBodyCount(); }

    test::TempDir dir;
    test::TestEngine engine{dir.Path()};
};

TEST_F(PhysicsTest, ObjectFollowsItsBodyAndCodeMovesTheBody) {
    Load([](Scene& s) { Ball(s, "Ball", {0.0f, 10.0f}); });
    engine.Seconds(1.0);
    GameObject& ball = Find("Ball");
    // Semi-implicit Euler: 60 steps of 1/60 s under g = 10 fall 10 * (60 * 61 / 2) / 3600 units.
    EXPECT_NEAR(ball.Position().y, 10.0f - 10.0f * 61.0f / 120.0f, 1e-3f);
    EXPECT_NEAR(ball.GetComponent<Rigidbody2D>()->Velocity().y, -10.0f, 1e-3f);

    ball.SetPosition(Vec2{5.0f, 20.0f});
    // After one second the ball still moves at -10. Left so, it would drop another 10/60 = 0.17
    // units in the next frame and hide the small fall that is checked.
    ball.GetComponent<Rigidbody2D>()->SetVelocity({});
    engine.Frames(1);
    EXPECT_FLOAT_EQ(ball.Position().x, 5.0f);
    // One step from rest gives a speed of 10/60, and moving at that speed for 1/60 s covers
    // 10/3600 = 0.0028 units.
    EXPECT_NEAR(ball.Position().y, 20.0f - 10.0f / 3600.0f, 1e-4f);
}

TEST_F(PhysicsTest, ContactsReachTheObjectCarryingTheColliderAfterTheStep) {
    Load([](Scene& s) {
        Ground(s);
        Ball(s, "Ball", {0.0f, 2.0f});
    });
    engine.Seconds(1.0);
    // The order of the two entries matters below: index 0 of the velocities belongs to the
    // ground's probe and index 1 to the ball's, which sees the same velocity with the opposite
    // sign. The fall is 1.5 units, from a centre at 2 to one at 0.5.
    ASSERT_EQ(contacts, (std::vector<std::string>{"Ground+Ball", "Ball+Ground"}));
    // The ball hit the ground at about sqrt(2 * 10 * 1.5) = 5.5 units per second.
    EXPECT_NEAR(relativeVelocities[0].y, -5.5f, 0.3f) << "the ball moves down relative to the ground";
    EXPECT_NEAR(relativeVelocities[1].y, 5.5f, 0.3f);

    // Setting the position carries the ball out of the contact, and the end has to reach both
    // probes as the beginning did.
    Find("Ball").SetPosition(Vec2{0.0f, 8.0f});
    engine.Frames(2);
    EXPECT_EQ(contacts.size(), 4u);
    EXPECT_EQ(contacts[2], "Ground-Ball");
    EXPECT_EQ(contacts[3], "Ball-Ground");
}

TEST_F(PhysicsTest, AChainTouchesLikeOneColliderWhateverNumberOfItsEdgesAreTouched) {
    Load([](Scene& s) {
        GameObject& ground = s.CreateObject("Ground");
        Collider2D& chain = ground.AddComponent<Collider2D>();
        chain.data.shape = ShapeType::Chain;
        // Two edges meet at x 0, and the crate, 2 wide and centred there, lands on both. Still
        // each side must hear one beginning and, once the crate is lifted away, one end.
        chain.data.points = {{-5.0f, 0.0f}, {0.0f, 0.0f}, {5.0f, 0.0f}};
        ground.AddComponent<ContactProbe>();
        GameObject& crate = s.CreateObject("Crate");
        crate.SetPosition(Vec2{0.0f, 1.5f});
        crate.AddComponent<Rigidbody2D>();
        crate.AddComponent<Collider2D>().data.size = {2.0f, 1.0f};  // lies across the corner
        crate.AddComponent<ContactProbe>();
    });
    engine.Seconds(1.0);
    EXPECT_EQ(contacts, (std::vector<std::string>{"Ground+Crate", "Crate+Ground"}));
    Find("Crate").SetPosition(Vec2{0.0f, 8.0f});
    engine.Frames(2);
    EXPECT_EQ(contacts, (std::vector<std::string>{"Ground+Crate", "Crate+Ground", "Ground-Crate", "Crate-Ground"}));
}

TEST_F(PhysicsTest, ChildColliderOfABodyGetsItsOwnContactsOnly) {
    Load([](Scene& s) {
        Ground(s);
        GameObject& hull = s.CreateObject("Hull");
        hull.SetPosition(Vec2{0.0f, 3.0f});
        hull.AddComponent<Rigidbody2D>();
        hull.AddComponent<Collider2D>();
        hull.AddComponent<ContactProbe>();
        GameObject& foot = hull.CreateChild("Foot");
        foot.SetLocalPosition(Vec2{0.0f, -1.0f});
        // The underside of the foot lies 1 + 0.1 = 1.1 below the centre of the hull, while the
        // hull's own box reaches only 0.5 down. The foot alone meets the ground, so the probe on
        // the hull must stay silent.
        foot.AddComponent<Collider2D>().data.size = {2.0f, 0.2f};
        foot.AddComponent<ContactProbe>();
    });
    engine.Seconds(2.0);
    EXPECT_EQ(contacts, (std::vector<std::string>{"Ground+Foot", "Foot+Ground"}));
    EXPECT_NEAR(Find("Hull/Foot").Position().y, 0.1f, 0.02f) << "the foot rests on the ground, part of the hull's body";
    EXPECT_NEAR(Find("Hull").Position().y, 1.1f, 0.02f);
}

TEST_F(PhysicsTest, AnInactiveChildColliderTouchesNothingWhileItsBodyFlies) {
    Load([](Scene& s) {
        Ground(s);
        GameObject& hull = s.CreateObject("Hull");
        hull.SetPosition(Vec2{0.0f, 3.0f});
        hull.AddComponent<Rigidbody2D>();
        hull.AddComponent<Collider2D>();
        GameObject& leg = hull.CreateChild("Leg");
        leg.SetLocalPosition(Vec2{0.0f, -1.5f});
        // The leg reaches 1.5 + 0.5 = 2 units below the hull's centre. If it still collided, the
        // hull would come to rest at y 2 and not at 0.5.
        leg.AddComponent<Collider2D>().data.size = {0.2f, 1.0f};
        leg.AddComponent<ContactProbe>();
    });
    // The first frame creates the colliders, so the leg is switched off as part of a live body.
    // Its lower end starts at y 1 and cannot have touched the ground by then.
    engine.Frames(1);
    Find("Hull/Leg").SetActive(false);
    engine.Seconds(2.0);
    // The hull carries no probe here, which is why only the ground's side of the contact is
    // listed.
    EXPECT_EQ(contacts, std::vector<std::string>{"Ground+Hull"}) << "the leg went through the ground";
    EXPECT_NEAR(Find("Hull").Position().y, 0.5f, 0.02f) << "the hull itself rests on the ground";
}

TEST_F(PhysicsTest, DeactivatingStopsTheBodyAndEndsItsContactsDestroyingRemovesIt) {
    Load([](Scene& s) {
        Ground(s);
        // Placed at the height of its radius, the ball touches the ground from the start, and two
        // frames are enough for both beginnings.
        Ball(s, "Ball", {0.0f, 0.5f});
        Ball(s, "Other", {5.0f, 10.0f});
    });
    engine.Frames(2);
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_EQ(BodyCount(), 3);

    GameObject& other = Find("Other");
    other.SetActive(false);
    const float y = other.Position().y;
    Find("Ball").SetActive(false);
    engine.Frames(10);
    // Ten frames of gravity would have moved an active body; this one has to stay exactly where it
    // was switched off.
    EXPECT_FLOAT_EQ(other.Position().y, y);
    // Only the ground hears the end: the ball is inactive.
    EXPECT_EQ(contacts.back(), "Ground-Ball");

    other.SetActive(true);
    engine.Frames(1);
    EXPECT_LT(other.Position().y, y);
    Destroy(other);
    engine.Frames(1);
    // The ground and the ball are left. The ball is inactive but not destroyed, so its body still
    // counts.
    EXPECT_EQ(BodyCount(), 2);
}

TEST_F(PhysicsTest, AForceActsForOneStepAndTheSimulationSwitchFreezes) {
    // Without gravity the force below is the only thing that can change the velocity.
    Physics2D::SetGravity({});
    Load([](Scene& s) { Ball(s, "Ball", {0.0f, 0.0f}); });
    engine.Frames(1);
    Rigidbody2D& rb = *Find("Ball").GetComponent<Rigidbody2D>();
    const float mass = rb.Mass();
    // The mass equals the area of the circle, pi * 0.5 * 0.5 = 0.785, so a collider left at its
    // default density weighs one per square unit.
    ASSERT_NEAR(mass, kPi * 0.25f, 1e-4f);
    rb.AddForce({mass * 60.0f, 0.0f});
    // Three frames run, but only the first may feel the force. If it were kept, the speed would
    // come to 3 and not 1.
    engine.Frames(3);
    EXPECT_NEAR(rb.Velocity().x, 1.0f, 1e-4f) << "a = 60, for one step of 1/60 s";

    // The body still has its speed of 1 when the switch is turned off, so a position that stays
    // the same shows that it is no longer stepped.
    rb.SetSimulated(false);
    const float x = rb.Object().Position().x;
    engine.Frames(5);
    EXPECT_FLOAT_EQ(rb.Object().Position().x, x);
}

TEST_F(PhysicsTest, CentreOfMassMovesAndKeepsMassAndSurvivesMoreColliders) {
    Load([](Scene& s) {
        GameObject& box = s.CreateObject("Box");
        box.AddComponent<Rigidbody2D>();
        box.AddComponent<Collider2D>();
    });
    engine.Frames(1);
    GameObject& box = Find("Box");
    Rigidbody2D& rb = *box.GetComponent<Rigidbody2D>();
    const float mass = rb.Mass();
    rb.SetCenterOfMass({0.0f, -0.4f});
    EXPECT_FLOAT_EQ(rb.Mass(), mass);
    EXPECT_FLOAT_EQ(rb.CenterOfMass().y, -0.4f);
    // The fin has the same default collider as the box, so the mass doubles at once, without a
    // frame in between. The added collider must not replace the centre that was set by hand with a
    // computed one.
    box.CreateChild("Fin").AddComponent<Collider2D>();
    EXPECT_FLOAT_EQ(rb.CenterOfMass().y, -0.4f);
    EXPECT_FLOAT_EQ(rb.Mass(), 2.0f * mass);
}

TEST_F(PhysicsTest, AKinematicBodyTurnedByCodeTurnsDuringTheNextStepAndCarriesWhatStandsOnIt) {
    Physics2D::SetGravity({0.0f, -10.0f});
    Load([](Scene& s) {
        GameObject& plank = s.CreateObject("Plank");
        plank.AddComponent<Rigidbody2D>().data.type = BodyType::Kinematic;
        // The plank is 0.5 thick, so its top lies at 0.25 and a ball of radius 0.5 rests on it at
        // 0.75. Only the ball has a probe, hence the single entry in contacts at the end.
        plank.AddComponent<Collider2D>().data.size = {8.0f, 0.5f};
        Ball(s, "Ball", {2.0f, 0.75f});
    });
    engine.Frames(30);
    Rigidbody2D& plank = *Find("Plank").GetComponent<Rigidbody2D>();
    for (int i = 1; i <= 20; ++i) {
        // The new angle is reported at once by the body, while the object shows it only after the
        // next step has turned it there. Afterwards the angular velocity must be 0 again, or the
        // plank would turn on past the angle.
        plank.SetRotation(static_cast<float>(i));
        EXPECT_FLOAT_EQ(plank.Rotation(), static_cast<float>(i));
        engine.Frames(1);
        EXPECT_NEAR(Find("Plank").Rotation(), static_cast<float>(i), 1e-3f);
        EXPECT_EQ(plank.AngularVelocity(), 0.0f) << "it stops where it was sent";
    }
    // The ball at x 2 rose with the plank as it turned instead of being left in the air.
    EXPECT_GT(Find("Ball").Position().y, 0.75f + 0.3f);
    // An end or a second beginning would add entries, so a list of one also shows that the ball
    // never left the plank for a moment.
    EXPECT_EQ(contacts, std::vector<std::string>{"Ball+Plank"}) << "no contact lost while turning";
}

// A body the solver has flung out of the world (a joint that diverged gives one such numbers)
// leaves the simulation with a warning and keeps its last pose on its object: no number that is
// not finite ever reaches the object or the bodies it would touch.
TEST_F(PhysicsTest, ABodyFlungOutOfTheWorldLeavesTheSimulation) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The table brackets the limit of the world without naming it: a distance of 9.0e3 on each
    // axis is still inside, 2.0e4 on one axis is outside. A velocity that is not finite loses the
    // body wherever it is.
    const struct {
        const char* what;
        Vec2 at;
        Vec2 velocity;
        bool lost;
    } cases[] = {
        {"far away", {2.0e4f, 0.0f}, {}, true},
        {"far below", {0.0f, -2.0e4f}, {}, true},
        {"moving at NaN", {0.0f, 10.0f}, {nan, 0.0f}, true},
        {"moving at infinity", {0.0f, 10.0f}, {0.0f, -inf}, true},
        {"far but within the world", {9.0e3f, -9.0e3f}, {3.0f, 0.0f}, false},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case keeps a warning from an earlier one from being counted for
        // the last, which expects none.
        LogCapture log;
        // The builder runs in the frame below, within the same pass of the loop, so the reference
        // to c is still valid when the ball is placed.
        Load([&c](Scene& s) { Ball(s, "Ball", c.at); });
        engine.Frames(1);
        GameObject& ball = Find("Ball");
        Rigidbody2D& body = *ball.GetComponent<Rigidbody2D>();
        body.SetVelocity(c.velocity);
        engine.Frames(3);
        EXPECT_EQ(!body.Simulated(), c.lost) << c.what;
        EXPECT_EQ(log.Contains(LogLevel::Warning, "the body of \"Ball\" was flung out of the world"), c.lost) << c.what;
        EXPECT_TRUE(std::isfinite(ball.Position().x) && std::isfinite(ball.Position().y) &&
                    std::isfinite(ball.Rotation()))
            << c.what;
    }
}

TEST_F(PhysicsTest, GravityOutlivesScenes) {
    // Set before the scene is loaded and read after it, so a load that put gravity back to some
    // default would show.
    Physics2D::SetGravity({0.0f, -2.0f});
    Load([](Scene& s) { s.CreateObject("Empty"); });
    engine.Frames(2);
    EXPECT_EQ(Physics2D::Gravity(), (Vec2{0.0f, -2.0f}));
}

TEST_F(PhysicsTest, JointsHoldAndEndWithTheirBodies) {
    Physics2D::SetGravity({});
    Load([](Scene& s) {
        GameObject& hull = Ball(s, "Hull", {0.0f, 0.0f});
        GameObject& pod = Ball(s, "Pod", {0.0f, -2.0f});
        // Only the connected body is given; the joint's defaults must keep the pod at its starting
        // offset of (0, -2) from the hull.
        pod.AddComponent<Joint2D>().data.connected = &hull;
        GameObject& foot = Ball(s, "Foot", {2.0f, 0.0f});
        // The foot may slide along (0, 1) in the hull's frame, from -0.5 up to 0. The kick of -5
        // below pushes it towards the lower end.
        foot.AddComponent<Joint2D>().data = {JointType::Prismatic, &hull, {}, {}, {0.0f, 1.0f}, true, -0.5f, 0.0f};
    });
    engine.Frames(1);
    GameObject& hull = Find("Hull");
    Find("Foot").GetComponent<Rigidbody2D>()->SetVelocity({0.0f, -5.0f});
    engine.Frames(15);
    // The kick on the foot turns the whole assembly; in the hull's frame the pod stays and the foot
    // only slides along the axis.
    const Vec2 pod = hull.InverseTransformPoint(Find("Pod").Position().XY());
    EXPECT_NEAR(pod.x, 0.0f, 1e-2f);
    EXPECT_NEAR(pod.y, -2.0f, 1e-2f);
    const Vec2 foot = hull.InverseTransformPoint(Find("Foot").Position().XY());
    EXPECT_NEAR(foot.x, 2.0f, 1e-2f);
    const float slide = Find("Foot").GetComponent<Joint2D>()->Translation();
    // The foot starts level with the hull, so its y in the hull's frame is the same number as the
    // joint's translation.
    EXPECT_NEAR(foot.y, slide, 1e-3f);
    EXPECT_LT(slide, -0.1f);
    EXPECT_GT(slide, -0.5f - 0.01f) << "held by the lower limit";

    // Both joints hang on the hull, so destroying it must take them along while the pod and the
    // foot live on. The references to the hull are no longer to be used once the frames have run.
    Destroy(hull);
    engine.Frames(2);
    EXPECT_EQ(engine->System<PhysicsWorld>().World().GetJointCount(), 0);
    Destroy(Find("Pod"));
    Destroy(Find("Foot"));
    engine.Frames(1);
    EXPECT_EQ(BodyCount(), 0);
}

}  // namespace
}  // namespace rb

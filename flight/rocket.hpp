#pragma once

#include <vector>

#include "foundation/stage.hpp"
#include "foundation/user_input.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

namespace rb {

class Camera;
class ParticleEmitter;
class Rigidbody2D;

// The player's rocket: turns held controls into thrust on its engine part every physics step,
// burns fuel, fails the level when it leaves the view or its body touches a platform, and wins it
// after more than four seconds standing on a platform with its feet.
class Rocket : public Behaviour<Rocket> {
public:
    static Ref<Rocket> Instance;

    struct Data {
        Ref<GameObject> centerOfMass;  // its local position becomes the own body's centre of mass
        int fuel = 1000;               // units; one per engine per physics step
        Ref<GameObject> refEngine;     // the part whose body takes all thrust
        Vec2 startSpeed;               // world units per second, given to every body of the rocket
        Vec2 engineForce;              // x: one side thruster, y: the main engine; scaled by stage
        float startRotSpeed = 0.0f;    // radians per second, given to every body of the rocket
        Ref<GameObject> arrow;
    } data;

    // The on-screen control flags, written by the game screen's movement buttons.
    rb::UserInput UserInput;

    void RemapRefs(const CopyMap& map) override {
        map.Remap(data.centerOfMass);
        map.Remap(data.refEngine);
        map.Remap(data.arrow);
    }

    float GetFuelInPercent() const;
    void ShowFuelState();

    // The foot that touched a platform last; empty while no foot stands on one.
    GameObject* LandedOnPlatform() const { return landedOnPlatform.Get(); }
    void SetLandedOnPlatform(GameObject* foot) { landedOnPlatform = foot; }
    // How far the hull may lean from the up of the platform under it and still stand, degrees.
    // The rocket tips over its feet at about 25°, so a rocket beyond this limit is falling or lying;
    // the margin keeps a swinging platform's own turning from lifting a rocket off it.
    static constexpr float kUprightLimit = 35.0f;
    // A foot is on a platform and the hull leans less than kUprightLimit from that platform's up.
    bool StandsOnPlatform() const;

    // End the level as lost or won; each acts only on the first call of either.
    void LandingFailed();
    void LandedSuccessfully();
    // Holds the rocket where it is, decided: a watched replay that goes back to its win panel.
    void Freeze();

    int Fuel() const { return data.fuel; }
    Vec2 EngineForce() const { return data.engineForce; }
    bool DisableMovement() const { return disableMovement; }
    // The points of the won landing; 0 until then.
    float Points() const { return points; }
    // The main engine, or a side thruster, pushed in the last physics step.
    bool MainEngineFiring() const { return mainFiring; }
    bool SideThrusterFiring() const { return sideFiring; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFixedUpdate() override;
    void OnUpdate() override;
    void OnContactBegin(const Contact& contact) override;

private:
    void AdjustEngineforce();
    void StartVelocity();
    // The controls held this step: the arrow keys or the on-screen flags.
    rb::UserInput HeldControls() const;
    void Movement(const rb::UserInput& held);
    void CheckOutsideRoom();
    void CheckWin();
    void ShowCountDown(bool& shown, float mark);

    Ref<Rigidbody2D> rb;
    bool fuel50 = true;
    bool fuel25 = true;
    bool fuel10 = true;
    bool win1 = false;
    bool win2 = false;
    bool win3 = false;
    std::vector<Ref<ParticleEmitter>> particleSystems;
    Ref<Rigidbody2D> engineRB;
    bool disableMovement = false;
    float startFuel = 0.0f;
    Ref<GameObject> landedOnPlatform;
    float stayTimeCurr = 0.0f;
    Ref<Camera> mainCamera;
    bool isOneFrameOutside = false;
    Stage selectedStage = Stage::moon;
    int selectedLevel = 0;
    float points = 0.0f;
    bool mainFiring = false;
    bool sideFiring = false;
};

}  // namespace rb

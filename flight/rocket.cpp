/*
 * Flies the rocket and decides how the flight ends. Physics steps read the controls, pass them
 * through the flight recorder when there is one, and turn them into force, fuel use and effects;
 * frame updates look for a rocket out of view or standing long enough on a platform. The flag
 * disableMovement is shared by all of this: a win, a loss or Freeze sets it, after which the
 * engines stay off and no further result can be declared. A win is scored from time and fuel, then
 * stored and posted if the recorder allows it.
 */
#include "flight/rocket.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "flight/explosion.hpp"
#include "flight/flight_recorder.hpp"
#include "flight/foot_collison.hpp"
#include "foundation/constants.hpp"
#include "foundation/number_format.hpp"
#include "foundation/stage.hpp"
#include "online/achievement_controller.hpp"
#include "online/google_play_games_controller.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/storage/preferences.hpp"
#include "presentation/camera_controller.hpp"
#include "presentation/game_sounds.hpp"
#include "presentation/sound_controller.hpp"
#include "progress/file_manager.hpp"
#include "ui/game/animated_text.hpp"
#include "ui/game/toast.hpp"
#include "ui/game/ui_game_controller.hpp"
#include "ui/game/ui_info_panel.hpp"
#include "ui/game/ui_win_panel_controller.hpp"

namespace rb {

namespace {

// A gamepad's rumble on a crash: strength 0..1, seconds.
constexpr float kCrashRumble = 1.0f;
constexpr float kCrashRumbleSeconds = 0.5f;

constexpr const char* kPlatformTag = "Platform";
// Camera shake of one engine step, world units.
constexpr float kMainEngineShake = 0.02f;
constexpr float kSideThrusterShake = 0.01f;
// Viewport margin beyond which the rocket counts as outside the view.
constexpr float kOutsideMargin = 0.1f;

}  // namespace

Ref<Rocket> Rocket::Instance;

void Rocket::OnCreate() {
    if (!TakeInstance(Instance, *this)) return;
    rb = Object().GetComponent<Rigidbody2D>();
}

void Rocket::OnStart() {
    if (data.centerOfMass) {
        const Vec3 local = data.centerOfMass->LocalPosition();
        Log::Info("center of mass (" + std::to_string(local.x) + ", " + std::to_string(local.y) + ")");
        if (rb) rb->SetCenterOfMass(local.XY());
    }
    // Taken before any fuel is burned, because the fuel percentage and the fuel part of the score
    // are both measured against it.
    startFuel = static_cast<float>(data.fuel);
    AdjustEngineforce();
    particleSystems.clear();
    for (ParticleEmitter* emitter : Object().GetComponentsInChildren<ParticleEmitter>())
        particleSystems.emplace_back(emitter);
    engineRB = data.refEngine ? data.refEngine->GetComponent<Rigidbody2D>() : nullptr;
    StartVelocity();
    InvokeRepeating("ShowFuelState", 1.0f, 1.0f, [this] { ShowFuelState(); });
    mainCamera = Camera::Main();
    selectedStage = static_cast<Stage>(PlayerPrefs::GetInt(Constants::PlayerPref_stage));
    selectedLevel = SelectedLevel();
}

// Scales the engines for the stored stage. The main engine takes the whole factor, the side
// thrusters half of it and never less than 1: a factor of 3 gives 3 and 1.5, a factor of 1.5 gives
// 1.5 and 1. It overwrites data.engineForce, so a second call would scale it again.
void Rocket::AdjustEngineforce() {
    const int stage = PlayerPrefs::GetInt(Constants::PlayerPref_stage);
    float k = 1.0f;
    if (stage >= 0 && stage < kStageCount) {
        k = Constants::RocketAdjust[static_cast<std::size_t>(stage)];
    } else {
        Log::Warning("the preference \"Stage\" holds " + std::to_string(stage) + ", outside 0..3; engines unscaled");
    }
    data.engineForce.y = k * data.engineForce.y;
    data.engineForce.x = data.engineForce.x * std::max(1.0f, k * 0.5f);
}

void Rocket::StartVelocity() {
    // The rocket consists of several bodies, and they need the same start velocity to set off
    // together without pulling at each other.
    for (Rigidbody2D* body : Object().GetComponentsInChildren<Rigidbody2D>()) {
        body->SetVelocity(data.startSpeed);
        body->SetAngularVelocity(data.startRotSpeed);
    }
}

void Rocket::OnFixedUpdate() {
    // Cleared ahead of the early return, so neither flag stays set once the flight is over.
    mainFiring = sideFiring = false;
    if (disableMovement) return;
    // The member UserInput hides the type of that name in this class, so the type needs its
    // namespace. The member rb does not get in the way, since a name before :: is looked up among
    // namespaces and types.
    rb::UserInput held = HeldControls();
    if (FlightRecorder* tape = FlightRecorder::Instance.Get()) {
        const Vec3 at = Object().Position();
        // What Step returns is what gets flown, so the recorder can put other controls in place of
        // the held ones. It sees the pose from before this step's force is added.
        held = tape->Step(held, RocketPose{at.x, at.y, Object().Rotation()});
    }
    Movement(held);
}

rb::UserInput Rocket::HeldControls() const {
    // Input actions and the flags in the member UserInput are equal sources: either one is enough
    // to fire an engine.
    return {Input::GetAction(Action::LeftThruster) || UserInput.left,
            Input::GetAction(Action::RightThruster) || UserInput.right,
            Input::GetAction(Action::MainEngine) || UserInput.up};
}

void Rocket::Movement(const rb::UserInput& held) {
    if (data.fuel <= 0 || !engineRB) return;
    const float turn = engineRB->Rotation();
    // Directions come from the engine body's own angle, so thrust turns with the engine.
    const Vec2 up = Vec2{0.0f, 1.0f}.Rotated(turn);
    const Vec2 right = Vec2{1.0f, 0.0f}.Rotated(turn);
    Vec2 force;
    float shake = 0.0f;
    bool fired = false;
    if (held.up) {
        force += up * data.engineForce.y;
        --data.fuel;
        fired = true;
        shake = kMainEngineShake;
        mainFiring = true;
    }
    if (held.right) {
        // The right thruster pushes to the left and the left one to the right. With both held the
        // forces cancel, yet each still burns its unit of fuel.
        force += -right * data.engineForce.x;
        --data.fuel;
        fired = true;
        shake += kSideThrusterShake;
        sideFiring = true;
    }
    if (held.left) {
        force += right * data.engineForce.x;
        --data.fuel;
        fired = true;
        shake += kSideThrusterShake;
        sideFiring = true;
    }
    if (fired) {
        engineRB->AddForce(force);
        if (CameraController* camera = CameraController::Instance.Get())
            camera->StartShake(shake, CameraController::OneFrame);
        // The emitters are not told apart by engine: whichever one fired, each emitter still alive
        // gives one particle.
        for (const Ref<ParticleEmitter>& emitter : particleSystems) {
            if (emitter) emitter->Emit(1);
        }
    }
    // Fuel is tested once at the top, so the last unit can still fire all three engines in full; 1
    // - 3 = -2 is then brought back to 0.
    if (data.fuel < 0) data.fuel = 0;
}

void Rocket::OnUpdate() {
    CheckOutsideRoom();
    CheckWin();
}

// The viewport runs from 0 to 1 on both axes, so with the margin the rocket may be anywhere from
// -0.1 to 1.1. It is lost on the second frame in a row outside; one frame back inside starts the
// count anew.
void Rocket::CheckOutsideRoom() {
    if (!mainCamera) return;
    const Vec2 v = mainCamera->WorldToViewport(Object().Position().XY());
    const bool outside =
        v.x < -kOutsideMargin || v.x > 1.0f + kOutsideMargin || v.y < -kOutsideMargin || v.y > 1.0f + kOutsideMargin;
    if (!outside) {
        isOneFrameOutside = false;
        return;
    }
    if (isOneFrameOutside) LandingFailed();
    isOneFrameOutside = true;
}

bool Rocket::StandsOnPlatform() const {
    const GameObject* foot = landedOnPlatform.Get();
    const FootCollison* contact = foot != nullptr ? foot->GetComponent<FootCollison>() : nullptr;
    const GameObject* platform = contact != nullptr ? contact->Platform() : nullptr;
    if (platform == nullptr) return false;
    // The dot product of two unit vectors is the cosine of the angle between them, and a smaller
    // angle has a larger cosine, hence >=. The tilt is measured against the platform, so a sloping
    // platform can be landed on.
    return Vec2::Dot(Object().Up(), platform->Up()) >= std::cos(kUprightLimit * kDegToRad);
}

void Rocket::CheckWin() {
    // The stay has to be unbroken: one frame off the platform or tilted too far resets the timer
    // and lets the countdown show again from its first mark.
    if (!StandsOnPlatform() || disableMovement) {
        stayTimeCurr = 0.0f;
        win1 = win2 = win3 = false;
        return;
    }
    stayTimeCurr += Time::DeltaTime();
    if (stayTimeCurr > static_cast<float>(Constants::stayTime)) LandedSuccessfully();
    ShowCountDown(win1, 1.0f);
    ShowCountDown(win2, 2.0f);
    ShowCountDown(win3, 3.0f);
}

// Each mark has its own flag, passed by reference, so its text appears once per stay although the
// time remains past the mark. The number shown is the time still to wait, not the time stood.
void Rocket::ShowCountDown(bool& shown, float mark) {
    if (stayTimeCurr <= mark || shown) return;
    shown = true;
    AnimatedText::ShowText(Object().Position().XY(),
                           NumberFormat::Whole(static_cast<float>(Constants::stayTime) - stayTimeCurr));
    GameSounds::CountDown();
}

float Rocket::GetFuelInPercent() const { return static_cast<float>(data.fuel) / startFuel * 100.0f; }

// Runs once a second, so fuel may pass several marks between two calls; their texts then appear
// together. Clearing the flag keeps a text from coming back.
void Rocket::ShowFuelState() {
    const float p = GetFuelInPercent();
    const Vec2 at = Object().Position().XY();
    if (fuel50 && p < 50.0f) {
        fuel50 = false;
        AnimatedText::ShowText(at, "fuel 50%");
    }
    if (p < 25.0f && fuel25) {
        fuel25 = false;
        AnimatedText::ShowText(at, "fuel 25%");
    }
    if (p < 10.0f && fuel10) {
        fuel10 = false;
        AnimatedText::ShowText(at, "fuel 10%");
    }
}

void Rocket::OnContactBegin(const Contact& contact) {
    // A platform touch reported to the rocket itself is a crash at any speed. Standing is judged
    // separately, through the foot that StandsOnPlatform looks up.
    if (contact.other && contact.other->tag == kPlatformTag) LandingFailed();
}

void Rocket::LandedSuccessfully() {
    if (disableMovement) return;
    disableMovement = true;
    AnimatedText::ShowText(Object().Position().XY(), "Good Job");
    GameSounds::Win();

    const float t = Time::TimeSinceLevelLoad();
    // Falls in a straight line with the time since the level loaded. It stops at 0, so a very slow
    // landing cannot eat into the fuel share.
    const float timeShare =
        std::max(0.0f, (t * -Constants::WinPara_DecreasePerSec + static_cast<float>(Constants::maxPointsPerLevel)) *
                           Constants::WinPara_MultiplierTime);
    // The share of fuel left, as a percentage, times the points one percent is worth: half a tank
    // earns half of what a full one would.
    const float fuelShare = (static_cast<float>(data.fuel) / startFuel) * 100.0f *
                            (static_cast<float>(Constants::maxPointsPerLevel) / 100.0f) *
                            Constants::WinPara_MultiplierFuel;
    points = std::clamp(timeShare + fuelShare, 0.0f, static_cast<float>(Constants::maxPointsPerLevel));
    FlightRecorder* tape = FlightRecorder::Instance.Get();
    // Comes before the return below, so the recorder learns the result even of a flight that is
    // not kept.
    if (tape != nullptr) tape->FlightDecided(Replay::Outcome::won, points, data.fuel);
    // A replay or the autopilot's demonstration scores, unlocks, posts and saves nothing.
    if (tape != nullptr && !tape->Keeps()) return;

    bool isHighscore = false;
    GooglePlayGamesController* games = GooglePlayGamesController::Instance.Get();
    if (FileManager* store = FileManager::Inst.Get()) {
        // The new score is stored before VerifyPoints and GetStagePoints run, so both take this
        // landing into account.
        isHighscore = store->SetPoints(selectedStage, selectedLevel, points);
        store->UnlockLevel(selectedStage, selectedLevel + 1);
        store->SaveGame();
        // Stage totals reach the leaderboard only while every stored level holds a score a landing
        // can give.
        if (store->VerifyPoints()) {
            const float total = store->GetStagePoints(selectedStage);
            // Every level within a landing's points keeps the total far inside an int.
            const std::optional<int> score = IntIfFits(total);
            if (games != nullptr && score) games->PostScore(selectedStage, *score);
            if (AchievementController* achievements = AchievementController::Instance.Get()) {
                achievements->CheckPoints(total);
            }
        } else {
            Toast::ShowMessage("no leaderboard upload (points not legit)", Toast::Position::bottom, 1.0f);
        }
    }
    if (UIWinPanelController* panel = UIWinPanelController::Instance.Get()) panel->EnableWinpanel(points, isHighscore);
    if (games != nullptr) {
        // The panels that exist when the answer comes: the player may have moved on by then.
        games->FetchLeaderboardData(selectedStage, [](bool success) {
            if (UIWinPanelController* panel = UIWinPanelController::Instance.Get()) panel->UpdateRankText(success);
            if (!success) return;
            if (UIInfoPanel* info = UIInfoPanel::Instance.Get()) info->UpdateRank();
        });
    }
}

// Stops the rocket where it is without declaring a result. As the flag is set, neither a win nor a
// loss can follow.
void Rocket::Freeze() {
    disableMovement = true;
    for (Rigidbody2D* body : Object().GetComponentsInChildren<Rigidbody2D>()) body->SetSimulated(false);
}

void Rocket::LandingFailed() {
    // Several causes can report a loss, such as a platform hit and leaving the view; the first one
    // counts, and a flight already won cannot be lost afterwards.
    if (disableMovement) return;
    disableMovement = true;
    Explosion::CreateExplosion(Object().Position());
    Input::Rumble(kCrashRumble, kCrashRumbleSeconds);
    FlightRecorder* tape = FlightRecorder::Instance.Get();
    if (tape != nullptr) tape->FlightDecided(Replay::Outcome::lost, 0.0f, data.fuel);
    // A replay or a demonstration goes back by itself instead of offering the lose panel.
    UIGameController* screen = UIGameController::Instance.Get();
    if (screen != nullptr && (tape == nullptr || tape->Keeps())) screen->ShowLosePanel();
    if (SoundController* music = SoundController::Instance.Get()) music->SlowDown();
    // Hides the rocket once the explosion has been placed at its position and the loss has been
    // reported.
    Object().SetActive(false);
}

}  // namespace rb

// A gamepad through SDL's own event path: a virtual joystick of SDL's, seen as a game controller
// by SDL's mapping, its events read by the window's input code, no window needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/autopilot.hpp"
#include "app/flight_run.hpp"
#include "content/content.hpp"
#include "flight/rocket.hpp"
#include "platform/backend/backend.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/backend/sdl/sdl_input.hpp"
#include "tests/support/test_engine.hpp"
#include "ui/game/ui_game_controller.hpp"

namespace rb {
namespace {

// Frames of 1/60 s whose input is what SDL's event queue holds when each begins.
class SdlEventsBackend : public Backend {
public:
    // Keeps a reference to the input reader, so what it knows of the pad outlasts this backend,
    // which lives for one Frames call.
    SdlEventsBackend(SdlInput& events, std::function<void()> beforeEvents)
        : events(events), beforeEvents(std::move(beforeEvents)) {}
    bool BeginFrame(Engine& engine) override {
        engine.input.BeginFrame();
        // The hook comes before the polling because SDL_PollEvent also updates the joysticks: a
        // virtual button set here turns into an event of this same frame.
        if (beforeEvents) beforeEvents();
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) events.Handle(event, engine.input);
        return true;
    }
    void EndFrame(Engine& engine) override { events.PlayRumble(engine.input); }

private:
    SdlInput& events;
    std::function<void()> beforeEvents;
};

// Gives each test its own engine and a freshly attached pad. The rumble callback writes into the
// fixture through a raw pointer, so the pad is detached before the fixture goes.
class VirtualPadTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(SdlInput::Start(error)) << error;
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // Sized by SDL's controller enums, so the tests can use controller constants as raw
        // joystick indexes.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Virtual pad";
        desc.userdata = this;
        // SDL takes a plain function pointer, so the lambda captures nothing and finds the fixture
        // through userdata; 0 reports success.
        desc.Rumble = [](void* self, Uint16 low, Uint16) {
            static_cast<VirtualPadTest*>(self)->rumbles.push_back(low);
            return 0;
        };
        device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(device)) << "SDL maps the virtual pad";
        joystick = SDL_JoystickOpen(device);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        RegisterContent(*engine);
    }
    void TearDown() override {
        // Runs after a failed SetUp too, hence the guards: a null joystick or a negative device
        // means that step failed or was not reached.
        if (joystick != nullptr) SDL_JoystickClose(joystick);
        if (device >= 0 && plugged) SDL_JoystickDetachVirtual(device);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    void Frames(int count, const std::function<void()>& beforeEvents = {}) {
        SdlEventsBackend backend(events, beforeEvents);
        RunLoop(*engine, backend, static_cast<std::uint64_t>(count));
    }
    void Unplug() {
        // Leaves the members as TearDown's guards expect, so nothing is closed or detached twice.
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        SDL_JoystickDetachVirtual(device);
        plugged = false;
    }

    // Declared before the engine, which takes its path, and so destroyed after it.
    test::TempDir dir;
    test::TestEngine engine{dir.Path()};
    SdlInput events;
    int device = -1;
    bool plugged = true;
    SDL_Joystick* joystick = nullptr;
    std::vector<Uint16> rumbles;
};

// The autopilot chooses, the pad carries it out: its choices become the A button, the D-pad's
// left and the stick pushed right, and the rocket lands on moon 1 and stands there for the win.
TEST_F(VirtualPadTest, APadFliesMoonOneToAWin) {
    OpenLevel(*engine, Stage::moon, 0);
    Frames(1);
    ASSERT_EQ(events.PadCount(), 1);
    Autopilot autopilot;
    bool won = false;
    // At most 3600 frames, one minute of flight; running out leaves won false.
    for (int frame = 0; frame < 60 * 60 && !won; ++frame) {
        Frames(1, [&] {
            Rocket* rocket = Rocket::Instance.Get();
            if (rocket == nullptr) return;
            autopilot.Drive();
            const UserInput chosen = rocket->UserInput;
            // The choice is taken out of the rocket again, so it can steer only if it comes back
            // through the pad's events.
            rocket->UserInput = {};
            SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, chosen.up ? 1 : 0);
            SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, chosen.left ? 1 : 0);
            SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, chosen.right ? 32767 : 0);
        });
        const Rocket* rocket = Rocket::Instance.Get();
        ASSERT_NE(rocket, nullptr);
        // A landing and a crash both disable movement; the rocket's object stays active only after
        // the landing, which tells them apart.
        won = rocket->DisableMovement() && rocket->Object().ActiveSelf();
        ASSERT_FALSE(rocket->DisableMovement() && !won) << "crashed at frame " << frame;
    }
    EXPECT_TRUE(won);
    ASSERT_FALSE(rumbles.empty()) << "the touchdown rumbles";
    // Strength runs from 0 to 0xFFFF, so this is below half.
    EXPECT_LT(rumbles.front(), 0x8000) << "softly";
}

TEST_F(VirtualPadTest, ACrashRumblesHardAndPullingThePadOutPauses) {
    OpenLevel(*engine, Stage::moon, 0);
    Frames(30);
    Rocket::Instance->LandingFailed();
    Frames(1);
    ASSERT_FALSE(rumbles.empty());
    EXPECT_EQ(rumbles.back(), 0xFFFF);
    ASSERT_FALSE(UIGameController::Instance->PauseState());
    Unplug();
    // One frame lets the removal event be read, which drops the pad count and pauses the game.
    Frames(1);
    EXPECT_EQ(events.PadCount(), 0);
    EXPECT_TRUE(UIGameController::Instance->PauseState());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
}

}  // namespace
}  // namespace rb

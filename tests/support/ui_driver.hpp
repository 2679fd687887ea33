#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
class GameObject;
}

namespace rb::test {

// Plays a player on a test engine through the real input path: what it holds goes into the
// engine's input before every headless frame, as a window would put it there.
class UiDriver {
public:
    explicit UiDriver(TestEngine& engine) : engine(engine) {}

    // Runs `count` frames with the keys and pointers as they are held now.
    void Frames(int count);
    // A click: the pointer goes down at `position` (canvas units) for one frame, then up for one.
    void Click(Vec2 position, int pointer = InputState::kMouse);
    // A click at the centre of the object's screen rectangle.
    void Click(const GameObject& control, int pointer = InputState::kMouse);
    // The pointer down (or, for the mouse, moved) at `position`; one frame.
    void PointerDown(int pointer, Vec2 position);
    void PointerMove(int pointer, Vec2 position);
    // The pointer up where it is; one frame. A finger is then gone.
    void PointerUp(int pointer);
    // A key down for one frame, then up for one; a Key goes by its KeyName, any other key by SDL's
    // name ("W").
    void Tap(Key key) { Tap(KeyName(key)); }
    void KeyDown(Key key) { KeyDown(KeyName(key)); }
    void KeyUp(Key key) { KeyUp(KeyName(key)); }
    void Tap(std::string_view name);
    void KeyDown(std::string_view name);
    void KeyUp(std::string_view name);
    // A gamepad input by SDL's name held at `value` from the next frame on (0 lets it go); no frame.
    void Pad(const std::string& name, float value) { pad[name] = value; }
    // The window loses the focus; one frame.
    void LoseFocus();

private:
    struct Held {
        int id;
        Vec2 position;
        bool down;
    };
    TestEngine& engine;
    std::map<std::string, bool, std::less<>> keys;  // by SDL's name: held or let go
    std::vector<Held> pointers;
    std::map<std::string, float> pad;
    bool focusLost = false;  // in the next frame
};

// The centre of the object's screen rectangle, canvas units.
Vec2 CentreOf(const GameObject& object);

}  // namespace rb::test

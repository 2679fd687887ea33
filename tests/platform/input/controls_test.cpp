/*
 * Runs input bindings through a real file in a temporary directory: damaged, partial, rebound,
 * written and read back. The fixture writes the text, loads it through the engine's Controls and
 * hands back the current bindings, while a log capture records what the load reported. Two tests
 * at the end leave the file aside and feed pad values straight into an InputState, checking when a
 * named input counts as active and which menu key it holds, presses or releases.
 */
#include "platform/input/controls.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/backend/sdl/sdl_input_names.hpp"
#include "platform/core/log.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

class ControlsFileTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir.Path() / Controls::kFileName; }
    // The text has to be on disk before Controls::Load runs, as the load takes its input from the
    // file and not from an argument. SdlKnowsInputName is the judge of which names exist, so a
    // misspelt key is refused by the same table that SDL input uses.
    const Bindings& Load(const std::string& text) {
        test::WriteText(File(), text);
        Controls& controls = engine->System<Controls>();
        controls.Load(SdlKnowsInputName);
        return controls.Current();
    }
    // The slot arrays are indexed by the value of the Action, so the order of that enum is also
    // the order of these arrays.
    static Bindings::Slots Keys(const Bindings& b, Action a) { return b.keyboard[static_cast<std::size_t>(a)]; }
    static Bindings::Slots Pad(const Bindings& b, Action a) { return b.gamepad[static_cast<std::size_t>(a)]; }

    LogCapture log;
    test::TempDir dir;
    // The engine is built from dir.Path(), so dir must be declared above it. Members are destroyed
    // in reverse order, which also ends the engine before its directory and before the log
    // capture.
    test::TestEngine engine{dir.Path()};
};

TEST_F(ControlsFileTest, ADamagedFileIsMovedAsideAndTheDefaultsAreUsed) {
    // Each case breaks one level deeper than the one before: the JSON itself, the root, a device,
    // an action, a name in a list. From the second on, the reason starts with the path of the
    // offending value, and list places count from 0, so the 7 in ["R", 7] is /keyboard/restart/1.
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {R"({"keyboard": {"main_engine": ["Up", )", "parse error"},
        {R"(["Up"])", "/: expected a JSON object"},
        {R"({"keyboard": ["Up"]})", "/keyboard: expected an object of actions"},
        {R"({"gamepad": {"pause": "start"}})", "/gamepad/pause: expected a list of names"},
        {R"({"keyboard": {"restart": ["R", 7]}})", "/keyboard/restart/1: expected a name"},
    };
    // The one file set aside, read and removed.
    const auto setAside = [this] {
        // The texts of all matching files are joined, so a second file set aside would make the
        // result longer than the case's text and fail the comparison. Removing them leaves the
        // next case with its own file only.
        std::string text;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            if (!entry.path().filename().string().starts_with("controls.json.unreadable")) continue;
            text += test::ReadText(entry.path());
            std::filesystem::remove(entry.path());
        }
        return text;
    };
    for (const auto& c : cases) {
        // Without this, an error logged for an earlier case could satisfy the checks of this one.
        log.Clear();
        EXPECT_EQ(Load(c.text), Bindings::Defaults()) << c.text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, File().string() + " is unreadable")) << c.text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.why)) << c.text;
        EXPECT_FALSE(std::filesystem::exists(File())) << c.text;
        EXPECT_EQ(setAside(), c.text) << "kept as it was";
    }
}

// A hand-edited file: what it names replaces the defaults of that action; what it leaves out, or
// names wrongly, keeps them; a key that two actions would share stays with the one that named it.
TEST_F(ControlsFileTest, APartialFileKeepsTheDefaultsForWhatItLeavesOut) {
    // "A" is a default of left_thruster, but main_engine names it here, so left_thruster is left
    // with Left. "Rihgt" is the only name given for right_thruster; with it refused nothing
    // remains, and both defaults stay. The third name of pause, at place 2, is one too many.
    const Bindings& b = Load(R"({"keyboard": {"main_engine": ["Space", "A"], "jump": ["J"],
                                              "right_thruster": ["Rihgt"], "pause": ["P", "Q", "Escape"]},
                                 "gamepad": {"restart": ["x", "+righttrigger"], "left_thruster": ["-lefty"]}})");
    EXPECT_EQ(Keys(b, Action::MainEngine), (Bindings::Slots{"Space", "A"}));
    EXPECT_EQ(Keys(b, Action::LeftThruster), (Bindings::Slots{"Left", ""})) << "A went to the main engine";
    EXPECT_EQ(Keys(b, Action::RightThruster), (Bindings::Slots{"Right", "D"})) << "no key known: the defaults";
    EXPECT_EQ(Keys(b, Action::Pause), (Bindings::Slots{"P", "Q"}));
    EXPECT_EQ(Keys(b, Action::Restart), (Bindings::Slots{"R", ""}));
    // One valid name is enough to replace the defaults of an action, even when the other name in
    // its list is refused. A trigger has no halves, so "+righttrigger" is unknown while
    // "righttrigger" is a valid default of the main engine.
    EXPECT_EQ(Pad(b, Action::Restart), (Bindings::Slots{"x", ""}));
    EXPECT_EQ(Pad(b, Action::LeftThruster), (Bindings::Slots{"-lefty", ""}));
    EXPECT_EQ(Pad(b, Action::MainEngine), (Bindings::Slots{"a", "righttrigger"}));
    const std::string file = File().string();
    for (const std::string& warning :
         {file + " /keyboard/jump: no action is called so; left out",
          file + " /keyboard/right_thruster/0: no key is called \"Rihgt\"; left out",
          file + " /keyboard/pause/2: an action takes two names at most; left out",
          file + " /gamepad/restart/1: no gamepad input is called \"+righttrigger\"; left out"}) {
        // A count of exactly one also catches a fault that is reported twice.
        EXPECT_EQ(log.Count(warning), 1) << warning;
    }
    EXPECT_TRUE(std::filesystem::exists(File())) << "a file that could be read stays where it is";
}

TEST_F(ControlsFileTest, ABindSwapsAKeyBoundElsewhereAndIsWrittenAndReadBack) {
    Controls& controls = engine->System<Controls>();
    controls.Load(SdlKnowsInputName);
    // Slot 0 of main_engine holds Up and "A" sits in the second slot of left_thruster. The bind
    // exchanges the two: main_engine becomes A and W, left_thruster becomes Left and Up, and the
    // result tells who lost which input and what it was given.
    const auto swap = controls.Bind(InputDevice::keyboard, Action::MainEngine, 0, "A");
    ASSERT_TRUE(swap);
    EXPECT_EQ(swap->action, Action::LeftThruster);
    EXPECT_EQ(swap->input, "A");
    EXPECT_EQ(swap->given, "Up");
    EXPECT_EQ(Keys(controls.Current(), Action::MainEngine), (Bindings::Slots{"A", "W"}));
    EXPECT_EQ(Keys(controls.Current(), Action::LeftThruster), (Bindings::Slots{"Left", "Up"}));
    EXPECT_FALSE(controls.Bind(InputDevice::keyboard, Action::Restart, 1, "F5")) << "a free key swaps nothing";
    EXPECT_FALSE(controls.Bind(InputDevice::keyboard, Action::Restart, 1, "F5")) << "nor does the same key again";
    const Bindings written = controls.Current();

    // Nothing asks for a save between the binds and this load, so a second Controls can match only
    // if Bind itself wrote the file.
    Controls reread;
    reread.Load(SdlKnowsInputName);
    EXPECT_EQ(reread.Current(), written);
    // The reset is done on one object and the load on the other, so the defaults can reach the
    // second only through what the reset left on disk.
    reread.ResetToDefaults();
    controls.Load(SdlKnowsInputName);
    EXPECT_EQ(controls.Current(), Bindings::Defaults());
    EXPECT_EQ(controls.KeyName(Action::Restart), "R");
}

TEST(PadInputs, ButtonsTriggersAndStickHalvesCountPastTheirThresholds) {
    const struct {
        const char* input;
        float value;
        bool active;
    } cases[] = {
        {"a", 1.0f, true},        {"a", 0.0f, false},      {"righttrigger", 0.6f, true}, {"righttrigger", 0.4f, false},
        {"+leftx", 0.5f, true},   {"+leftx", 0.2f, false}, {"-leftx", 0.5f, false},      {"-leftx", -0.5f, true},
        {"-leftx", -0.3f, false},
    };
    for (const auto& c : cases) {
        InputState input;
        // A leading sign names a half of a stick axis, not the axis itself: the state is fed
        // "leftx", and "+leftx" or "-leftx" is used only when asking whether that half is active.
        const std::string name = c.input[0] == '+' || c.input[0] == '-' ? c.input + 1 : c.input;
        input.SetPad(name, c.value);
        EXPECT_EQ(InputState::PadActive(input.pad, c.input), c.active) << c.input << " at " << c.value;
    }
}

// The menus read a pad as their keys: the D-pad and the left stick are the arrows, A presses, B
// goes back; letting go lets go of the key.
TEST(PadInputs, TheDPadTheStickAAndBAreTheMenusKeys) {
    // On lefty a negative value is up, so -0.8 gives Key::Up and 0.8 gives Key::Down.
    const struct {
        const char* name;
        float value;
        Key key;
    } cases[] = {
        {"dpup", 1.0f, Key::Up},       {"dpdown", 1.0f, Key::Down}, {"dpleft", 1.0f, Key::Left},
        {"dpright", 1.0f, Key::Right}, {"lefty", -0.8f, Key::Up},   {"lefty", 0.8f, Key::Down},
        {"leftx", -0.8f, Key::Left},   {"leftx", 0.8f, Key::Right}, {"a", 1.0f, Key::Submit},
        {"b", 1.0f, Key::Back},
    };
    for (const auto& c : cases) {
        InputState input;
        // At 0.3 of its value a stick gives 0.24 and a button 0.3, both too little to hold the
        // key. The full value that follows is therefore a change from up to down, which is what
        // pressed reports.
        input.SetPad(c.name, c.value * 0.3f);
        EXPECT_FALSE(input.held[static_cast<std::size_t>(c.key)]) << c.name << ": inside the dead zone";
        input.SetPad(c.name, c.value);
        EXPECT_TRUE(input.pressed[static_cast<std::size_t>(c.key)]) << c.name << " " << c.value;
        // The release is fed in a new frame, apart from the one that saw the press.
        input.BeginFrame();
        input.SetPad(c.name, 0.0f);
        EXPECT_TRUE(input.released[static_cast<std::size_t>(c.key)]) << c.name << " " << c.value;
    }
}

}  // namespace
}  // namespace rb

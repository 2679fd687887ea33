#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_device.hpp"
#include "platform/backend/backend.hpp"
#include "platform/backend/sdl/first_picture.hpp"
#include "platform/storage/window_place.hpp"

namespace rb {

class FrameClock;
class FrameTimesFile;
struct Picture;

struct SdlOptions {
    // Where the window opens; a position off every display is replaced by the centre of the first.
    WindowPlace place;
    // Every frame is drawn and nothing waits for the clock (screenshots and benchmarks then show
    // the same picture on every machine).
    bool fixedStep = false;
    // Given: pictures are paced by this clock instead of the monotonic clock (a test's uneven frames).
    FrameClock* clock = nullptr;
    std::string title = "Retroburn";
    FrameTimesFile* frameTimes = nullptr;  // given: every frame's work and interval go there
    // The window's icon, set once the first picture is shown: iconSize x iconSize pixels
    // (0xRRGGBBAA, rows from the top); none when empty.
    std::vector<std::uint32_t> icon;
    int iconSize = 0;
    // The sound card opens too, for TakeSound: its library loads while SDL starts, and it opens
    // on a thread of its own while the window and its renderer are made.
    bool sound = false;
    // Given: called once, right after the first picture is shown, for work that picture does not
    // wait for.
    std::function<void()> afterFirstPicture;
    // Painted again on a thread of its own while SDL starts and the window opens (the fonts load
    // there too): what the first picture painted on the processor the last time, its pictures
    // found by `pictureAt` (nullptr: none by that path). The first picture takes up what it draws
    // the same; whatever else it draws is painted as it is drawn.
    FirstPicture paintAhead;
    std::function<const Picture*(const std::string& path)> pictureAt;
};

// A resizable window drawing the world and the interface, with keyboard, mouse and touch input.
// The arrow keys steer, Escape and the phone's back key are the back key, F11 switches full screen.
// Pictures are paced to the game's frames, 60 a second, on the monotonic clock: each picture is
// drawn after the frames due by its start (several after a slow picture), with vertical sync as
// the game sets it.
class SdlBackend : public Backend {
public:
    // How `error` begins when Open found no display to open a window on.
    static constexpr std::string_view kNoDisplay = "no display";
    // Opens the window, or returns nullptr and sets `error` (no display, no font).
    static std::unique_ptr<SdlBackend> Open(const SdlOptions& options, std::string& error);
    ~SdlBackend() override;

    bool BeginFrame(Engine& engine) override;
    void EndFrame(Engine& engine) override;

    // The sound card the options asked for, once; nullptr with `error` when none opened.
    std::unique_ptr<AudioDevice> TakeSound(std::string& error);

    // What the first picture painted on the processor, once it was shown.
    std::optional<FirstPicture> FirstPictureWork() const;

    // Where the window stands now: while full screen, the size and position it had before.
    WindowPlace Place() const;

    // The SDL renderer drawing the window ("opengl", "software", ...).
    std::string RendererName() const;

    // Draws the last frame again and writes it to `path` as PNG; false with `error` on failure.
    bool SaveScreenshot(const std::string& path, std::string& error);

private:
    struct Impl;
    explicit SdlBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

}  // namespace rb

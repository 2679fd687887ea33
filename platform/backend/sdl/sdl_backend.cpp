#include "platform/backend/sdl/sdl_backend.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

#include "platform/backend/frame_pacer.hpp"
#include "platform/backend/frame_times_file.hpp"
#include "platform/backend/sdl/png_file.hpp"
#include "platform/backend/sdl/sdl_audio.hpp"
#include "platform/backend/sdl/sdl_input.hpp"
#include "platform/backend/sdl/sdl_painter.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/screen.hpp"
#include "platform/ui/canvas.hpp"

namespace rb {

namespace {

// A phone has nothing but its screen to play with: its movement buttons show from the start.
#if defined(__ANDROID__) || defined(__IPHONEOS__)
constexpr bool kTouchOnly = true;
#else
constexpr bool kTouchOnly = false;
#endif

constexpr double kNanosecondsPerSecond = 1e9;

// On a Linux desktop, only the drivers of a real display are tried: SDL would otherwise fall back to
// drawing into memory, and a missing Wayland session would print its own complaint. A driver the
// player names in SDL_VIDEODRIVER is used as asked.
void ChooseVideoDrivers() {
#if defined(__linux__) && !defined(__ANDROID__)
    if (SDL_getenv("SDL_VIDEODRIVER") != nullptr && *SDL_getenv("SDL_VIDEODRIVER") != '\0') return;
    std::string drivers;
    if (SDL_getenv("DISPLAY") != nullptr) drivers += "x11,";
    if (SDL_getenv("WAYLAND_DISPLAY") != nullptr) drivers += "wayland,";
    drivers += "KMSDRM";
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
#endif
}

// True when enough of the window at `place` would lie on one of the displays to be grabbed: a
// display it was last seen on may be gone.
bool OnSomeDisplay(const WindowPlace& place) {
    constexpr int kGrab = 64;
    const SDL_Rect window{place.x, place.y, place.width, place.height};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        SDL_Rect common;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&window, &bounds, &common) == SDL_TRUE &&
            common.w >= std::min(kGrab, place.width) && common.h >= std::min(kGrab, place.height)) {
            return true;
        }
    }
    return false;
}

}  // namespace

struct SdlBackend::Impl {
    SdlOptions options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlPainter> painter;
    // Keys, focus and gamepads; closed before SDL.
    std::unique_ptr<SdlInput> events = std::make_unique<SdlInput>();
    bool started = false;  // the first frame has begun
    bool firstPictureShown = false;
    DrawList drawList;
    MonotonicClock monotonic;
    FrameClock* clock = &monotonic;
    FramePacer pacer{static_cast<std::int64_t>(Backend::kFrameSeconds * kNanosecondsPerSecond)};
    std::int64_t previousStart = 0;  // nanoseconds of `clock`: when the previous picture began
    std::int64_t frameStart = 0;     // and when this one did
    int owed = 0;                    // frames still to run before the picture is drawn
    int vsync = -1;                  // what the renderer was last set to
    bool fullScreen = false;
    WindowPlace windowed;  // the size and position out of full screen
    // Fingers down on a touch screen, by SDL's id, and the pointer number each was given.
    std::vector<std::pair<SDL_FingerID, int>> fingers;
    bool sdlStarted = false;
    bool ttfStarted = false;
    std::unique_ptr<SdlAudio> sound;  // until taken; closed before SDL
    std::string noSound;              // why none opened
    // Loads the fonts and paints ahead into `painter` until joined; `noFonts` says why it could not.
    std::jthread paintingAhead;
    std::string noFonts;

    ~Impl() {
        if (paintingAhead.joinable()) paintingAhead.join();
        sound.reset();
        events.reset();
        painter.reset();
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (window != nullptr) SDL_DestroyWindow(window);
        if (ttfStarted) TTF_Quit();
        if (sdlStarted) SDL_Quit();
    }

    Vec2 PixelsOf(float windowX, float windowY) const {
        int ww = 1;
        int wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        int pw = 1;
        int ph = 1;
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        return {windowX * static_cast<float>(pw) / static_cast<float>(std::max(1, ww)),
                windowY * static_cast<float>(ph) / static_cast<float>(std::max(1, wh))};
    }

    void SetPointer(InputState& input, int id, Vec2 pixel, bool down) const {
        input.SetPointer(id, CanvasScaling::FromPixels(pixel, Screen::Width(), Screen::Height()), down);
    }

    // The pointer number of a finger: the lowest one from 1 not taken by another finger.
    int PointerOfFinger(SDL_FingerID finger, bool mayAdd) {
        for (const auto& [id, number] : fingers) {
            if (id == finger) return number;
        }
        if (!mayAdd) return -1;
        int number = 1;
        while (std::any_of(fingers.begin(), fingers.end(), [number](const auto& f) { return f.second == number; }))
            ++number;
        fingers.emplace_back(finger, number);
        return number;
    }

    void ApplyFullScreen(bool on) {
        if (on == fullScreen) return;
        if (on) windowed = Current();
        if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullScreen = on;
        Screen::SetFullScreen(fullScreen);
    }

    // The window's place as the desktop has it now.
    WindowPlace Current() const {
        WindowPlace place = windowed;
        place.fullScreen = fullScreen;
        if (fullScreen) return place;
        SDL_GetWindowSize(window, &place.width, &place.height);
        SDL_GetWindowPosition(window, &place.x, &place.y);
        // The position is the inside's; a window manager puts a new window's frame where asked.
        int top = 0;
        int left = 0;
        if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) == 0) {
            place.x -= left;
            place.y -= top;
        }
        place.positioned = true;
        return place;
    }

    // The window manager shows the icon; the first picture does not wait for it.
    void SetIcon() const {
        if (options.icon.empty() || options.icon.size() != static_cast<std::size_t>(options.iconSize) *
                                                               static_cast<std::size_t>(options.iconSize))
            return;
        // SDL copies the pixels for the window manager; it only reads them here.
        SDL_Surface* icon =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(options.icon.data()), options.iconSize,
                                               options.iconSize, 32, options.iconSize * 4, SDL_PIXELFORMAT_RGBA8888);
        if (icon == nullptr) return;
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }

    void ApplyVSync(int count) {
        const int wanted = count > 0 ? 1 : 0;
        if (wanted == vsync) return;
        SDL_RenderSetVSync(renderer, wanted);
        vsync = wanted;
    }
};

SdlBackend::SdlBackend(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}

SdlBackend::~SdlBackend() = default;

std::unique_ptr<SdlBackend> SdlBackend::Open(const SdlOptions& options, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    if (options.clock != nullptr) impl->clock = options.clock;
    // Touches are read as touches; mouse events made up from them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Without a graphics card SDL draws in software; its window then shows best straight through
    // the display server, not through an emulated OpenGL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    ChooseVideoDrivers();
    // The sound's library loads meanwhile, on a thread of its own.
    if (options.sound) SdlAudio::LoadLibraryAhead();
    if (TTF_Init() != 0) {
        error = std::string("cannot start the text renderer: ") + TTF_GetError();
        return nullptr;
    }
    impl->ttfStarted = true;
    // The painter needs no renderer for its fonts nor for what it paints ahead: that is done
    // meanwhile, and the painter is only used here again once the thread is joined.
    impl->painter = std::make_unique<SdlPainter>();
    std::vector<SdlPainter::TileKey> tiles;
    for (const FirstPicture::Tile& tile : options.paintAhead.tiles) {
        if (const Picture* picture = options.pictureAt ? options.pictureAt(tile.picture) : nullptr)
            tiles.push_back({picture, tile.width, tile.height, tile.column, tile.row});
    }
    impl->paintingAhead = std::jthread([&m = *impl, texts = options.paintAhead.texts, tiles = std::move(tiles)] {
        if (m.painter->LoadFonts(m.noFonts)) m.painter->PaintAhead(texts, tiles);
        SDL_TLSCleanup();
    });
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string(kNoDisplay) + " (" + SDL_GetError() + ")";
        return nullptr;
    }
    impl->sdlStarted = true;
    // The sound card needs SDL started, not the window: it opens meanwhile. Declared after `impl`,
    // the thread is joined before a failed open takes SDL down.
    std::jthread soundOpening;
    if (options.sound) {
        soundOpening = std::jthread([&m = *impl] {
            m.sound = SdlAudio::Open(m.noSound);
            // SDL keeps an error text for each thread; one it did not make lets go of its own.
            SDL_TLSCleanup();
        });
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    const WindowPlace& place = options.place;
    if (place.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const bool visible = place.positioned && OnSomeDisplay(place);
    impl->window = SDL_CreateWindow(options.title.c_str(), visible ? place.x : SDL_WINDOWPOS_CENTERED,
                                    visible ? place.y : SDL_WINDOWPOS_CENTERED, place.width, place.height, flags);
    if (impl->window == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(impl->window, 320, 180);
    impl->fullScreen = place.fullScreen;
    // The game asks for the state of the screen every frame: it starts as the window opened.
    Screen::SetFullScreen(place.fullScreen);
    impl->windowed = place;
    impl->windowed.positioned = visible;
    impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED);
    if (impl->renderer == nullptr) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (impl->renderer == nullptr) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    impl->paintingAhead.join();
    if (!impl->noFonts.empty()) {
        error = impl->noFonts;
        return nullptr;
    }
    impl->painter->UseRenderer(impl->renderer);
    if (soundOpening.joinable()) soundOpening.join();
    impl->frameStart = impl->clock->Now();
    return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(impl)));
}

bool SdlBackend::BeginFrame(Engine& engine) {
    Impl& m = *impl;
    InputState& input = engine.input;
    input.BeginFrame();
    int pw = 1;
    int ph = 1;
    SDL_GetRendererOutputSize(m.renderer, &pw, &ph);
    Screen::SetSize(pw, ph);

    if (!m.started) {
        input.touchMode = kTouchOnly;
        m.started = true;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.sym == SDLK_F11) {
            m.ApplyFullScreen(!m.fullScreen);
            continue;
        }
        if (m.events->Handle(event, input)) continue;
        switch (event.type) {
            case SDL_QUIT: return false;
            case SDL_MOUSEMOTION: {
                if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                const PointerState* mouse = input.Pointer(InputState::kMouse);
                m.SetPointer(input, InputState::kMouse,
                             m.PixelsOf(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)),
                             mouse != nullptr && mouse->held);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                m.SetPointer(input, InputState::kMouse,
                             m.PixelsOf(static_cast<float>(event.button.x), static_cast<float>(event.button.y)),
                             event.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // A touchpad's fingers arrive here too, at places on the pad, not on the screen;
                // the pad already moves the mouse.
                if (SDL_GetTouchDeviceType(event.tfinger.touchId) != SDL_TOUCH_DEVICE_DIRECT) break;
                // Every finger is a pointer of its own, so two buttons can be held at once.
                const int number = m.PointerOfFinger(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
                if (number < 0) break;
                const bool down = event.type != SDL_FINGERUP;
                if (!down) std::erase_if(m.fingers, [&](const auto& f) { return f.second == number; });
                m.SetPointer(input, number,
                             {event.tfinger.x * static_cast<float>(pw), event.tfinger.y * static_cast<float>(ph)},
                             down);
                break;
            }
            case SDL_RENDER_DEVICE_RESET: m.painter->ForgetTextures(); break;
            default: break;
        }
    }
    m.ApplyFullScreen(Screen::FullScreen());
    m.ApplyVSync(engine.time.vSyncCount);

    engine.time.pictureInterval = 0.0f;
    if (m.owed == 0) {
        // A new picture, after the frames real time owes by now.
        m.previousStart = m.frameStart;
        m.frameStart = m.clock->Now();
        m.owed = m.options.fixedStep ? 1 : m.pacer.FramesDue(m.frameStart);
        engine.time.pictureInterval =
            static_cast<float>(static_cast<double>(m.frameStart - m.previousStart) / kNanosecondsPerSecond);
    }
    return true;
}

void SdlBackend::EndFrame(Engine& engine) {
    Impl& m = *impl;
    m.events->PlayRumble(engine.input);
    if (--m.owed > 0) return;
    CollectDrawList(engine, m.drawList);
    m.painter->Paint(m.drawList);
    SDL_RenderPresent(m.renderer);
    m.painter->EndFrame();
    if (m.options.frameTimes != nullptr) m.options.frameTimes->Record(m.previousStart, m.frameStart, m.clock->Now());
    // The icon and the gamepads wait for the first picture: a pad plugged in before shows up in
    // the next frame.
    if (!m.firstPictureShown) {
        m.firstPictureShown = true;
        m.SetIcon();
        if (std::string noPads; !SdlInput::Start(noPads))
            Log::Warning("no gamepads (" + noPads + "); the keys still play");
        if (m.options.afterFirstPicture) m.options.afterFirstPicture();
    }
    if (!m.options.fixedStep) m.clock->WaitUntil(m.pacer.NextDue());
}

std::unique_ptr<AudioDevice> SdlBackend::TakeSound(std::string& error) {
    error = impl->noSound;
    return std::move(impl->sound);
}

std::optional<FirstPicture> SdlBackend::FirstPictureWork() const {
    if (!impl->firstPictureShown) return std::nullopt;
    return impl->painter->FirstPictureWork();
}

WindowPlace SdlBackend::Place() const { return impl->Current(); }

std::string SdlBackend::RendererName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(impl->renderer, &info) == 0 ? info.name : "unknown";
}

bool SdlBackend::SaveScreenshot(const std::string& path, std::string& error) {
    Impl& m = *impl;
    // The back buffer is undefined after a present, so the frame is drawn once more to read it.
    m.painter->Paint(m.drawList);
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(m.renderer, &w, &h);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(std::max(w, 0)) *
                                      static_cast<std::size_t>(std::max(h, 0)));
    if (SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, pixels.data(), w * 4) != 0) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        return false;
    }
    return WritePng(path, w, h, pixels, error);
}

}  // namespace rb

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "content/art/art.hpp"
#include "platform/render/raster.hpp"

// The pictures of the whole rocket, put together from its own parts' art: the tutorial's, with the
// flame of the engine the panel explains and standing on a landing pad, and the game's icon.
namespace rb::art {

namespace {

constexpr float kTutorialPixels = 96.0f;
// Where the parts sit on the hull, as in the rocket's template.
constexpr Vec2 kEngineAt{0.0f, -0.62f};
constexpr Vec2 kFootAt{0.85f, -1.45f};
// The mouth of the engine's bell, in the hull's frame.
constexpr Vec2 kNozzle{0.0f, -1.04f};
// Degrees a side thruster's picture leans the rocket.
constexpr float kLean = 16.0f;

// A painted part, read back with bilinear filtering.
class Part {
public:
    explicit Part(const Artwork& artwork)
        : raster(artwork.area, artwork.pixelsPerUnit), area(raster.Whole()), ppu(artwork.pixelsPerUnit) {
        artwork.paint(raster);
        pixels = std::move(raster).Finish();
    }

    Area Bounds() const { return area; }

    // The colour at `p` of the part's own frame; clear outside it.
    Color At(Vec2 p) const {
        const float fx = (p.x - area.min.x) * ppu - 0.5f;
        const float fy = (area.max.y - p.y) * ppu - 0.5f;
        const int x0 = static_cast<int>(std::floor(fx));
        const int y0 = static_cast<int>(std::floor(fy));
        const float tx = fx - static_cast<float>(x0);
        const float ty = fy - static_cast<float>(y0);
        // Blended premultiplied, so clear neighbours do not darken an edge.
        Color sum{0.0f, 0.0f, 0.0f, 0.0f};
        for (int dy = 0; dy <= 1; ++dy) {
            for (int dx = 0; dx <= 1; ++dx) {
                const Color c = Pixel(x0 + dx, y0 + dy);
                const float w = (dx == 0 ? 1.0f - tx : tx) * (dy == 0 ? 1.0f - ty : ty);
                sum = {sum.r + c.r * c.a * w, sum.g + c.g * c.a * w, sum.b + c.b * c.a * w, sum.a + c.a * w};
            }
        }
        if (sum.a <= 1e-4f) return {0.0f, 0.0f, 0.0f, 0.0f};
        return {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a};
    }

private:
    Color Pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= raster.PixelWidth() || y >= raster.PixelHeight()) return {0.0f, 0.0f, 0.0f, 0.0f};
        const std::uint32_t v = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(raster.PixelWidth()) +
                                       static_cast<std::size_t>(x)];
        return {static_cast<float>((v >> 24) & 0xFF) / 255.0f, static_cast<float>((v >> 16) & 0xFF) / 255.0f,
                static_cast<float>((v >> 8) & 0xFF) / 255.0f, static_cast<float>(v & 0xFF) / 255.0f};
    }

    Raster raster;
    Area area;
    float ppu;
    std::vector<std::uint32_t> pixels;
};

// Where a part goes: its frame's origin at `at`, turned by `degrees`, mirrored across its y axis.
struct Placement {
    Vec2 at;
    float degrees = 0.0f;
    bool mirror = false;

    Placement Then(const Placement& inner) const {
        Vec2 offset = inner.at;
        if (mirror) offset.x = -offset.x;
        return {at + offset.Rotated(degrees), degrees + (mirror ? -inner.degrees : inner.degrees),
                mirror != inner.mirror};
    }
    Vec2 ToPart(Vec2 p) const {
        Vec2 q = (p - at).Rotated(-degrees);
        if (mirror) q.x = -q.x;
        return q;
    }
    Vec2 FromPart(Vec2 q) const {
        if (mirror) q.x = -q.x;
        return at + q.Rotated(degrees);
    }
};

void Paste(Raster& into, const Part& part, const Placement& place) {
    const Area b = part.Bounds();
    Area covered{place.FromPart(b.min), place.FromPart(b.min)};
    for (const Vec2 corner : {b.min, b.max, Vec2{b.min.x, b.max.y}, Vec2{b.max.x, b.min.y}}) {
        const Vec2 p = place.FromPart(corner);
        covered = {{std::min(covered.min.x, p.x), std::min(covered.min.y, p.y)},
                   {std::max(covered.max.x, p.x), std::max(covered.max.y, p.y)}};
    }
    into.Fill([](Vec2) { return -1.0f; }, [&](Vec2 p) { return part.At(place.ToPart(p)); }, covered);
}

// A jet leaving along -y from the origin, `length` long: white-hot at the mouth, orange, then red.
Artwork Flame(float length) {
    const float width = length * 0.28f;
    return {{{-width - 0.1f, -length - 0.1f}, {width + 0.1f, 0.1f}}, kTutorialPixels, [=](Raster& r) {
                const Area all = r.Whole();
                auto tongue = [&](Vec2 p, float scale) {
                    // A teardrop: round near the mouth, narrowing to a point at the far end.
                    const float t = Clamp01(-p.y / (length * scale));
                    const float half = width * scale * std::sqrt(std::max(0.0f, t)) * (1.0f - t) * 2.2f;
                    return std::max(std::abs(p.x) - half, std::max(p.y - 0.02f, -p.y - length * scale));
                };
                r.Fill([&](Vec2 p) { return tongue(p, 1.0f); }, Color{0.95f, 0.22f, 0.12f, 0.85f}, all);
                r.Fill([&](Vec2 p) { return tongue(p, 0.78f); }, Color{1.0f, 0.58f, 0.14f, 1.0f}, all);
                r.Fill([&](Vec2 p) { return tongue(p, 0.48f); }, Color{1.0f, 0.95f, 0.62f, 1.0f}, all);
            }};
}

enum class Jet { main, left, right, none };

void PaintRocket(Raster& r, const Placement& rocket, Jet jet) {
    static const Part hull(RocketHull());
    static const Part engine(RocketEngine());
    static const Part foot(RocketFoot());
    static const Part mainFlame(Flame(1.7f));
    static const Part sideFlame(Flame(0.75f));
    // Drawn back to front as in the game: flame, feet, engine, hull.
    if (jet == Jet::main) Paste(r, mainFlame, rocket.Then({kNozzle}));
    // The left control pushes the engine to the right, so its jet leaves on the engine's left.
    if (jet == Jet::left) Paste(r, sideFlame, rocket.Then({kNozzle + Vec2{-0.2f, 0.12f}, -90.0f}));
    if (jet == Jet::right) Paste(r, sideFlame, rocket.Then({kNozzle + Vec2{0.2f, 0.12f}, 90.0f}));
    Paste(r, foot, rocket.Then({kFootAt}));
    Paste(r, foot, rocket.Then({{-kFootAt.x, kFootAt.y}, 0.0f, true}));
    Paste(r, engine, rocket.Then({kEngineAt}));
    Paste(r, hull, rocket);
}

Artwork RocketWith(Jet jet, float degrees) {
    return {{{-1.9f, -3.0f}, {1.9f, 1.7f}}, kTutorialPixels, [=](Raster& r) { PaintRocket(r, {{}, degrees}, jet); }};
}

}  // namespace

Artwork TutorialMainEngine() { return RocketWith(Jet::main, 0.0f); }
// The left control turns the nose to the left (counter-clockwise), the right one to the right.
Artwork TutorialLeftThruster() { return RocketWith(Jet::left, kLean); }
Artwork TutorialRightThruster() { return RocketWith(Jet::right, -kLean); }

Artwork TutorialLanding() {
    // The rocket standing on a pad 3.6 wide: feet 1.51 below the hull's origin, on the pad's top.
    const Vec2 padSize{3.6f, 0.6f};
    return {{{-2.0f, -2.2f}, {2.0f, 1.5f}}, kTutorialPixels, [=](Raster& r) {
                static const Part pad(LandingPad(padSize));
                Paste(r, pad, {{0.0f, -1.51f - padSize.y * 0.5f}});
                PaintRocket(r, {}, Jet::none);
            }};
}

Artwork AppIcon() {
    // A tile of night sky with a few stars, the rocket climbing across it on its main engine.
    const Area tile{{-2.4f, -2.4f}, {2.4f, 2.4f}};
    return {tile, kTutorialPixels, [=](Raster& r) {
                const Area all = r.Whole();
                auto rounded = [&](Vec2 p) { return shape::Box(p, {}, {2.3f, 2.3f}, 0.75f); };
                r.Fill(
                    rounded,
                    [](Vec2 p) {
                        return Lerp(Color{0.20f, 0.16f, 0.42f, 1.0f}, Color{0.05f, 0.04f, 0.14f, 1.0f},
                                    Clamp01((2.3f - p.y) / 4.6f));
                    },
                    all);
                for (const Vec2 star :
                     {Vec2{-1.5f, 1.4f}, Vec2{-0.9f, -1.2f}, Vec2{1.3f, -1.6f}, Vec2{1.6f, 0.9f}, Vec2{-1.7f, -0.1f}}) {
                    r.Fill([&](Vec2 p) { return std::max(shape::Circle(p, star, 0.09f), rounded(p)); },
                           Color{1.0f, 0.96f, 0.80f, 0.9f}, all);
                }
                PaintRocket(r, {{0.15f, 0.75f}, -30.0f}, Jet::main);
            }};
}

std::vector<std::uint32_t> AppIconPixels(int size) {
    // Small sizes are painted large and averaged down, so that thin outlines turn into soft
    // shades rather than breaking up.
    const int factor = std::max(1, (255 + size) / size);
    const Artwork icon = AppIcon();
    const int painted = size * factor;
    const std::vector<std::uint32_t> big =
        Raster::Paint(icon.area, static_cast<float>(painted) / (icon.area.max.x - icon.area.min.x), icon.paint);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Averaged premultiplied, so clear pixels do not darken an edge.
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    const std::uint32_t v =
                        big[static_cast<std::size_t>(y * factor + dy) * static_cast<std::size_t>(painted) +
                            static_cast<std::size_t>(x * factor + dx)];
                    const float a = static_cast<float>(v & 0xFF);
                    for (int c = 0; c < 3; ++c) sum[c] += static_cast<float>((v >> (24 - 8 * c)) & 0xFF) * a;
                    sum[3] += a;
                }
            }
            std::uint32_t pixel = 0;
            for (int c = 0; c < 3; ++c) {
                const float value = sum[3] > 0.0f ? sum[c] / sum[3] : 0.0f;
                pixel |= static_cast<std::uint32_t>(std::lround(value)) << (24 - 8 * c);
            }
            pixel |= static_cast<std::uint32_t>(std::lround(sum[3] / static_cast<float>(factor * factor)));
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)] = pixel;
        }
    }
    return out;
}

}  // namespace rb::art

/*
 * Turns the outcome of a level check into a PNG. DrawFlight first derives the view from the closed
 * shapes and the flown path, then picks one scale that fits the pixel limits. It paints in layers,
 * each over the last: background, shapes in the order the check stores them, the path piece by
 * piece, and the end dot on top. The helpers supply colours and the boxes that bound each fill.
 */
#include "tools/level_checker/flight_picture.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/backend/sdl/png_file.hpp"
#include "platform/render/raster.hpp"
#include "presentation/camera_controller.hpp"

namespace rb {

namespace {

constexpr float kMargin = 3.0f;      // world units around what is drawn
constexpr float kMinHeight = 12.0f;  // world units
constexpr Color kBackground{0.06f, 0.07f, 0.10f, 1.0f};
constexpr Color kWon{0.30f, 0.95f, 0.40f, 1.0f};
constexpr Color kNotWon{1.0f, 0.25f, 0.25f, 1.0f};

// Solid leaves the switch for the grey below, which also catches a role without a case. Only the
// rocket is translucent, so what was painted before it shows through.
Color RoleColor(ShapeRole role) {
    switch (role) {
        case ShapeRole::Platform: return {0.95f, 0.80f, 0.25f, 1.0f};
        case ShapeRole::Moving: return {0.45f, 0.60f, 0.85f, 1.0f};
        case ShapeRole::Deadly: return {0.85f, 0.20f, 0.30f, 1.0f};
        case ShapeRole::Rock: return {0.70f, 0.50f, 0.35f, 1.0f};
        case ShapeRole::Rocket: return {0.95f, 0.95f, 0.95f, 0.45f};
        case ShapeRole::Solid: break;
    }
    return {0.42f, 0.44f, 0.48f, 1.0f};
}

// Blue at rest, green at half the fast speed, red from the fast speed on.
Color SpeedColor(float speed) {
    // With a fast speed of 4, speed 1 gives t = 0.25, halfway from blue to green, and speed 3
    // gives 0.75, halfway from green to red.
    const float t = Clamp01(speed / FlightPicture::kFastSpeed);
    const Color slow{0.25f, 0.45f, 1.0f, 1.0f};
    const Color middle{0.25f, 0.95f, 0.45f, 1.0f};
    const Color fast{1.0f, 0.25f, 0.20f, 1.0f};
    return t < 0.5f ? Lerp(slow, middle, t * 2.0f) : Lerp(middle, fast, t * 2.0f - 1.0f);
}

// Starts inside out so that the first point sets both corners. With no points it stays that way,
// which is why DrawFlight returns before asking for a view of nothing.
Area Around(std::span<const Vec2> points, float grow) {
    Area area{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
              {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
    for (const Vec2 p : points) {
        area.min = {std::min(area.min.x, p.x), std::min(area.min.y, p.y)};
        area.max = {std::max(area.max.x, p.x), std::max(area.max.y, p.y)};
    }
    area.min -= Vec2{grow, grow};
    area.max += Vec2{grow, grow};
    return area;
}

}  // namespace

bool DrawFlight(const LevelCheck& check, const std::filesystem::path& path, std::string& error) {
    // The flight and the level's parts around it; lines of ground are cut to the view.
    std::vector<Vec2> seen;
    for (const LevelShape& shape : check.shapes) {
        // Open outlines don't widen the view, because a long ground line would shrink the flight
        // to a few pixels.
        if (shape.closed) seen.insert(seen.end(), shape.points.begin(), shape.points.end());
    }
    for (const PathPoint& point : check.path) seen.push_back(point.position);
    if (seen.empty()) {
        error = "cannot draw " + path.string() + ": the level has nothing to draw";
        return false;
    }
    Area view = Around(seen, kMargin);
    // At least kMinHeight high, down to the bottom of the field where the ground lies.
    view.min.y = std::min(view.min.y, CameraController::kFieldBottom);
    view.max.y = std::max(view.max.y, view.min.y + kMinHeight);
    // The sides and top stop at the field's edges, while the bottom may reach kMargin below it.
    view.min = {std::max(view.min.x, CameraController::kFieldLeft),
                std::max(view.min.y, CameraController::kFieldBottom - kMargin)};
    view.max = {std::min(view.max.x, CameraController::kFieldRight), std::min(view.max.y, CameraController::kFieldTop)};
    const Vec2 size = view.max - view.min;
    // The smaller ratio keeps both sides within their limits: a view of 36 by 12 units allows 20
    // and 33.3 pixels per unit, so 20 is used and the picture is 720 by 240.
    Raster raster(view, std::min(static_cast<float>(FlightPicture::kWidth) / size.x,
                                 static_cast<float>(FlightPicture::kMaxHeight) / size.y));
    const float pixel = 1.0f / raster.PixelsPerUnit();
    raster.Fill([](Vec2) { return -1.0f; }, kBackground, raster.Whole());

    for (const LevelShape& shape : check.shapes) {
        const Color color = RoleColor(shape.role);
        if (shape.closed) {
            raster.Fill([&](Vec2 p) { return shape::Polygon(p, shape.points); }, color, Around(shape.points, pixel));
            continue;
        }
        // An open outline is drawn as separate strokes. Their boxes grow by 2 pixels, more than
        // the 1.5 of the stroke, so that its edge isn't cut off.
        for (std::size_t i = 1; i < shape.points.size(); ++i) {
            const Vec2 a = shape.points[i - 1];
            const Vec2 b = shape.points[i];
            const Vec2 ends[] = {a, b};
            raster.Fill([&](Vec2 p) { return shape::Segment(p, a, b, 1.5f * pixel); }, color,
                        Around(ends, 2.0f * pixel));
        }
    }
    // Each piece takes the speed at its later end. A path of one point has no piece and shows only
    // the dot.
    for (std::size_t i = 1; i < check.path.size(); ++i) {
        const Vec2 a = check.path[i - 1].position;
        const Vec2 b = check.path[i].position;
        const Vec2 ends[] = {a, b};
        raster.Fill([&](Vec2 p) { return shape::Segment(p, a, b, 1.2f * pixel); }, SpeedColor(check.path[i].speed),
                    Around(ends, 2.0f * pixel));
    }
    if (!check.path.empty()) {
        const Vec2 end = check.path.back().position;
        const Vec2 at[] = {end};
        raster.Fill([&](Vec2 p) { return shape::Circle(p, end, 4.0f * pixel); },
                    check.result.outcome == "won" ? kWon : kNotWon, Around(at, 5.0f * pixel));
    }
    return WritePng(path.string(), raster.PixelWidth(), raster.PixelHeight(), std::move(raster).Finish(), error);
}

}  // namespace rb

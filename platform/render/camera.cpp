/*
 * Finds the live main camera and converts points between world units, the 0..1 viewport and screen
 * pixels. The vertical extent comes from the orthographic size and the horizontal one from that
 * times the screen's aspect, so a resized screen changes the visible width, not the height. Pixel
 * results count y upwards.
 */
#include "platform/render/camera.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/screen.hpp"

namespace rb {

Camera* Camera::Main() {
    for (GameObject* object : Engine::Current().FindAllWithTag(kMainTag)) {
        for (Camera* camera : object->GetComponents<Camera>()) {
            if (camera->IsLive()) return camera;
        }
    }
    return nullptr;
}

int Camera::PixelWidth() const { return Screen::Width(); }
int Camera::PixelHeight() const { return Screen::Height(); }

float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }

// The orthographic size is half the height: 1080 pixels at size 12 give 1080 / 24 = 45. It must
// not be zero.
float Camera::PixelsPerUnit() const { return static_cast<float>(PixelHeight()) / (2.0f * data.orthographicSize); }

Vec2 Camera::WorldToViewport(Vec2 world) const {
    const Vec2 centre = Object().Position().XY();
    return {(world.x - centre.x) / (2.0f * HalfWidth()) + 0.5f,
            (world.y - centre.y) / (2.0f * data.orthographicSize) + 0.5f};
}

Vec2 Camera::ViewportToWorld(Vec2 viewport) const {
    const Vec2 centre = Object().Position().XY();
    return {centre.x + (viewport.x - 0.5f) * 2.0f * HalfWidth(),
            centre.y + (viewport.y - 0.5f) * 2.0f * data.orthographicSize};
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
    const Vec2 v = WorldToViewport(world);
    return {v.x * static_cast<float>(PixelWidth()), v.y * static_cast<float>(PixelHeight())};
}

}  // namespace rb

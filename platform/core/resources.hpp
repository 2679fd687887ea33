#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene.hpp"

namespace rb {

// The pixels of a picture being painted on the resource store's painter thread.
struct PaintedAhead;

// A picture: RGBA pixels, row by row from the top, and its size in world units at scale 1.
struct Picture {
    std::string path;
    int width = 0;
    int height = 0;
    mutable std::vector<std::uint32_t> pixels;  // 0xRRGGBBAA; read through Pixels()
    float pixelsPerUnit = 100.0f;
    // The point of the picture that sits on its object's position, 0..1 from the bottom left.
    float pivotX = 0.5f;
    float pivotY = 0.5f;
    // Every pixel is fully opaque: it is drawn without blending, and what it covers need not be
    // cleared first.
    bool opaque = false;
    // Paints the pixels of a picture drawn by code when they are first needed; a run that never
    // draws (tests, the level checker) knows the picture's size without paying for its pixels.
    std::function<std::vector<std::uint32_t>()> paint;

    // Set while the resource store's painter thread has the picture on its list.
    mutable std::shared_ptr<PaintedAhead> ahead;

    // width x height pixels, painted now if they were left for later: taken from the painter
    // thread when it has them (waiting for them while it paints them), else painted here.
    const std::vector<std::uint32_t>& Pixels() const;
    // Frees the pixels of a picture drawn by code once a copy of them lives elsewhere (a texture);
    // Pixels() paints them again if they are asked for once more.
    void DropPixels() const {
        if (paint) std::vector<std::uint32_t>().swap(pixels);
    }
};

// Templates and pictures by resource path. A template is built by its registered builder the first
// time it is asked for and kept, never live, as the original that Instantiate copies.
class ResourceStore {
public:
    ResourceStore();
    ~ResourceStore();
    ResourceStore(const ResourceStore&) = delete;
    ResourceStore& operator=(const ResourceStore&) = delete;

    void AddTemplate(const std::string& path, std::function<void(GameObject&)> build);
    // The template's original, or nullptr with an error line when nothing is registered at `path`.
    const GameObject* Template(const std::string& path);
    bool HasTemplate(const std::string& path) const { return builders.contains(path); }

    void AddPicture(Picture picture);
    // Registers a picture made by `build` the first time it is asked for (pictures drawn by code).
    void AddPicture(const std::string& path, std::function<Picture()> build);
    bool HasPicture(const std::string& path) const { return pictures.contains(path) || pictureBuilders.contains(path); }
    // The picture, or nullptr with an error line when none is registered at `path`. Pictures live
    // as long as the store.
    const Picture* LoadPicture(const std::string& path) const;
    // Paints the pixels of the pictures at `paths` (those drawn by code and not painted yet) on a
    // thread of its own, one after another, so that a picture first shown later (a tutorial page,
    // a level's backdrop) is ready by then. One the game draws before the thread got to it is
    // painted where it is drawn, as without this. Once per store; for a window: a run that never
    // draws would only pay for it, and a picture never shown would only take memory.
    void PaintAhead(const std::vector<std::string>& paths);

private:
    std::map<std::string, std::function<void(GameObject&)>> builders;
    std::map<std::string, GameObject*> built;
    // Built on first use, also from a const store: building a picture changes nothing one can see.
    mutable std::map<std::string, std::unique_ptr<Picture>> pictures;
    mutable std::map<std::string, std::function<Picture()>> pictureBuilders;
    Scene holder{"Templates"};
    struct Painter;
    std::unique_ptr<Painter> painter;
};

}  // namespace rb

/*
 * Turns the live scenes into a flat list of draw commands in painting order, later ones on top. A
 * walk over the objects sorts them into world items and canvases; world items are drawn first,
 * then canvases with their subtrees, then the text overlay. Neighbouring meshes with the same
 * picture merge into one command, while text and panels stand alone. All positions written to the
 * list are screen pixels with the origin at the top left. The steps of Run depend on their order,
 * since some inspect the list as built so far.
 */
#include "platform/render/draw_list.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/screen.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/interface_events.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text_overlay.hpp"

namespace rb {

namespace {

// Corners of a round collider as drawn.
constexpr int kCircleSegments = 48;

// The ring around the control with the keyboard focus, canvas units.
constexpr float kFocusRingGap = 6.0f;
constexpr float kFocusRingWidth = 5.0f;
constexpr Color kFocusRingColor{1.0f, 0.86f, 0.35f, 1.0f};

// Panels whose corners are at most this round (pixels) go to the backend as panels, whose corner
// pieces it keeps as textures; rounder ones (the growing disc of a scene change, whose radius
// changes every frame) as triangles.
constexpr float kMaxPanelCornerPixels = 128.0f;

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A world component with its sort keys, gathered first because painting order does not follow the
// hierarchy.
struct WorldItem {
    int order = 0;
    float z = 0.0f;
    const Component* component = nullptr;
};

// Holds the working state of one collection; the scratch lists start empty because each call of
// CollectDrawList makes a new one.
class Collector {
public:
    Collector(Engine& engine, DrawList& out) : engine(engine), out(out) {}

    void Run() {
        out.width = Screen::Width();
        out.height = Screen::Height();
        out.commands.clear();
        // Without a main camera the background is black and the world items are skipped, but the
        // interface and overlay are still drawn.
        camera = Camera::Main();
        out.background = camera != nullptr ? camera->BackgroundColor() : Color{0.0f, 0.0f, 0.0f, 1.0f};
        scale = CanvasScaling::ScaleFactor(out.width, out.height);

        for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
            for (const auto& object : scene->Objects()) Visit(*object);
        }
        if (camera != nullptr) {
            // Stable, so items equal in order and depth keep the order of the walk: active scene
            // before persistent scene, parents before children. An unstable sort could make them
            // swap places between frames.
            std::stable_sort(world.begin(), world.end(), [](const WorldItem& a, const WorldItem& b) {
                if (a.order != b.order) return a.order < b.order;
                return a.z > b.z;  // farther from the camera first
            });
            for (const WorldItem& item : world) DrawWorld(*item.component);
        }
        // Asked while the list holds only world commands. If opaque pictures already fill the
        // screen, the clear to the background colour can be skipped.
        out.clear = !CoveredByOpaquePictures();
        std::stable_sort(canvases.begin(), canvases.end(),
                         [](const Canvas* a, const Canvas* b) { return a->data.sortingOrder < b->data.sortingOrder; });
        const auto* events = engine.FindSystem<InterfaceEvents>();
        // Null when no focus is to be shown; DrawInterface compares each control with this
        // pointer.
        focusRingOn = events != nullptr && events->FocusVisible() ? events->Focused() : nullptr;
        for (const Canvas* canvas : canvases) DrawInterface(canvas->Object(), Color{});
        DrawOverlay();
        // Comes last so that it also covers the meshes of the interface.
        DropTrianglesOffTheScreen();
    }

private:
    // Looks for a canvas in a pass of its own, so that a canvas anywhere in the component list
    // keeps the object's other components out of the world list. A canvas nested below another is
    // not collected separately: the walk stops at the outer one.
    void Visit(const GameObject& object) {
        if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
        for (const auto& component : object.Components()) {
            if (!component->IsLive()) continue;
            if (const auto* canvas = ComponentCast<Canvas>(component.get())) {
                canvases.push_back(canvas);
                return;  // its subtree is interface, drawn with the canvas
            }
        }
        const float z = object.Position().z;
        for (const auto& component : object.Components()) {
            if (!component->IsLive()) continue;
            const Component* c = component.get();
            // The loop does not stop at a match, so an object with both a picture and a label adds
            // two items, each with its own sorting order.
            if (const auto* sprite = ComponentCast<SpriteRenderer>(c)) {
                Add(sprite->data.sortingOrder, z, c);
            } else if (const auto* emitter = ComponentCast<ParticleEmitter>(c)) {
                Add(emitter->data.sortingOrder, z, c);
            } else if (const auto* label = ComponentCast<TextLabel>(c)) {
                Add(label->data.sortingOrder, z, c);
            } else if (const auto* shape = ComponentCast<ShapeRenderer>(c)) {
                Add(shape->data.sortingOrder, z, c);
            }
        }
        for (const auto& child : object.Children()) Visit(*child);
    }

    void Add(int order, float z, const Component* component) { world.push_back({order, z, component}); }

    // World point to screen pixels, origin top left.
    Vec2 Pixel(Vec2 world) const {
        // Needs a camera, so it is used only on the paths that Run enters with one. The camera
        // counts y from the bottom: on a 1080 pixel screen y = 1000 becomes 80.
        const Vec2 s = camera->WorldToScreen(world);
        return {s.x, static_cast<float>(out.height) - s.y};
    }

    // Whether the points (screen pixels) all lie beyond one edge of the screen, so that nothing
    // spanned by them shows.
    bool OffTheScreen(std::span<const Vec2> points) const {
        // The test is cautious: points beyond different edges, such as one left of the screen and
        // one above it, count as visible even if the shape between them misses the screen. For an
        // upright box two opposite corners suffice.
        auto all = [&](auto beyond) { return std::all_of(points.begin(), points.end(), beyond); };
        const float w = static_cast<float>(out.width);
        const float h = static_cast<float>(out.height);
        return all([](Vec2 p) { return p.x < 0.0f; }) || all([w](Vec2 p) { return p.x > w; }) ||
               all([](Vec2 p) { return p.y < 0.0f; }) || all([h](Vec2 p) { return p.y > h; });
    }

    // Plain meshes (shapes, the cover of a scene change) lose their triangles off the screen, and
    // those left empty go: a rasteriser pays for every triangle it is given, even one it clips whole.
    // Picture meshes keep their quads whole, as backends copy upright ones as rectangles.
    void DropTrianglesOffTheScreen() {
        std::vector<int> kept;  // the first index of each triangle that shows
        std::vector<int> renumbered;
        for (DrawCommand& command : out.commands) {
            if (command.text || command.panel || command.picture != nullptr) continue;
            const std::vector<int>& indices = command.indices;
            kept.clear();
            for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
                const std::array<Vec2, 3> corners{command.vertices[indices[i]].position,
                                                  command.vertices[indices[i + 1]].position,
                                                  command.vertices[indices[i + 2]].position};
                if (!OffTheScreen(corners)) kept.push_back(static_cast<int>(i));
            }
            // All triangles show, so the mesh stays as it is and nothing is copied.
            if (kept.size() * 3 == indices.size()) continue;
            std::vector<DrawVertex> vertices;
            std::vector<int> shown;
            // Maps each old vertex index to its new one, with -1 for not copied yet. Vertices
            // shared by kept triangles are thus copied once: if only triangle 4, 5, 6 stays, it
            // becomes 0, 1, 2.
            renumbered.assign(command.vertices.size(), -1);
            for (const int first : kept) {
                for (int k = first; k < first + 3; ++k) {
                    int& to = renumbered[indices[k]];
                    if (to < 0) {
                        to = static_cast<int>(vertices.size());
                        vertices.push_back(command.vertices[indices[k]]);
                    }
                    shown.push_back(to);
                }
            }
            command.vertices = std::move(vertices);
            command.indices = std::move(shown);
        }
        // Picture meshes are not trimmed above, but one that never received a quad, as when all of
        // an emitter's particles are off the screen, goes here too.
        std::erase_if(out.commands, [](const DrawCommand& c) { return !c.text && !c.panel && c.indices.empty(); });
    }

    // Canvas units (origin bottom left) to screen pixels (origin top left).
    Vec2 CanvasPixel(Vec2 p) const { return {p.x * scale, static_cast<float>(out.height) - p.y * scale}; }
    // The top edge in canvas units is y + height, which becomes the smaller pixel y. At scale 2 on
    // a 1080 pixel screen, {10, 20, 100, 50} gives {20, 940, 200, 100}.
    Rect CanvasPixelRect(Rect r) const {
        const Vec2 topLeft = CanvasPixel({r.x, r.y + r.height});
        return {topLeft.x, topLeft.y, r.width * scale, r.height * scale};
    }

    // A mesh command for `picture`, continuing the last one when it draws the same way.
    DrawCommand& Mesh(const Picture* picture, bool oneMesh = false) {
        // Only the last command can be continued; joining an earlier one would paint beneath what
        // came between. The oneMesh flag must match too, so particles do not join sprites of the
        // same picture. The returned reference holds only until another command is appended.
        if (out.commands.empty() || out.commands.back().text || out.commands.back().panel ||
            out.commands.back().picture != picture || out.commands.back().oneMesh != oneMesh) {
            DrawCommand& command = out.commands.emplace_back();
            command.picture = picture;
            command.oneMesh = oneMesh;
        }
        return out.commands.back();
    }

    // Whether the upright quads of the opaque pictures at the start of the list span the screen's
    // height and together its width.
    bool CoveredByOpaquePictures() const {
        constexpr float kSlack = 0.01f;  // pixels
        const float w = static_cast<float>(out.width);
        const float h = static_cast<float>(out.height);
        std::vector<std::pair<float, float>> spans;  // x from, x to
        for (const DrawCommand& command : out.commands) {
            // Stops at the first command that is not an opaque picture, since the scan vouches
            // only for the unbroken run at the start.
            if (command.text || command.picture == nullptr || !command.picture->opaque) break;
            for (std::size_t i = 0; i + 3 < command.vertices.size(); i += 4) {
                const DrawVertex* q = &command.vertices[i];
                // Relies on the corner order DrawSprite uses: top left, top right, bottom right,
                // bottom left. A turned quad, or one faded below full alpha, cannot count as
                // cover.
                const bool upright = std::abs(q[0].position.y - q[1].position.y) < kSlack &&
                                     std::abs(q[0].position.x - q[3].position.x) < kSlack &&
                                     std::abs(q[1].position.x - q[2].position.x) < kSlack && q[0].color.a >= 1.0f;
                const float top = std::min(q[0].position.y, q[3].position.y);
                const float bottom = std::max(q[0].position.y, q[3].position.y);
                if (upright && top <= 0.0f && bottom >= h) {
                    spans.emplace_back(std::min(q[0].position.x, q[1].position.x),
                                       std::max(q[0].position.x, q[1].position.x));
                }
            }
        }
        std::sort(spans.begin(), spans.end());
        float reached = 0.0f;
        for (const auto& [from, to] : spans) {
            // With the spans sorted by left edge, one that starts beyond the point reached leaves
            // a gap no later span can fill. On an 800 pixel screen 0..500 and 490..800 cover it,
            // while 0..300 and 310..800 do not.
            if (from > reached + kSlack) return false;
            reached = std::max(reached, to);
        }
        return reached >= w && w > 0.0f;
    }

    void DrawWorld(const Component& component) {
        if (const auto* sprite = ComponentCast<SpriteRenderer>(&component)) {
            DrawSprite(*sprite);
        } else if (const auto* emitter = ComponentCast<ParticleEmitter>(&component)) {
            DrawParticles(*emitter);
        } else if (const auto* shape = ComponentCast<ShapeRenderer>(&component)) {
            DrawShapes(*shape);
        } else if (const auto* label = ComponentCast<TextLabel>(&component)) {
            // A world label's font size is in world units, so it grows and shrinks with the
            // camera's zoom. Its box has no size and serves only as the point to place the text
            // at.
            const float pixels = label->data.fontSize * camera->PixelsPerUnit();
            const Vec2 at = Pixel(label->Object().Position().XY() + label->data.offset);
            AddText(*label, Rect{at.x, at.y, 0.0f, 0.0f}, pixels);
        }
    }

    void DrawSprite(const SpriteRenderer& sprite) {
        const Picture* picture = sprite.data.picture;
        if (picture == nullptr) return;
        const float w = static_cast<float>(picture->width) / picture->pixelsPerUnit;
        const float h = static_cast<float>(picture->height) / picture->pixelsPerUnit;
        // A mirrored picture turns about its pivot.
        const float pivotX = sprite.data.flipX ? 1.0f - picture->pivotX : picture->pivotX;
        // The pivot sits at the object's origin, so the corners are offsets from it. A picture 4
        // units wide with pivot 0.25 spans -1..3, and mirrored -3..1.
        const float left = -pivotX * w;
        const float bottom = -picture->pivotY * h;
        const GameObject& object = sprite.Object();
        const std::array<Vec2, 4> corners{
            Pixel(object.TransformPoint({left, bottom + h})), Pixel(object.TransformPoint({left + w, bottom + h})),
            Pixel(object.TransformPoint({left + w, bottom})), Pixel(object.TransformPoint({left, bottom}))};
        if (OffTheScreen(corners)) return;
        // Mirroring swaps the texture's left and right, leaving the corner order unchanged.
        const float u0 = sprite.data.flipX ? 1.0f : 0.0f;
        const float u1 = 1.0f - u0;
        MeshBuilder(Mesh(picture))
            .Quad(corners, {Vec2{u0, 0}, Vec2{u1, 0}, Vec2{u1, 1}, Vec2{u0, 1}}, sprite.data.color);
    }

    void DrawShapes(const ShapeRenderer& shape) {
        const float ppu = camera->PixelsPerUnit();
        const float width = shape.data.outlineWidth * ppu;
        // The whole shape goes into one mesh; no other command may be appended while the builder
        // is in use.
        MeshBuilder mesh(Mesh(nullptr));
        for (const ShapeRenderer::Outline& outline : shape.WorldOutlines(kCircleSegments)) {
            std::vector<Vec2> points;
            points.reserve(outline.points.size());
            for (const Vec2 p : outline.points) points.push_back(Pixel(p));
            if (!outline.closed) {
                mesh.Stroke(points, false, 2.0f * width, shape.data.outline);
            } else if (outline.convex) {
                mesh.FillConvex(points, shape.data.fill);
                mesh.OutlineConvex(points, width, shape.data.outline);
            } else {
                mesh.FillPolygon(points, shape.data.fill);
                // A surface count above zero strokes just that many leading points as an open
                // line, although the fill takes them all: with 10 points and a surface of 6,
                // points 0 to 5 get the line. Zero strokes the full closed edge.
                const std::size_t edge = outline.surface > 0 ? outline.surface : points.size();
                mesh.Stroke(std::span<const Vec2>(points.data(), edge), outline.surface == 0, width,
                            shape.data.outline);
            }
        }
    }

    // One mesh for the emitter; particles wholly off the screen are left out.
    void DrawParticles(const ParticleEmitter& emitter) {
        if (emitter.Particles().empty()) return;
        const Picture* picture = emitter.data.picture;
        MeshBuilder mesh(Mesh(picture, true));
        for (const Particle& p : emitter.Particles()) {
            const float half = emitter.SizeAt(p) * 0.5f;
            // The top left and bottom right corners. Particles are upright squares, so these two
            // are enough for the screen test.
            const Vec2 a = Pixel({p.position.x - half, p.position.y + half});
            const Vec2 b = Pixel({p.position.x + half, p.position.y - half});
            if (OffTheScreen(std::array<Vec2, 2>{a, b})) continue;
            const Color color = emitter.ColorAt(p);
            if (picture != nullptr) {
                mesh.Quad({a, Vec2{b.x, a.y}, b, Vec2{a.x, b.y}}, {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}},
                          color);
            } else {
                // Without a picture a particle is a plain disc, with its radius converted from
                // world units to pixels.
                const auto disc = CirclePoints(Pixel(p.position), half * camera->PixelsPerUnit(), 10);
                mesh.FillConvex(disc, color);
            }
        }
    }

    // `tint` multiplies the colours of the subtree: the looks of the controls above it.
    void DrawInterface(const GameObject& object, Color tint) {
        if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
        const Selectable* control = nullptr;
        // When an object carries several live controls, the last one gives the tint and can take
        // the focus ring.
        for (const Selectable* c : object.GetComponents<Selectable>()) {
            if (c->IsLive()) control = c;
        }
        if (control != nullptr) tint = Multiply(tint, control->Tint());
        Rect box;
        const Image* image = nullptr;
        if (const auto* rect = object.GetComponent<RectTransform>(); rect != nullptr && rect->IsLive()) {
            box = CanvasPixelRect(rect->CanvasRect());
            image = object.GetComponent<Image>();
            if (image != nullptr && image->IsLive()) {
                DrawImage(*image, box, tint);
            } else {
                // An image that is not live must not lend its corner radius to the focus ring.
                image = nullptr;
            }
            if (const auto* label = object.GetComponent<TextLabel>(); label != nullptr && label->IsLive()) {
                AddText(*label, box, label->data.fontSize * scale, tint);
            }
        }
        for (const auto& child : object.Children()) DrawInterface(*child, tint);
        // Drawn after the children so that they do not cover the ring.
        if (control != nullptr && control == focusRingOn) DrawFocusRing(box, image);
    }

    // A bright band just outside the focused control, following its corners.
    void DrawFocusRing(Rect box, const Image* image) {
        const float gap = kFocusRingGap * scale;
        const Rect ring{box.x - gap, box.y - gap, box.width + 2.0f * gap, box.height + 2.0f * gap};
        // Adding the gap to the radius keeps the ring parallel to the control's corners. At scale
        // 0.5 a corner of 20 and the gap of 6 give 10 + 3 = 13 pixels, and 13 / 3 makes 4
        // segments.
        const float radius = (image != nullptr ? image->data.cornerRadius : 0.0f) * scale + gap;
        const auto points = RoundedRectPoints(ring, radius, std::clamp(static_cast<int>(radius / 3.0f), 1, 12));
        MeshBuilder(Mesh(nullptr)).Stroke(points, true, kFocusRingWidth * scale, kFocusRingColor);
    }

    void DrawImage(const Image& image, Rect box, Color tint) {
        const Color color = Multiply(image.data.color, tint);
        if (image.data.picture != nullptr) {
            std::array<Vec2, 4> corners{Vec2{box.x, box.y}, Vec2{box.x + box.width, box.y},
                                        Vec2{box.x + box.width, box.y + box.height}, Vec2{box.x, box.y + box.height}};
            // A turned picture (a spinner) turns about its rectangle's centre; pixels count y down.
            if (const float degrees = image.Object().Rotation(); degrees != 0.0f) {
                const Vec2 centre{box.x + box.width * 0.5f, box.y + box.height * 0.5f};
                for (Vec2& corner : corners) corner = centre + (corner - centre).Rotated(-degrees);
            }
            if (OffTheScreen(corners)) return;
            MeshBuilder(Mesh(image.data.picture))
                .Quad(corners, {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}, color);
            return;
        }
        // A panel slid off the screen is not built at all; its soft edge reaches a pixel out.
        const Rect edge{box.x - MeshBuilder::kFeather, box.y - MeshBuilder::kFeather,
                        box.width + 2.0f * MeshBuilder::kFeather, box.height + 2.0f * MeshBuilder::kFeather};
        if (OffTheScreen(std::array<Vec2, 2>{edge.Min(), edge.Max()})) return;
        const float shorter = std::max(0.0f, std::min(box.width, box.height));
        // A corner can be at most half the shorter side: a 200 by 60 box asking for 50 gets 30.
        // Raising a negative size to zero above keeps the clamp's upper bound from falling below
        // its lower one.
        const float radius = std::clamp(image.data.cornerRadius * scale, 0.0f, 0.5f * shorter);
        if (radius <= kMaxPanelCornerPixels) {
            out.commands.emplace_back().panel = DrawPanel{box, radius, color};
            return;
        }
        // Corners this round reach the cap: 150 / 3 = 50 is cut to 12 segments.
        const int segments = std::clamp(static_cast<int>(radius / 3.0f), 1, 12);
        MeshBuilder(Mesh(nullptr)).FillConvex(RoundedRectPoints(box, radius, segments), color);
    }

    // Text always gets a command of its own, which also ends the current mesh, so later shapes
    // stay above it. Empty text adds nothing and leaves the mesh open for merging.
    void AddText(const TextLabel& label, Rect box, float pixelSize, Color tint = Color{}) {
        if (label.data.text.empty()) return;
        DrawText text;
        text.text = label.data.text;
        text.box = box;
        text.pixelSize = pixelSize;
        text.alignment = label.data.alignment;
        text.bold = label.data.bold;
        text.corners = {Multiply(label.CornerColor(true, true), tint), Multiply(label.CornerColor(true, false), tint),
                        Multiply(label.CornerColor(false, true), tint),
                        Multiply(label.CornerColor(false, false), tint)};
        // The outline is a fraction of the font size: 0.1 at 40 pixels gives 4.
        text.outlinePixels = label.data.outline * pixelSize;
        text.outlineColor = label.data.outlineColor;
        // Fades the outline together with the label and the controls above it; otherwise a dark
        // rim would remain around vanished text.
        text.outlineColor.a *= label.data.color.a * tint.a;
        text.shrinkToFit = label.data.shrinkToFit;
        out.commands.emplace_back().text = std::move(text);
    }

    // Comes after every canvas, so these texts lie on top of everything else. The position is in
    // canvas units and the box has no size.
    void DrawOverlay() {
        auto& entries = engine.System<TextOverlayState>().entries;
        for (const TextOverlay::Entry& entry : entries) {
            DrawText text;
            text.text = entry.text;
            const Vec2 at = CanvasPixel(entry.position);
            text.box = {at.x, at.y, 0.0f, 0.0f};
            text.pixelSize = entry.fontSize * scale;
            text.alignment = entry.alignment;
            text.corners = {entry.color, entry.color, entry.color, entry.color};
            out.commands.emplace_back().text = std::move(text);
        }
        // Entries last for one collection; a text that should stay visible has to be added again
        // before the next.
        entries.clear();
    }

    Engine& engine;
    DrawList& out;
    const Selectable* focusRingOn = nullptr;
    const Camera* camera = nullptr;
    // Screen pixels per canvas unit; world items use the camera's pixels per unit instead.
    float scale = 1.0f;
    std::vector<WorldItem> world;
    // Pointers into the live scenes, valid only during Run, as are those in the world list.
    std::vector<const Canvas*> canvases;
};

}  // namespace

// The caller may pass the same list each frame, since Run clears the old commands before adding
// new ones.
void CollectDrawList(Engine& engine, DrawList& out) { Collector(engine, out).Run(); }

}  // namespace rb

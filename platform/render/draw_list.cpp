#include "platform/render/draw_list.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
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

// Width of the soft edge that stands in for antialiasing, pixels.
constexpr float kFeather = 1.0f;
// Corners of a round collider as drawn.
constexpr int kCircleSegments = 48;

// The ring around the control with the keyboard focus, canvas units.
constexpr float kFocusRingGap = 6.0f;
constexpr float kFocusRingWidth = 5.0f;
constexpr Color kFocusRingColor{1.0f, 0.86f, 0.35f, 1.0f};

Color Transparent(Color c) { return {c.r, c.g, c.b, 0.0f}; }
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

float SignedArea(std::span<const Vec2> points) {
    float area = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2 a = points[i];
        const Vec2 b = points[(i + 1) % points.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

Vec2 Normalised(Vec2 v) {
    const float length = v.Length();
    return length > 1e-6f ? v / length : Vec2{};
}

// Moves every point of a line `distance` pixels along the normal to the left of its direction
// (for a closed line, the left of each edge), joining edges with mitres no longer than 4 times
// the distance.
std::vector<Vec2> OffsetLine(std::span<const Vec2> points, bool closed, float distance) {
    const std::size_t n = points.size();
    std::vector<Vec2> out(n);
    auto edgeNormal = [&](std::size_t from) {
        const Vec2 d = Normalised(points[(from + 1) % n] - points[from]);
        return Vec2{-d.y, d.x};
    };
    for (std::size_t i = 0; i < n; ++i) {
        const bool hasPrev = closed || i > 0;
        const bool hasNext = closed || i + 1 < n;
        const Vec2 before = hasPrev ? edgeNormal((i + n - 1) % n) : edgeNormal(i);
        const Vec2 after = hasNext ? edgeNormal(i) : before;
        Vec2 mitre = Normalised(before + after);
        if (mitre == Vec2{}) mitre = after;
        const float cosine = std::max(0.25f, Vec2::Dot(mitre, after));
        out[i] = points[i] + mitre * (distance / cosine);
    }
    return out;
}

// The outward offset of a closed convex polygon, whatever its winding.
std::vector<Vec2> Grow(std::span<const Vec2> polygon, float distance) {
    // Left of the edges is inside for a counter-clockwise polygon (area > 0).
    return OffsetLine(polygon, true, SignedArea(polygon) > 0.0f ? -distance : distance);
}

}  // namespace

// ---------------------------------------------------------------- meshes

int MeshBuilder::Add(Vec2 position, Color color, Vec2 uv) {
    out.vertices.push_back({position, color, uv});
    return static_cast<int>(out.vertices.size()) - 1;
}

void MeshBuilder::Band(std::span<const Vec2> a, std::span<const Vec2> b, Color ca, Color cb, bool closed) {
    const std::size_t n = a.size();
    const int first = static_cast<int>(out.vertices.size());
    for (std::size_t i = 0; i < n; ++i) {
        Add(a[i], ca);
        Add(b[i], cb);
    }
    const std::size_t edges = closed ? n : n - 1;
    for (std::size_t i = 0; i < edges; ++i) {
        const int a0 = first + static_cast<int>(2 * i);
        const int a1 = first + static_cast<int>(2 * ((i + 1) % n));
        out.indices.insert(out.indices.end(), {a0, a1, a1 + 1, a0, a1 + 1, a0 + 1});
    }
}

void MeshBuilder::FillConvex(std::span<const Vec2> points, Color color) {
    if (points.size() < 3) return;
    const int n = static_cast<int>(points.size());
    const int first = static_cast<int>(out.vertices.size());
    for (const Vec2 p : points) Add(p, color);
    // Cut from left to right, each triangle between the upper and the lower side spanning only the
    // width between neighbouring corners: a software rasteriser works through each triangle's
    // bounding box, which a fan from one corner makes as large as the whole shape for every
    // triangle. Cuts run up and down, as SDL's software rasteriser leaves a seam along a cut that
    // lies on a row of pixels.
    const int leftmost = static_cast<int>(
        std::min_element(points.begin(), points.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; }) - points.begin());
    int forward = (leftmost + 1) % n;
    int backward = (leftmost + n - 1) % n;
    out.indices.insert(out.indices.end(), {first + leftmost, first + forward, first + backward});
    for (int made = 1; made < n - 2; ++made) {
        const int ahead = (forward + 1) % n;
        const int behind = (backward + n - 1) % n;
        if (points[static_cast<std::size_t>(ahead)].x <= points[static_cast<std::size_t>(behind)].x) {
            out.indices.insert(out.indices.end(), {first + forward, first + ahead, first + backward});
            forward = ahead;
        } else {
            out.indices.insert(out.indices.end(), {first + backward, first + forward, first + behind});
            backward = behind;
        }
    }
    const auto rim = Grow(points, kFeather);
    Band(points, rim, color, Transparent(color), true);
}

void MeshBuilder::FillPolygon(std::span<const Vec2> points, Color color) {
    const std::size_t n = points.size();
    if (n < 3) return;
    const int first = static_cast<int>(out.vertices.size());
    for (const Vec2 p : points) Add(p, color);
    const float winding = SignedArea(points) > 0.0f ? 1.0f : -1.0f;
    std::vector<std::size_t> left(n);
    for (std::size_t i = 0; i < n; ++i) left[i] = i;
    auto cross = [](Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    std::size_t guard = 0;
    for (std::size_t i = 0; left.size() > 3 && guard < n * n; ++guard) {
        const std::size_t count = left.size();
        const std::size_t ia = left[(i + count - 1) % count];
        const std::size_t ib = left[i % count];
        const std::size_t ic = left[(i + 1) % count];
        const Vec2 a = points[ia];
        const Vec2 b = points[ib];
        const Vec2 c = points[ic];
        bool ear = cross(a, b, c) * winding > 0.0f;
        for (std::size_t k = 0; ear && k < count; ++k) {
            const std::size_t j = left[k];
            if (j == ia || j == ib || j == ic) continue;
            const Vec2 p = points[j];
            ear = !(cross(a, b, p) * winding >= 0.0f && cross(b, c, p) * winding >= 0.0f &&
                    cross(c, a, p) * winding >= 0.0f);
        }
        if (ear) {
            out.indices.insert(out.indices.end(), {first + static_cast<int>(ia), first + static_cast<int>(ib),
                                                   first + static_cast<int>(ic)});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i % count));
        } else {
            ++i;
        }
    }
    if (left.size() == 3) {
        out.indices.insert(out.indices.end(), {first + static_cast<int>(left[0]), first + static_cast<int>(left[1]),
                                               first + static_cast<int>(left[2])});
    }
}

void MeshBuilder::OutlineConvex(std::span<const Vec2> points, float width, Color color) {
    if (points.size() < 3 || width <= 0.0f) return;
    const auto inner = Grow(points, -width);
    Band(points, inner, color, color, true);
    Band(points, Grow(points, kFeather), color, Transparent(color), true);
    Band(inner, Grow(points, -width - kFeather), color, Transparent(color), true);
}

void MeshBuilder::Stroke(std::span<const Vec2> points, bool closed, float width, Color color) {
    if (points.size() < 2 || width <= 0.0f) return;
    const float half = width * 0.5f;
    const auto left = OffsetLine(points, closed, half);
    const auto right = OffsetLine(points, closed, -half);
    Band(left, right, color, color, closed);
    Band(left, OffsetLine(points, closed, half + kFeather), color, Transparent(color), closed);
    Band(right, OffsetLine(points, closed, -half - kFeather), color, Transparent(color), closed);
}

void MeshBuilder::Quad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs, Color color) {
    const int first = static_cast<int>(out.vertices.size());
    for (std::size_t i = 0; i < 4; ++i) Add(corners[i], color, uvs[i]);
    out.indices.insert(out.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

std::vector<Vec2> CirclePoints(Vec2 centre, float radius, int segments) {
    std::vector<Vec2> points;
    points.reserve(static_cast<std::size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return points;
}

std::vector<Vec2> RoundedRectPoints(Rect rect, float radius, int segmentsPerCorner) {
    radius = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    if (radius <= 0.0f || segmentsPerCorner < 1) {
        return {rect.Min(), {rect.x + rect.width, rect.y}, rect.Max(), {rect.x, rect.y + rect.height}};
    }
    const Vec2 centres[4] = {{rect.x + rect.width - radius, rect.y + radius},
                             {rect.x + rect.width - radius, rect.y + rect.height - radius},
                             {rect.x + radius, rect.y + rect.height - radius},
                             {rect.x + radius, rect.y + radius}};
    std::vector<Vec2> points;
    for (int corner = 0; corner < 4; ++corner) {
        const float start = -0.5f * kPi + 0.5f * kPi * static_cast<float>(corner);
        for (int i = 0; i <= segmentsPerCorner; ++i) {
            const float angle = start + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(segmentsPerCorner);
            const Vec2 p{centres[corner].x + radius * std::cos(angle), centres[corner].y + radius * std::sin(angle)};
            // Where the corners meet (a disc, a pill) the straight edge between them has no length;
            // a repeated point would bend the soft edge there.
            if (points.empty() || (p - points.back()).Length() > 1e-3f) points.push_back(p);
        }
    }
    if (points.size() > 1 && (points.front() - points.back()).Length() <= 1e-3f) points.pop_back();
    return points;
}

// ---------------------------------------------------------------- collection

namespace {

struct WorldItem {
    int order = 0;
    float z = 0.0f;
    const Component* component = nullptr;
};

class Collector {
public:
    Collector(Engine& engine, DrawList& out) : engine(engine), out(out) {}

    void Run() {
        out.width = Screen::Width();
        out.height = Screen::Height();
        out.commands.clear();
        camera = Camera::Main();
        out.background = camera != nullptr ? camera->BackgroundColor() : Color{0.0f, 0.0f, 0.0f, 1.0f};
        scale = CanvasScaling::ScaleFactor(out.width, out.height);

        for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
            for (const auto& object : scene->Objects()) Visit(*object);
        }
        if (camera != nullptr) {
            std::stable_sort(world.begin(), world.end(), [](const WorldItem& a, const WorldItem& b) {
                if (a.order != b.order) return a.order < b.order;
                return a.z > b.z;  // farther from the camera first
            });
            for (const WorldItem& item : world) DrawWorld(*item.component);
        }
        out.clear = !CoveredByOpaquePictures();
        std::stable_sort(canvases.begin(), canvases.end(),
                         [](const Canvas* a, const Canvas* b) { return a->data.sortingOrder < b->data.sortingOrder; });
        const auto* events = engine.FindSystem<InterfaceEvents>();
        focusRingOn = events != nullptr && events->FocusVisible() ? events->Focused() : nullptr;
        for (const Canvas* canvas : canvases) DrawInterface(canvas->Object(), Color{});
        DrawOverlay();
        DropTrianglesOffTheScreen();
    }

private:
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
        const Vec2 s = camera->WorldToScreen(world);
        return {s.x, static_cast<float>(out.height) - s.y};
    }

    // Whether the points (screen pixels) all lie beyond one edge of the screen, so that nothing
    // spanned by them shows.
    bool OffTheScreen(std::span<const Vec2> points) const {
        auto all = [&](auto beyond) { return std::all_of(points.begin(), points.end(), beyond); };
        const float w = static_cast<float>(out.width);
        const float h = static_cast<float>(out.height);
        return all([](Vec2 p) { return p.x < 0.0f; }) || all([w](Vec2 p) { return p.x > w; }) ||
               all([](Vec2 p) { return p.y < 0.0f; }) || all([h](Vec2 p) { return p.y > h; });
    }

    // Plain meshes (shapes, interface panels slid away) lose their triangles off the screen, and
    // those left empty go: a rasteriser pays for every triangle it is given, even one it clips whole.
    // Picture meshes keep their quads whole, as backends copy upright ones as rectangles.
    void DropTrianglesOffTheScreen() {
        std::vector<int> kept;  // the first index of each triangle that shows
        std::vector<int> renumbered;
        for (DrawCommand& command : out.commands) {
            if (command.text || command.picture != nullptr) continue;
            const std::vector<int>& indices = command.indices;
            kept.clear();
            for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
                const std::array<Vec2, 3> corners{command.vertices[indices[i]].position,
                                                  command.vertices[indices[i + 1]].position,
                                                  command.vertices[indices[i + 2]].position};
                if (!OffTheScreen(corners)) kept.push_back(static_cast<int>(i));
            }
            if (kept.size() * 3 == indices.size()) continue;
            std::vector<DrawVertex> vertices;
            std::vector<int> shown;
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
        std::erase_if(out.commands, [](const DrawCommand& c) { return !c.text && c.indices.empty(); });
    }

    // Canvas units (origin bottom left) to screen pixels (origin top left).
    Vec2 CanvasPixel(Vec2 p) const { return {p.x * scale, static_cast<float>(out.height) - p.y * scale}; }
    Rect CanvasPixelRect(Rect r) const {
        const Vec2 topLeft = CanvasPixel({r.x, r.y + r.height});
        return {topLeft.x, topLeft.y, r.width * scale, r.height * scale};
    }

    // A mesh command for `picture`, continuing the last one when it draws the same way.
    DrawCommand& Mesh(const Picture* picture, bool oneMesh = false) {
        if (out.commands.empty() || out.commands.back().text || out.commands.back().picture != picture ||
            out.commands.back().oneMesh != oneMesh) {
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
            if (command.text || command.picture == nullptr || !command.picture->opaque) break;
            for (std::size_t i = 0; i + 3 < command.vertices.size(); i += 4) {
                const DrawVertex* q = &command.vertices[i];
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
        const float left = -pivotX * w;
        const float bottom = -picture->pivotY * h;
        const GameObject& object = sprite.Object();
        const std::array<Vec2, 4> corners{
            Pixel(object.TransformPoint({left, bottom + h})), Pixel(object.TransformPoint({left + w, bottom + h})),
            Pixel(object.TransformPoint({left + w, bottom})), Pixel(object.TransformPoint({left, bottom}))};
        if (OffTheScreen(corners)) return;
        const float u0 = sprite.data.flipX ? 1.0f : 0.0f;
        const float u1 = 1.0f - u0;
        MeshBuilder(Mesh(picture))
            .Quad(corners, {Vec2{u0, 0}, Vec2{u1, 0}, Vec2{u1, 1}, Vec2{u0, 1}}, sprite.data.color);
    }

    void DrawShapes(const ShapeRenderer& shape) {
        const float ppu = camera->PixelsPerUnit();
        const float width = shape.data.outlineWidth * ppu;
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
            const Vec2 a = Pixel({p.position.x - half, p.position.y + half});
            const Vec2 b = Pixel({p.position.x + half, p.position.y - half});
            if (OffTheScreen(std::array<Vec2, 2>{a, b})) continue;
            const Color color = emitter.ColorAt(p);
            if (picture != nullptr) {
                mesh.Quad({a, Vec2{b.x, a.y}, b, Vec2{a.x, b.y}}, {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}},
                          color);
            } else {
                const auto disc = CirclePoints(Pixel(p.position), half * camera->PixelsPerUnit(), 10);
                mesh.FillConvex(disc, color);
            }
        }
    }

    // `tint` multiplies the colours of the subtree: the looks of the controls above it.
    void DrawInterface(const GameObject& object, Color tint) {
        if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
        const Selectable* control = nullptr;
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
                image = nullptr;
            }
            if (const auto* label = object.GetComponent<TextLabel>(); label != nullptr && label->IsLive()) {
                AddText(*label, box, label->data.fontSize * scale, tint);
            }
        }
        for (const auto& child : object.Children()) DrawInterface(*child, tint);
        if (control != nullptr && control == focusRingOn) DrawFocusRing(box, image);
    }

    // A bright band just outside the focused control, following its corners.
    void DrawFocusRing(Rect box, const Image* image) {
        const float gap = kFocusRingGap * scale;
        const Rect ring{box.x - gap, box.y - gap, box.width + 2.0f * gap, box.height + 2.0f * gap};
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
        const Rect edge{box.x - kFeather, box.y - kFeather, box.width + 2.0f * kFeather, box.height + 2.0f * kFeather};
        if (OffTheScreen(std::array<Vec2, 2>{edge.Min(), edge.Max()})) return;
        const float radius = image.data.cornerRadius * scale;
        const int segments = std::clamp(static_cast<int>(radius / 3.0f), 1, 12);
        MeshBuilder(Mesh(nullptr)).FillConvex(RoundedRectPoints(box, radius, segments), color);
    }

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
        text.outlinePixels = label.data.outline * pixelSize;
        text.outlineColor = label.data.outlineColor;
        text.outlineColor.a *= label.data.color.a * tint.a;
        text.shrinkToFit = label.data.shrinkToFit;
        out.commands.emplace_back().text = std::move(text);
    }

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
        entries.clear();
    }

    Engine& engine;
    DrawList& out;
    const Selectable* focusRingOn = nullptr;
    const Camera* camera = nullptr;
    float scale = 1.0f;
    std::vector<WorldItem> world;
    std::vector<const Canvas*> canvases;
};

}  // namespace

void CollectDrawList(Engine& engine, DrawList& out) { Collector(engine, out).Run(); }

}  // namespace rb

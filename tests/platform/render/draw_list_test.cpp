/*
 * Builds small scenes, collects them into a draw list and checks the commands: their order, which
 * sprites share one, where corners land in pixels, what is left out as off the screen, and whether
 * the background needs clearing. CollectDrawList does the work from the engine's active scene,
 * through the camera and screen size that the fixture sets up. Overlay texts are handed over apart
 * from the scene and last for one collection or frame. Two further tests call MeshBuilder directly
 * and measure the triangles it makes from convex and concave outlines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/camera.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/screen.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text_overlay.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

// A 1280 x 720 screen and a camera 12 units high each way around (0, 0): 30 pixels per unit.
class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1280, 720);
        GameObject& cam = engine->ActiveScene().CreateObject("Camera");
        cam.tag = Camera::kMainTag;
        cam.SetPosition(Vec3{0, 0, -10});
        cam.AddComponent<Camera>().data = {12.0f, Color{0.2f, 0.1f, 0.3f, 1.0f}};
        picture.width = 100;
        picture.height = 50;
        picture.pixelsPerUnit = 50.0f;  // 2 x 1 units
    }
    SpriteRenderer& AddSprite(const char* name, Vec3 at, int order) {
        GameObject& object = engine->ActiveScene().CreateObject(name);
        object.SetPosition(at);
        SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
        // Sprites point to the fixture's one picture, so a change to it reaches them all, and
        // sprites added this way can share a command.
        sprite.data.picture = &picture;
        sprite.data.sortingOrder = order;
        return sprite;
    }
    // Collecting has an effect: overlay texts drawn before it are used up, so a second call in the
    // same frame returns a list without them.
    DrawList Collect() {
        DrawList list;
        CollectDrawList(*engine, list);
        return list;
    }

    test::TempDir dir;
    test::TestEngine engine{dir.Path()};
    Picture picture;
};

TEST_F(DrawListTest, WorldDrawsByOrderThenFromFarToNear) {
    SpriteRenderer& front = AddSprite("Front", {0, 0, -1}, 0);
    SpriteRenderer& back = AddSprite("Back", {0, 0, 5}, 0);
    SpriteRenderer& top = AddSprite("Top", {0, 0, 9}, 2);
    // The copy has the same content but another address, and the address is what tells pictures
    // apart here.
    Picture other = picture;
    back.data.picture = &other;  // different pictures keep the three apart
    top.data.picture = &other;
    (void)front;
    const DrawList list = Collect();
    EXPECT_EQ(list.background, (Color{0.2f, 0.1f, 0.3f, 1.0f}));
    // The camera looks from z -10, so Back at z 5 is drawn before Front at z -1. Top is farthest
    // of all, yet its higher order puts it last. Back and Top share a picture but stay two
    // commands, because Front has to be drawn between them.
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_EQ(list.commands[0].picture, &other);
    EXPECT_EQ(list.commands[1].picture, &picture);
    EXPECT_EQ(list.commands[2].picture, &other);
}

TEST_F(DrawListTest, SpriteCornersLandOnScreenPixelsAndSamePicturesShareACommand) {
    SpriteRenderer& a = AddSprite("A", {1, 2, 0}, 0);
    AddSprite("B", {-3, 0, 0}, 0);
    // Widens A to 4 units, so its corners below come to (610, 285) at the top left and (730, 315)
    // at the bottom right.
    a.Object().SetLocalScale({2.0f, 1.0f});
    const DrawList list = Collect();
    // Both sprites use one picture and follow each other, so they form one command with four
    // vertices and six indices each.
    ASSERT_EQ(list.commands.size(), 1u);
    const auto& v = list.commands[0].vertices;
    ASSERT_EQ(v.size(), 8u);
    // A: 4 x 1 units around (1, 2); the screen's centre is (640, 360) and y grows downward.
    EXPECT_FLOAT_EQ(v[0].position.x, 640.0f + (1 - 2) * 30.0f);
    EXPECT_FLOAT_EQ(v[0].position.y, 360.0f - (2 + 0.5f) * 30.0f);
    EXPECT_FLOAT_EQ(v[2].position.x, 640.0f + (1 + 2) * 30.0f);
    EXPECT_FLOAT_EQ(v[2].position.y, 360.0f - (2 - 0.5f) * 30.0f);
    EXPECT_EQ(list.commands[0].indices.size(), 12u);
}

TEST_F(DrawListTest, InactiveAndParticleFreeObjectsDrawNothing) {
    AddSprite("Hidden", {0, 0, 0}, 0).Object().SetActive(false);
    // An emitter that has emitted nothing must not leave an empty command behind.
    engine->ActiveScene().CreateObject("Quiet").AddComponent<ParticleEmitter>();
    EXPECT_TRUE(Collect().commands.empty());
}

// The screen is 42.7 x 24 units: opaque pictures that span it leave nothing to clear.
TEST_F(DrawListTest, OpaquePicturesSpanningTheScreenLeaveNothingToClear) {
    struct Case {
        const char* what;
        bool opaque;
        float alpha;
        std::vector<std::pair<float, Vec2>> sprites;  // x, scale
        bool clear;
    };
    // The picture is 2 x 1 units, so a scale of 12 makes it 24 wide. Centred at -11 and 11 the two
    // reach from -23 to 1 and from -1 to 23, which covers the 21.3 units to either side. At -13
    // and 13 they leave the strip from -1 to 1 open. A scale of 10 in height gives 10 of the 24
    // units needed.
    const Case cases[] = {
        {"one opaque picture over all", true, 1.0f, {{0.0f, {30.0f, 30.0f}}}, false},
        {"two opaque pictures side by side", true, 1.0f, {{-11.0f, {12.0f, 30.0f}}, {11.0f, {12.0f, 30.0f}}}, false},
        {"a gap between them", true, 1.0f, {{-13.0f, {12.0f, 30.0f}}, {13.0f, {12.0f, 30.0f}}}, true},
        {"too low for the screen", true, 1.0f, {{0.0f, {30.0f, 10.0f}}}, true},
        {"a picture that is not opaque", false, 1.0f, {{0.0f, {30.0f, 30.0f}}}, true},
        {"an opaque picture drawn see-through", true, 0.5f, {{0.0f, {30.0f, 30.0f}}}, true},
    };
    for (const Case& c : cases) {
        for (const auto& object : engine->ActiveScene().Objects()) {
            // Only the sprites go; the camera is in the same list of objects and must survive for
            // the next case.
            if (object->GetComponent<SpriteRenderer>() != nullptr) Destroy(*object);
        }
        // Lets the destruction take effect, so that the sprites of the last case no longer count
        // as cover.
        engine.Frames(1);
        picture.opaque = c.opaque;
        for (const auto& [x, scale] : c.sprites) {
            SpriteRenderer& sprite = AddSprite("Backdrop", {x, 0, 5}, 0);
            sprite.Object().SetLocalScale(scale);
            sprite.data.color.a = c.alpha;
        }
        EXPECT_EQ(Collect().clear, c.clear) << c.what;
    }
}

TEST_F(DrawListTest, AnEmitterIsOneMeshWithoutItsParticlesOffTheScreen) {
    GameObject& object = engine->ActiveScene().CreateObject("Exhaust");
    ParticleEmitter& emitter = object.AddComponent<ParticleEmitter>();
    emitter.data.picture = &picture;
    // Without speed the particles stay where they were emitted, which makes it certain which of
    // them are on the screen.
    emitter.data.speed = {0.0f, 0.0f};
    emitter.Emit(5);
    // The five emitted so far stay in the middle when the emitter moves. The three emitted next
    // start at x 30, outside the view, so only five quads of four vertices remain.
    object.SetPosition(Vec2{30.0f, 0.0f});  // the screen ends 21.3 units right of the centre
    emitter.Emit(3);
    const DrawList list = Collect();
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_TRUE(list.commands[0].oneMesh);
    EXPECT_EQ(list.commands[0].vertices.size(), 5u * 4u);
}

TEST_F(DrawListTest, InterfaceDrawsAfterTheWorldInCanvasOrderAndTheOverlayOnlyOnce) {
    // Builds a canvas with a label whose box starts at (192, 108) and measures 384 x 216 canvas
    // units. The label is bold only for order 1, which lets the checks tell the two canvases apart
    // by more than their text.
    auto addCanvas = [&](const char* name, int order, const char* text) {
        GameObject& root = engine->ActiveScene().CreateObject(name);
        root.AddComponent<Canvas>().data.sortingOrder = order;
        GameObject& label = root.CreateChild("Label");
        label.AddComponent<RectTransform>().data = {{0, 0}, {0, 0}, {0, 0}, {192, 108}, {384, 216}};
        AddTextLabel(label, text, 60.0f, TextAlignment::Left, order == 1, Color{1.0f, 0.5f, 0.0f, 1.0f});
        return &root;
    };
    addCanvas("Upper", 5, "upper");
    addCanvas("Lower", 1, "lower");
    // Even an order of 100 must not lift a world sprite above the interface, whose canvases have 5
    // and 1.
    AddSprite("World", {0, 0, 0}, 100);
    TextOverlay::Draw("60 fps", {10, 1070}, 30.0f, Color{});

    const DrawList list = Collect();
    ASSERT_EQ(list.commands.size(), 4u);
    EXPECT_EQ(list.commands[0].picture, &picture);
    ASSERT_TRUE(list.commands[1].text);
    EXPECT_EQ(list.commands[1].text->text, "lower");
    // Canvas units scale by 2/3 on 1280 x 720; the box's top edge is 720 - (108 + 216) * 2/3.
    EXPECT_NEAR(list.commands[1].text->box.x, 128.0f, 1e-3);
    EXPECT_NEAR(list.commands[1].text->box.y, 504.0f, 1e-3);
    EXPECT_NEAR(list.commands[1].text->box.width, 256.0f, 1e-3);
    EXPECT_NEAR(list.commands[1].text->pixelSize, 40.0f, 1e-3);
    EXPECT_EQ(list.commands[1].text->alignment, TextAlignment::Left);
    EXPECT_TRUE(list.commands[1].text->bold);
    EXPECT_FALSE(list.commands[1].text->shrinkToFit);
    EXPECT_EQ(list.commands[1].text->corners[3], (Color{1.0f, 0.5f, 0.0f, 1.0f}));
    EXPECT_EQ(list.commands[2].text->text, "upper");
    EXPECT_FALSE(list.commands[2].text->bold);
    EXPECT_EQ(list.commands[3].text->text, "60 fps");
    EXPECT_EQ(Collect().commands.size(), 3u) << "overlay texts last one frame";

    // Frames nobody drew leave nothing behind.
    for (int frame = 0; frame < 3; ++frame) {
        TextOverlay::Draw("stale", {10, 1070}, 30.0f, Color{});
        engine.Frames(1);
    }
    TextOverlay::Draw("59 fps", {10, 1070}, 30.0f, Color{});
    const DrawList later = Collect();
    // The sprite, two labels and the newest overlay text. If the texts of the three undrawn frames
    // had been kept, there would be seven.
    ASSERT_EQ(later.commands.size(), 4u);
    EXPECT_EQ(later.commands[3].text->text, "59 fps");
}

TEST_F(DrawListTest, WorldTextScalesWithTheViewAndPlainImagesArePanelsWithRoundCorners) {
    GameObject& floating = engine->ActiveScene().CreateObject("Floating");
    floating.SetPosition(Vec2{2.0f, 1.0f});
    TextLabel& label = floating.AddComponent<TextLabel>();
    label.data.text = "fuel 50%";
    // World text is measured in units: 1.2 at 30 pixels per unit gives 36 pixels. Its box starts
    // at the object's position, (640 + 2 * 30, 360 - 1 * 30) = (700, 330).
    label.data.fontSize = 1.2f;
    label.data.color = Color{1, 1, 1, 0.5f};
    // The gradient is multiplied by the label's colour, so opaque red and blue corners come out
    // with the label's alpha of 0.5.
    label.data.gradient = {true, Color{1, 0, 0, 1}, Color{}, Color{}, Color{0, 0, 1, 1}};

    GameObject& root = engine->ActiveScene().CreateObject("Canvas");
    root.AddComponent<Canvas>();
    GameObject& box = root.CreateChild("Box");
    box.AddComponent<RectTransform>();
    box.AddComponent<Image>().data.cornerRadius = 20.0f;

    const DrawList list = Collect();
    ASSERT_EQ(list.commands.size(), 2u);
    const DrawText& text = *list.commands[0].text;
    EXPECT_NEAR(text.pixelSize, 36.0f, 1e-4);
    EXPECT_NEAR(text.box.x, 700.0f, 1e-4);
    EXPECT_NEAR(text.box.y, 330.0f, 1e-4);
    EXPECT_EQ(text.corners[0], (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(text.corners[3], (Color{0, 0, 1, 0.5f}));
    // 100 x 100 canvas units in the middle of the screen, 2/3 of a pixel each.
    ASSERT_TRUE(list.commands[1].panel);
    const DrawPanel& panel = *list.commands[1].panel;
    EXPECT_NEAR(panel.box.x, 640.0f - 100.0f / 3.0f, 1e-3);
    EXPECT_NEAR(panel.box.y, 360.0f - 100.0f / 3.0f, 1e-3);
    EXPECT_NEAR(panel.box.width, 200.0f / 3.0f, 1e-3);
    EXPECT_NEAR(panel.radius, 40.0f / 3.0f, 1e-3);
    // A panel is described by its box and radius alone and brings no mesh of its own.
    EXPECT_TRUE(list.commands[1].vertices.empty());
}

// What lies wholly off the 1280 x 720 screen is left out of the list: plain meshes lose their
// triangles there (a disc growing over the screen, a long ground), pictures their quads, and
// panels (slid away) go whole.
TEST_F(DrawListTest, WhatLiesOffTheScreenIsLeftOut) {
    enum class Shown { Nothing, Part, Whole };
    enum class Kind { Panel, Disc, Sprite };
    struct Case {
        const char* what;
        Kind kind;  // a panel of the interface, a disc too round to be one, a sprite in the world
        Vec2 at;    // canvas units for a panel or disc (its bottom left corner), world units for a sprite
        Vec2 size;  // canvas units; sprites are 2 x 1 units
        Shown shown;
    };
    // 1280 x 720 pixels are 1920 x 1080 canvas units. A panel at y 1000 and 200 high therefore
    // crosses the top edge, and one at 1200 lies wholly above it; a disc from 1800 to 2200 crosses
    // the right edge. A sprite reaches 1 unit to each side, so at x 23 it begins at 22, beyond the
    // 21.3 that are visible.
    const Case cases[] = {
        {"a panel on the screen", Kind::Panel, {100, 100}, {400, 200}, Shown::Whole},
        {"a panel slid above the screen", Kind::Panel, {100, 1200}, {400, 200}, Shown::Nothing},
        {"a panel left of the screen", Kind::Panel, {-600, 100}, {400, 200}, Shown::Nothing},
        {"a panel across the top edge", Kind::Panel, {100, 1000}, {400, 200}, Shown::Whole},
        {"a disc on the screen", Kind::Disc, {100, 100}, {400, 400}, Shown::Whole},
        {"a disc above the screen", Kind::Disc, {100, 1200}, {400, 400}, Shown::Nothing},
        {"a disc across the top edge", Kind::Disc, {100, 1000}, {400, 400}, Shown::Part},
        {"a disc across the right edge", Kind::Disc, {1800, 100}, {400, 400}, Shown::Part},
        {"a sprite on the screen", Kind::Sprite, {0, 0}, {}, Shown::Whole},
        {"a sprite right of the screen", Kind::Sprite, {23, 0}, {}, Shown::Nothing},
        {"a sprite below the screen", Kind::Sprite, {0, -13}, {}, Shown::Nothing},
        {"a sprite across the left edge", Kind::Sprite, {-21.3f, 0}, {}, Shown::Whole},
    };
    auto triangles = [](const DrawCommand& command) { return command.indices.size() / 3; };
    // Holds the triangle count of the whole disc. The case "a disc on the screen" sets it, so that
    // case must stand in the table before the discs that are cut.
    std::size_t wholePanel = 0;
    for (const Case& c : cases) {
        for (const auto& object : engine->ActiveScene().Objects()) {
            if (object->GetComponent<SpriteRenderer>() != nullptr || object->GetComponent<Canvas>() != nullptr)
                Destroy(*object);
        }
        engine.Frames(1);
        if (c.kind != Kind::Sprite) {
            GameObject& root = engine->ActiveScene().CreateObject("Canvas");
            root.AddComponent<Canvas>();
            GameObject& panel = root.CreateChild("Panel");
            panel.AddComponent<RectTransform>().data = {{0, 0}, {0, 0}, {0, 0}, c.at, c.size};
            // A disc of 400 canvas units has corners of 133 pixels, too round for a panel.
            panel.AddComponent<Image>().data.cornerRadius = c.kind == Kind::Disc ? 200.0f : 30.0f;
        } else {
            AddSprite("Sprite", {c.at.x, c.at.y, 0}, 0);
        }
        const DrawList list = Collect();
        if (c.shown == Shown::Nothing) {
            EXPECT_TRUE(list.commands.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(list.commands.size(), 1u) << c.what;
        const DrawCommand& command = list.commands[0];
        if (c.kind == Kind::Sprite) {
            // Sprites are kept or dropped as whole quads; one that crosses an edge still has its
            // four corners.
            EXPECT_EQ(command.vertices.size(), 4u) << c.what;
            continue;
        }
        EXPECT_EQ(command.panel.has_value(), c.kind == Kind::Panel) << c.what;
        // A panel across an edge is not cut either, so once it is known to be a panel there are no
        // triangles to look at.
        if (c.kind == Kind::Panel) continue;
        if (c.shown == Shown::Whole) {
            wholePanel = triangles(command);
            continue;
        }
        EXPECT_GT(triangles(command), 0u) << c.what;
        // Fewer triangles than the whole disc shows that some were really dropped, and more than
        // none that the visible part is still there.
        EXPECT_LT(triangles(command), wholePanel) << c.what;
        std::vector<bool> used(command.vertices.size(), false);
        int offTheScreen = 0;
        for (std::size_t t = 0; t < command.indices.size(); t += 3) {
            // The bounds start inside out, so the first corner sets all four of them.
            float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
            for (std::size_t k = t; k < t + 3; ++k) {
                const auto index = static_cast<std::size_t>(command.indices[k]);
                // Dropping vertices means renumbering the indices, and one that still had its old
                // number could point past the end.
                ASSERT_LT(index, command.vertices.size()) << c.what;
                used[index] = true;
                const Vec2 p = command.vertices[index].position;
                left = std::min(left, p.x);
                right = std::max(right, p.x);
                top = std::min(top, p.y);
                bottom = std::max(bottom, p.y);
            }
            // A triangle counts as off the screen only if it lies entirely beyond one edge. Those
            // that cross an edge are allowed to stay.
            offTheScreen += right < 0.0f || left > 1280.0f || bottom < 0.0f || top > 720.0f ? 1 : 0;
        }
        EXPECT_EQ(offTheScreen, 0) << c.what;
        EXPECT_TRUE(std::all_of(used.begin(), used.end(), [](bool u) { return u; }))
            << c.what << ": only corners in use stay";
    }
}

// Filled convex shapes cover themselves once, cut so that the triangles' bounding boxes add up to
// little more than the shape's own: a software rasteriser works through each of them, and a fan
// from one corner of a disc or a pill makes every one as large as the whole shape.
TEST(MeshBuilder, ConvexFillsCoverTheShapeOnceInSlimTriangles) {
    struct Case {
        const char* what;
        std::vector<Vec2> points;
    };
    // The same square is used in both windings, so the fill may not depend on the direction in
    // which its points run.
    const std::vector<Vec2> turned{{3, 0}, {6, 2}, {4, 6}, {0, 3}};
    const Case cases[] = {
        {"a wide pill", RoundedRectPoints({100, 200, 700, 60}, 30.0f, 12)},
        {"a disc", CirclePoints({50, 50}, 40.0f, 48)},
        {"a rounded panel", RoundedRectPoints({0, 0, 300, 200}, 20.0f, 6)},
        {"a triangle", {{0, 0}, {10, 0}, {5, 8}}},
        {"a turned square", turned},
        {"a turned square the other way round", {turned.rbegin(), turned.rend()}},
    };
    for (const Case& c : cases) {
        DrawCommand command;
        MeshBuilder(command).FillConvex(c.points, Color{});
        const std::size_t n = c.points.size();
        // A convex outline of n points fills with n - 2 triangles. There may be more indices than
        // that, because the soft edge follows in the same command.
        ASSERT_GE(command.indices.size(), 3 * (n - 2)) << c.what;
        float area = 0.0f;
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        for (std::size_t i = 0; i < n; ++i) {
            const Vec2 a = c.points[i];
            const Vec2 b = c.points[(i + 1) % n];
            // The shoelace sum gives the area of the outline, negative for one winding, which is
            // why its absolute value is used below.
            area += (a.x * b.y - b.x * a.y) * 0.5f;
            left = std::min(left, a.x);
            right = std::max(right, a.x);
            top = std::min(top, a.y);
            bottom = std::max(bottom, a.y);
        }
        float covered = 0.0f;
        float boxes = 0.0f;
        for (std::size_t t = 0; t < 3 * (n - 2); t += 3) {  // the fill's triangles come before its soft edge
            const Vec2 a = command.vertices[static_cast<std::size_t>(command.indices[t])].position;
            const Vec2 b = command.vertices[static_cast<std::size_t>(command.indices[t + 1])].position;
            const Vec2 d = command.vertices[static_cast<std::size_t>(command.indices[t + 2])].position;
            // Half the cross product of two sides is the area of the triangle. Overlapping
            // triangles would push the sum above the outline's area, and a gap would leave it
            // below.
            covered += std::abs((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) * 0.5f;
            boxes += (std::max({a.x, b.x, d.x}) - std::min({a.x, b.x, d.x})) *
                     (std::max({a.y, b.y, d.y}) - std::min({a.y, b.y, d.y}));
        }
        EXPECT_NEAR(covered, std::abs(area), std::abs(area) * 1e-5f) << c.what;
        // The limit is twice the box of the shape. The plain triangle, 10 x 8, has one box of 80
        // against a limit of 160, while a fan over the 48 points of the disc would add up to many
        // times its box.
        EXPECT_LE(boxes, 2.0f * (right - left) * (bottom - top)) << c.what;
    }
}

TEST(MeshBuilder, ConcavePolygonsFillWithoutSpillingOutside) {
    // An L: its notch (the top right square) must stay empty, in either winding.
    std::vector<Vec2> ell{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    for (int pass = 0; pass < 2; ++pass) {
        DrawCommand command;
        MeshBuilder(command).FillPolygon(ell, Color{});
        // Six corners make 6 - 2 = 4 triangles, so 12 indices. The count is exact here, as this
        // fill adds no soft edge.
        ASSERT_EQ(command.indices.size(), 12u) << "an L of six corners is four triangles";
        float area = 0.0f;
        for (std::size_t t = 0; t < command.indices.size(); t += 3) {
            const Vec2 a = command.vertices[static_cast<std::size_t>(command.indices[t])].position;
            const Vec2 b = command.vertices[static_cast<std::size_t>(command.indices[t + 1])].position;
            const Vec2 c = command.vertices[static_cast<std::size_t>(command.indices[t + 2])].position;
            area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
        }
        // The full 2 x 2 square has an area of 4, and the notch takes 1 away.
        EXPECT_NEAR(area, 3.0f, 1e-5) << "no triangle covers the notch";
        // Turns the outline round for the second pass, which must give the same count and area.
        std::reverse(ell.begin(), ell.end());
    }
}

}  // namespace
}  // namespace rb

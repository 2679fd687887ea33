/*
 * Turns outlines into coloured triangles appended to one draw command. Most of the work is done by
 * pairs of lines: OffsetLine moves an outline sideways point for point, and Band joins two such
 * lines with triangles. A soft edge is a band whose far side is fully transparent. Each shape
 * numbers its corners from the vertex count found on entry, so several shapes can follow one
 * another in the same command. The outline makers at the end return plain point lists that the
 * fills and strokes take as input.
 */
#include "platform/render/mesh_builder.hpp"

#include <algorithm>
#include <cmath>

namespace rb {

namespace {

// Keeps the colour and drops only the alpha, so a soft edge fades out without drifting towards
// black.
Color Transparent(Color c) { return {c.r, c.g, c.b, 0.0f}; }

// Shoelace sum, with the last point joined back to the first. The corners (0,0), (1,0), (1,1),
// (0,1) give +1: counter-clockwise with y up, though clockwise to the eye on a screen whose y runs
// down.
float SignedArea(std::span<const Vec2> points) {
    float area = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2 a = points[i];
        const Vec2 b = points[(i + 1) % points.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// A vector too short to have a direction, as between repeated points, becomes zero instead of
// being divided by almost nothing. OffsetLine compares against exactly that zero.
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
        // The end points of an open line touch a single edge and take its normal, so the line is
        // cut off square there.
        const bool hasPrev = closed || i > 0;
        const bool hasNext = closed || i + 1 < n;
        const Vec2 before = hasPrev ? edgeNormal((i + n - 1) % n) : edgeNormal(i);
        const Vec2 after = hasNext ? edgeNormal(i) : before;
        Vec2 mitre = Normalised(before + after);
        // Where the line doubles back on itself the two normals cancel out; the normal of the edge
        // ahead stands in.
        if (mitre == Vec2{}) mitre = after;
        // Dividing by the cosine keeps both edges the full distance away. At a right angle it is
        // 0.707, so the corner moves 1.41 times the distance; the floor of 0.25 is what limits
        // sharp corners to 4 times.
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

int MeshBuilder::Add(Vec2 position, Color color, Vec2 uv) {
    out.vertices.push_back({position, color, uv});
    return static_cast<int>(out.vertices.size()) - 1;
}

// Point i of `a` is stored at first + 2i and point i of `b` right after it, so both lines need the
// same number of points, and at least one. OffsetLine keeps the count, which is why its results
// can be paired here.
void MeshBuilder::Band(std::span<const Vec2> a, std::span<const Vec2> b, Color ca, Color cb, bool closed) {
    const std::size_t n = a.size();
    const int first = static_cast<int>(out.vertices.size());
    for (std::size_t i = 0; i < n; ++i) {
        Add(a[i], ca);
        Add(b[i], cb);
    }
    // An open line has one edge fewer than it has points; a closed one gets a last edge whose end
    // wraps round to the first pair.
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
    // Two fronts walk the outline in opposite directions from the leftmost corner. For the square
    // (0,0), (1,0), (1,1), (0,1) they start at corners 1 and 3: the first triangle is 0, 1, 3 and
    // the single pass of the loop adds 1, 2, 3.
    int forward = (leftmost + 1) % n;
    int backward = (leftmost + n - 1) % n;
    out.indices.insert(out.indices.end(), {first + leftmost, first + forward, first + backward});
    // A convex shape of n corners takes n - 2 triangles, and the first is already in.
    for (int made = 1; made < n - 2; ++made) {
        const int ahead = (forward + 1) % n;
        const int behind = (backward + n - 1) % n;
        // The front whose next corner lies further left moves on, so neither side runs far ahead
        // of the other and the triangles stay narrow.
        if (points[static_cast<std::size_t>(ahead)].x <= points[static_cast<std::size_t>(behind)].x) {
            out.indices.insert(out.indices.end(), {first + forward, first + ahead, first + backward});
            forward = ahead;
        } else {
            out.indices.insert(out.indices.end(), {first + backward, first + forward, first + behind});
            backward = behind;
        }
    }
    // The solid part reaches the outline itself and the fade lies outside it, so the shape covers
    // one more pixel all round.
    const auto rim = Grow(points, kFeather);
    Band(points, rim, color, Transparent(color), true);
}

void MeshBuilder::FillPolygon(std::span<const Vec2> points, Color color) {
    const std::size_t n = points.size();
    if (n < 3) return;
    const int first = static_cast<int>(out.vertices.size());
    for (const Vec2 p : points) Add(p, color);
    // Multiplying by this sign makes the tests below read the same for either winding: positive
    // means a corner that bends outwards, or a point on the inner side of an edge.
    const float winding = SignedArea(points) > 0.0f ? 1.0f : -1.0f;
    // Corners not cut off yet, as indices into `points` in outline order. The vertices stay put;
    // only this list shrinks.
    std::vector<std::size_t> left(n);
    for (std::size_t i = 0; i < n; ++i) left[i] = i;
    auto cross = [](Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    std::size_t guard = 0;
    // An outline that crosses itself may run out of ears, so the number of tries is capped at n *
    // n. What remains then is left unfilled.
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
            // A corner on the border of the triangle counts as inside it and blocks the cut as
            // well.
            ear = !(cross(a, b, p) * winding >= 0.0f && cross(b, c, p) * winding >= 0.0f &&
                    cross(c, a, p) * winding >= 0.0f);
        }
        if (ear) {
            out.indices.insert(out.indices.end(), {first + static_cast<int>(ia), first + static_cast<int>(ib),
                                                   first + static_cast<int>(ic)});
            // `i` stays where it is, as the next corner has just moved into this place.
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i % count));
        } else {
            ++i;
        }
    }
    // The last three corners are a triangle as they stand. A square first loses the ear 3, 0, 1
    // and ends here with 1, 2, 3.
    if (left.size() == 3) {
        out.indices.insert(out.indices.end(), {first + static_cast<int>(left[0]), first + static_cast<int>(left[1]),
                                               first + static_cast<int>(left[2])});
    }
}

void MeshBuilder::OutlineConvex(std::span<const Vec2> points, float width, Color color) {
    if (points.size() < 3 || width <= 0.0f) return;
    // Every line is offset from `points`, not from the line before it, so all have matching
    // corners. With a width of 3 the solid band runs from the edge to 3 pixels inside, and the
    // fades end 1 pixel outside and 4 pixels inside.
    const auto inner = Grow(points, -width);
    Band(points, inner, color, color, true);
    Band(points, Grow(points, kFeather), color, Transparent(color), true);
    Band(inner, Grow(points, -width - kFeather), color, Transparent(color), true);
}

void MeshBuilder::Stroke(std::span<const Vec2> points, bool closed, float width, Color color) {
    if (points.size() < 2 || width <= 0.0f) return;
    // The line is centred on the points: a width of 4 is solid for 2 pixels to each side and faded
    // out at 3. The two ends of an open line get no fade.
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
    // Both triangles share the diagonal from the first corner to the third, so the corners must go
    // round the quad, not row by row.
    out.indices.insert(out.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

// The first point lies to the right of the centre and is not repeated at the end, as closed
// outlines are joined by their users. Four segments of radius 10 around the origin give (10,0),
// (0,10), (-10,0), (0,-10).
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
    // At half the shorter side the corner arcs touch, giving a pill, or a disc for a square.
    radius = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    if (radius <= 0.0f || segmentsPerCorner < 1) {
        return {rect.Min(), {rect.x + rect.width, rect.y}, rect.Max(), {rect.x, rect.y + rect.height}};
    }
    const Vec2 centres[4] = {{rect.x + rect.width - radius, rect.y + radius},
                             {rect.x + rect.width - radius, rect.y + rect.height - radius},
                             {rect.x + radius, rect.y + rect.height - radius},
                             {rect.x + radius, rect.y + radius}};
    // Each corner is a quarter turn that begins where the previous one stopped, from the corner at
    // right and smallest y onwards. With 4 segments that makes 20 points, or 16 for a disc, where
    // the shared ones are dropped.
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
    // The last arc can end on the very first point, which the check against the previous point
    // cannot notice.
    if (points.size() > 1 && (points.front() - points.back()).Length() <= 1e-3f) points.pop_back();
    return points;
}

}  // namespace rb

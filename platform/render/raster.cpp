/*
 * Turns painted shapes into packed pixels. A raster gathers premultiplied float colours through
 * Blend, which the Fill templates call for each covered pixel, and Finish then converts the buffer
 * in place, so it has to come last. Paint runs that whole sequence once per band of rows and
 * strings the results together. Rows are counted from the top of the whole picture, while the
 * buffer starts at firstRow. The polygon distance and the noise keep no state and touch no raster;
 * they serve as input for shapes and shades.
 */
#include "platform/render/raster.hpp"

#include <cstdint>

namespace rb {

Picture Raster::Frame(Area area, float pixelsPerUnit) {
    Picture picture;
    // Sizes are rounded to whole pixels and never drop below one, so the divisions for the pivot
    // hold even for an empty area.
    picture.width = std::max(1, static_cast<int>(std::lround((area.max.x - area.min.x) * pixelsPerUnit)));
    picture.height = std::max(1, static_cast<int>(std::lround((area.max.y - area.min.y) * pixelsPerUnit)));
    picture.pixelsPerUnit = pixelsPerUnit;
    // The pivot is the place of the object's origin as a fraction of the picture from its bottom
    // left. An area from (-1,-1) to (3,1) at 10 pixels per unit is 40 by 20 pixels with its pivot
    // at (0.25, 0.5).
    picture.pivotX = -area.min.x * pixelsPerUnit / static_cast<float>(picture.width);
    picture.pivotY = -area.min.y * pixelsPerUnit / static_cast<float>(picture.height);
    return picture;
}

Raster::Raster(Area area, float pixelsPerUnit) : Raster(area, pixelsPerUnit, 0, Frame(area, pixelsPerUnit).height) {}

// Width, height and top describe the whole picture even when only some rows are held, so all bands
// share one pixel grid. The top follows from the rounded height, not from area.max.y: at 10 pixels
// per unit, 1.04 units make 10 rows and a top 1.0 above the bottom.
Raster::Raster(Area area, float pixelsPerUnit, int firstRow, int rows)
    : width(Frame(area, pixelsPerUnit).width),
      height(Frame(area, pixelsPerUnit).height),
      ppu(pixelsPerUnit),
      origin(area.min),
      top(area.min.y + static_cast<float>(height) / pixelsPerUnit),
      firstRow(firstRow),
      rows(rows),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows), Color{0, 0, 0, 0}) {}

// `paint` is called once for each band and must lay down the same picture every time, without
// carrying anything over from one call to the next.
std::vector<std::uint32_t> Raster::Paint(Area area, float pixelsPerUnit, const std::function<void(Raster&)>& paint) {
    const Picture frame = Frame(area, pixelsPerUnit);
    const auto width = static_cast<std::size_t>(frame.width);
    std::vector<std::uint32_t> finished;
    finished.reserve(width * static_cast<std::size_t>(frame.height));
    for (int band = 0; band < frame.height; band += kBandRows) {
        // Each band is painted with kReach rows of its neighbours, so the colours Finish gives
        // its transparent pixels are those the whole picture would give them.
        const int from = std::max(0, band - kReach);
        // In a picture of 150 rows the second band keeps rows 64 to 127 but paints 61 to 130; its
        // first kept row is then row 3 of the buffer.
        const int to = std::min(frame.height, band + kBandRows + kReach);
        Raster raster(area, pixelsPerUnit, from, to - from);
        paint(raster);
        const std::vector<std::uint32_t> pixels = std::move(raster).Finish();
        const auto first = pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(band - from) * width);
        const int kept = std::min(kBandRows, frame.height - band);
        finished.insert(finished.end(), first,
                        first + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(kept) * width));
    }
    return finished;
}

// `x` and `y` are pixels of the whole picture and must lie within the rows held; Fill clips to
// them.
void Raster::Blend(int x, int y, Color color, float coverage) {
    Color& dst =
        pixels[static_cast<std::size_t>(y - firstRow) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    // Standard "over" blending on premultiplied colours. White at half coverage on an empty pixel
    // gives 0.5 in all channels, a second layer 0.75; dividing by alpha later brings back pure
    // white.
    const float a = Clamp01(color.a * coverage);
    dst.r = color.r * a + dst.r * (1.0f - a);
    dst.g = color.g * a + dst.g * (1.0f - a);
    dst.b = color.b * a + dst.b * (1.0f - a);
    dst.a = a + dst.a * (1.0f - a);
}

std::vector<std::uint32_t> Raster::Finish() && {
    // Straight colours, and for empty pixels the average of coloured neighbours, a few rings out.
    // They replace the premultiplied ones in place: a second buffer of float colours would double
    // the memory of painting a screen-sized picture.
    std::vector<Color>& straight = pixels;
    std::vector<bool> known(pixels.size(), false);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        Color& p = pixels[i];
        // Below this alpha a division would only magnify rounding errors, so the pixel counts as
        // empty.
        if (p.a > 1e-4f) {
            p = {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
            known[i] = true;
        } else {
            p = {0, 0, 0, 0};
        }
    }
    for (int ring = 0; ring < kReach; ++ring) {
        // New colours are collected first and written after the scan. Written at once, they would
        // feed the pixels scanned next, and colour would run right and down across the picture
        // within a single ring.
        std::vector<std::size_t> filled;
        std::vector<Color> colours;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::size_t i =
                    static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
                if (known[i]) continue;
                Color sum{0, 0, 0, 0};
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= rows) continue;
                        const std::size_t j = static_cast<std::size_t>(ny) * static_cast<std::size_t>(width) +
                                              static_cast<std::size_t>(nx);
                        if (!known[j]) continue;
                        sum.r += straight[j].r;
                        sum.g += straight[j].g;
                        sum.b += straight[j].b;
                        ++n;
                    }
                }
                if (n == 0) continue;
                filled.push_back(i);
                // Alpha stays 0, so the borrowed colour shows only through filtering. Pixels that
                // no ring reaches remain transparent black.
                colours.push_back({sum.r / static_cast<float>(n), sum.g / static_cast<float>(n),
                                   sum.b / static_cast<float>(n), 0.0f});
            }
        }
        for (std::size_t k = 0; k < filled.size(); ++k) {
            straight[filled[k]] = colours[k];
            known[filled[k]] = true;
        }
    }

    std::vector<std::uint32_t> out(straight.size());
    // Clamps before scaling, so a channel cannot spill into its neighbour's byte. Opaque red packs
    // to 0xFF0000FF, and 0.5 rounds to 0x80.
    auto channel = [](float v) { return static_cast<std::uint32_t>(std::lround(Clamp01(v) * 255.0f)); };
    for (std::size_t i = 0; i < straight.size(); ++i) {
        const Color& c = straight[i];
        out[i] = channel(c.r) << 24 | channel(c.g) << 16 | channel(c.b) << 8 | channel(c.a);
    }
    return out;
}

namespace shape {

// The distance to the nearest edge, made negative inside. With no points the loop does not run and
// the result is 1e30, outside everywhere.
float Polygon(Vec2 p, std::span<const Vec2> points) {
    float best = 1e30f;
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vec2 a = points[j];
        const Vec2 b = points[i];
        best = std::min(best, Segment(p, a, b, 0.0f));
        // Counts the edges crossed by a ray towards larger x; an odd count means inside. Comparing
        // with > at both ends counts a shared corner once and skips level edges, which would
        // otherwise divide by zero.
        if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) inside = !inside;
    }
    return inside ? -best : best;
}

}  // namespace shape

namespace {

// The same lattice point and seed give the same value, from 0 to 1 inclusive. The arithmetic is
// unsigned so that overflow and negative coordinates wrap in a defined way.
float Hash(int x, int y, unsigned seed) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffffu) / static_cast<float>(0xffffff);
}

// Eases the blend so that its slope is zero at 0 and 1; a plain linear blend would show creases
// along the lattice lines.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

float TileNoise(float x, float y, int period, unsigned seed) {
    // Floor rather than a plain cast keeps the fraction in 0..1 left of zero: -0.25 lies in cell
    // -1 at 0.75.
    const int xi = static_cast<int>(std::floor(x));
    const int yi = static_cast<int>(std::floor(y));
    const float fx = Smooth(x - static_cast<float>(xi));
    const float fy = Smooth(y - static_cast<float>(yi));
    // The remainder of a negative number is negative in C++, hence the second step: with a period
    // of 8, column -1 becomes 7 and column 8 becomes 0. The period must be at least 1; rows do not
    // repeat.
    auto at = [&](int cx, int cy) { return Hash(((cx % period) + period) % period, cy, seed); };
    return Lerp(Lerp(at(xi, yi), at(xi + 1, yi), fx), Lerp(at(xi, yi + 1), at(xi + 1, yi + 1), fx), fy);
}

}  // namespace rb

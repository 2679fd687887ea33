// Draws the frame times that the game's --frame-times flag wrote as a PNG: one panel per file,
// stacked from the top. Time since the first frame runs to the right (a tick every 10 s), and
// milliseconds up to 50 (a tick every 10 ms, the 60-per-second period of 16.7 ms in green). Each
// frame is a blue dot at its interval since the frame before and an orange dot at its work;
// intervals above 50 ms are red dots along the top edge.
//
//     frame_times_plot docs/frame-times.png before.txt after.txt
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend/sdl/png_file.hpp"

namespace {

constexpr int kWidth = 1200;
constexpr int kPanelHeight = 300;
constexpr int kMargin = 40;  // left and bottom of each panel, for the tick labels
constexpr double kTopMs = 50.0;
constexpr double kPeriodMs = 1000.0 / 60.0;

constexpr std::uint32_t kWhite = 0xffffffff;
constexpr std::uint32_t kGrid = 0xddddddff;
constexpr std::uint32_t kAxis = 0x404040ff;
constexpr std::uint32_t kPeriod = 0x20a040ff;
constexpr std::uint32_t kInterval = 0x2050c0ff;
constexpr std::uint32_t kWork = 0xf08020ff;
constexpr std::uint32_t kOff = 0xd02020ff;

struct Frame {
    double seconds = 0.0;  // since the first frame started
    double workMs = 0.0;
    double intervalMs = 0.0;
};

// Digits of 3 x 5 pixels, a row of three bits each, from the top.
constexpr std::array<std::array<std::uint8_t, 5>, 10> kDigits{{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 1, 1},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};

class Canvas {
public:
    Canvas(int width, int height) : width(width), height(height), pixels(std::size_t(width) * height, kWhite) {}
    void Dot(int x, int y, int size, std::uint32_t color) {
        for (int dy = 0; dy < size; ++dy) {
            for (int dx = 0; dx < size; ++dx) Set(x + dx, y + dy, color);
        }
    }
    void Row(int x0, int x1, int y, std::uint32_t color) {
        for (int x = x0; x <= x1; ++x) Set(x, y, color);
    }
    void Column(int x, int y0, int y1, std::uint32_t color) {
        for (int y = y0; y <= y1; ++y) Set(x, y, color);
    }
    // A whole number in digits two pixels a dot, its right edge at x.
    void Number(int value, int rightX, int topY) {
        const std::string text = std::to_string(value);
        int x = rightX - static_cast<int>(text.size()) * 8;
        for (const char c : text) {
            const auto& rows = kDigits[static_cast<std::size_t>(c - '0')];
            for (int r = 0; r < 5; ++r) {
                for (int b = 0; b < 3; ++b) {
                    if ((rows[static_cast<std::size_t>(r)] >> (2 - b) & 1) != 0) Dot(x + b * 2, topY + r * 2, 2, kAxis);
                }
            }
            x += 8;
        }
    }
    bool Save(const std::string& path, std::string& error) const {
        return rb::WritePng(path, width, height, pixels, error);
    }

private:
    void Set(int x, int y, std::uint32_t color) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[std::size_t(y) * width + x] = color;
    }
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

bool Read(const std::string& file, std::vector<Frame>& frames) {
    std::ifstream in(file);
    if (!in) return false;
    unsigned long long number = 0;
    Frame frame;
    double start = 0.0;
    while (in >> number >> frame.workMs >> frame.intervalMs) {
        // The first frame's interval runs from the window's opening: time counts from its start.
        if (number > 1) start += frame.intervalMs;
        frame.seconds = start / 1000.0;
        frames.push_back(frame);
    }
    return in.eof() && !frames.empty();
}

void DrawPanel(Canvas& canvas, int top, const std::vector<Frame>& frames, double lastSecond) {
    const int left = kMargin;
    const int right = kWidth - 10;
    const int bottom = top + kPanelHeight - kMargin;
    const int upper = top + 10;
    const auto x = [&](double seconds) { return left + static_cast<int>(seconds / lastSecond * (right - left)); };
    const auto y = [&](double ms) { return bottom - static_cast<int>(ms / kTopMs * (bottom - upper)); };
    for (int ms = 10; ms <= static_cast<int>(kTopMs); ms += 10) {
        canvas.Row(left, right, y(ms), kGrid);
        canvas.Number(ms, left - 6, y(ms) - 5);
    }
    for (int s = 0; s <= static_cast<int>(lastSecond); s += 10) {
        canvas.Column(x(s), upper, bottom, kGrid);
        canvas.Number(s, x(s) + 4 * static_cast<int>(std::to_string(s).size()), bottom + 6);
    }
    canvas.Row(left, right, y(kPeriodMs), kPeriod);
    canvas.Row(left, right, bottom, kAxis);
    canvas.Column(left, upper, bottom, kAxis);
    for (const Frame& f : frames) canvas.Dot(x(f.seconds), y(std::min(f.workMs, kTopMs)) - 1, 2, kWork);
    for (const Frame& f : frames) {
        if (f.intervalMs > kTopMs) {
            canvas.Dot(x(f.seconds) - 1, upper - 3, 3, kOff);
        } else {
            canvas.Dot(x(f.seconds), y(f.intervalMs) - 1, 2, kInterval);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: frame_times_plot OUT.png FRAME_TIMES...\n");
        return 2;
    }
    std::vector<std::vector<Frame>> panels;
    double lastSecond = 10.0;
    for (int i = 2; i < argc; ++i) {
        panels.emplace_back();
        if (!Read(argv[i], panels.back())) {
            std::fprintf(stderr, "frame_times_plot: %s: not frame times (lines of a frame number and two times)\n",
                         argv[i]);
            return 1;
        }
        lastSecond = std::max(lastSecond, panels.back().back().seconds);
    }
    Canvas canvas(kWidth, kPanelHeight * static_cast<int>(panels.size()));
    for (std::size_t i = 0; i < panels.size(); ++i) {
        DrawPanel(canvas, static_cast<int>(i) * kPanelHeight, panels[i], lastSecond);
    }
    std::string error;
    if (!canvas.Save(argv[1], error)) {
        std::fprintf(stderr, "frame_times_plot: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

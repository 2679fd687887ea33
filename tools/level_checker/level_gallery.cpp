/*
 * Writes the gallery, a Markdown page with a folder of pictures beside it, from the finished
 * checks. WriteGallery picks the won levels with the fewest points, copies their flight pictures
 * from the folder the checker drew them into, and adds a table per stage, while PointsPlot builds
 * the SVG of points by level that the page links to. The flight pictures must therefore exist
 * before the call. Thumbnails of the starts are not made here: the page links those already lying
 * in its folder.
 */
#include "tools/level_checker/level_gallery.hpp"

#include <algorithm>
#include <cstdio>

#include "foundation/constants.hpp"
#include "platform/storage/atomic_file.hpp"
#include "tools/level_checker/flight_picture.hpp"

namespace rb {

namespace {

// The plot's frame, SVG pixels.
constexpr int kPlotWidth = 640;
// The margins leave an area of 576 by 176 pixels for the curves: 640 - 48 - 16 and 240 - 28 - 36.
// The left margin holds the point labels, the bottom one the level indices and their caption, the
// top one the heading.
constexpr int kPlotHeight = 240;
constexpr int kLeft = 48;
constexpr int kRight = 16;
constexpr int kTop = 28;
constexpr int kBottom = 36;

std::string Fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The common base of the picture names, with the index in two digits: "moon-06" for index 6. It
// has to match the checker's PictureName, or the flight pictures are not found.
std::string Stem(Stage stage, int level) {
    char name[32];
    std::snprintf(name, sizeof name, "%s-%02d", StageDisplayName(stage), level);
    return name;
}

const char* StageColor(Stage stage) { return stage == Stage::moon ? "#5b7fd6" : "#d2603c"; }

// Works by the distance between small and capital letters in ASCII, so a word must start with a
// small letter a to z: 'm' becomes 'M', while a capital would turn into some other character.
std::string Capitalised(const char* word) {
    std::string out = word;
    if (!out.empty()) out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

std::string Hazards(const LevelCheck& check) {
    std::string out;
    for (const std::string& hazard : check.hazards) out += (out.empty() ? "" : ", ") + hazard;
    return out.empty() ? "-" : out;
}

}  // namespace

// Expects the checks of a stage in rising level order, as the line joins the points in the order
// they come. Coordinates are worked out in double, so dividing by `levels - 1` loses nothing.
std::string PointsPlot(const std::vector<LevelCheck>& checks) {
    const int levels = static_cast<int>(Constants::LevelsPerStage);
    const double plotW = kPlotWidth - kLeft - kRight;
    const double plotH = kPlotHeight - kTop - kBottom;
    const auto x = [&](int level) { return kLeft + plotW * level / (levels - 1); };
    // SVG counts y downwards, so the scale is turned round: 0 points lie at 28 + 176 = 204, the
    // maximum at 28.
    const auto y = [&](double points) { return kTop + plotH * (1.0 - points / Constants::maxPointsPerLevel); };

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kPlotWidth) +
                      "\" height=\"" + std::to_string(kPlotHeight) +
                      "\" font-family=\"sans-serif\" font-size=\"11\">\n" +
                      "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    for (int points = 0; points <= 1000; points += 250) {
        svg += "<line x1=\"" + Fixed(kLeft, 1) + "\" y1=\"" + Fixed(y(points), 1) + "\" x2=\"" +
               Fixed(kLeft + plotW, 1) + "\" y2=\"" + Fixed(y(points), 1) + "\" stroke=\"#dddddd\"/>\n";
        // Ends the label 6 pixels left of the grid line and sets its baseline 4 lower, which
        // brings the middle of the digits about level with the line.
        svg += "<text x=\"" + Fixed(kLeft - 6, 1) + "\" y=\"" + Fixed(y(points) + 4, 1) + "\" text-anchor=\"end\">" +
               std::to_string(points) + "</text>\n";
    }
    for (int level = 0; level < levels; level += 5) {
        svg += "<text x=\"" + Fixed(x(level), 1) + "\" y=\"" + Fixed(kTop + plotH + 14, 1) +
               "\" text-anchor=\"middle\">" + std::to_string(level) + "</text>\n";
    }
    svg += "<text x=\"" + Fixed(kLeft + plotW / 2, 1) + "\" y=\"" + std::to_string(kPlotHeight - 4) +
           "\" text-anchor=\"middle\">level index</text>\n";
    svg += "<text x=\"" + std::to_string(kLeft - 6) + "\" y=\"" + std::to_string(kTop - 10) +
           "\">the autopilot's points</text>\n";
    int legend = 0;
    for (const Stage stage : kStagesWithLevels) {
        std::string line;
        std::string dots;
        for (const LevelCheck& check : checks) {
            if (check.result.stage != stage) continue;
            // A level not won is drawn on the zero line whatever points its result holds, so it
            // shows as a drop in the curve instead of a gap.
            const double points = check.result.outcome == "won" ? check.result.points : 0.0;
            const std::string at = Fixed(x(check.result.level), 1) + "," + Fixed(y(points), 1);
            line += (line.empty() ? "" : " ") + at;
            dots += "<circle cx=\"" + Fixed(x(check.result.level), 1) + "\" cy=\"" + Fixed(y(points), 1) +
                    "\" r=\"2.5\" fill=\"" + StageColor(stage) + "\"/>\n";
        }
        // A stage without checks gets neither line nor legend entry. As `legend` only grows past
        // this point, the entries stay without gaps: the first at y 40, the next at 56.
        if (line.empty()) continue;
        // The dots come after the line because SVG paints in document order, and so they lie on
        // top of it.
        svg += "<polyline points=\"" + line + "\" fill=\"none\" stroke=\"" + StageColor(stage) +
               "\" stroke-width=\"1.5\"/>\n" + dots;
        const int lx = kLeft + static_cast<int>(plotW) - 70;
        const int ly = kTop + 12 + 16 * legend++;
        svg += "<line x1=\"" + std::to_string(lx) + "\" y1=\"" + std::to_string(ly - 4) + "\" x2=\"" +
               std::to_string(lx + 18) + "\" y2=\"" + std::to_string(ly - 4) + "\" stroke=\"" + StageColor(stage) +
               "\" stroke-width=\"2\"/>\n";
        svg += "<text x=\"" + std::to_string(lx + 24) + "\" y=\"" + std::to_string(ly) + "\">" +
               StageDisplayName(stage) + "</text>\n";
    }
    return svg + "</svg>\n";
}

// Returns false with `error` set at the first picture that cannot be copied or file that cannot be
// written. What was done up to then stays, so the folder may already hold new flight pictures
// while the page is still the old one.
bool WriteGallery(const std::filesystem::path& page, const std::vector<LevelCheck>& checks,
                  const std::filesystem::path& flights, std::string& error) {
    // A page "docs/gallery.md" gets the folder "docs/gallery", and its links start with
    // "gallery/", relative to the page, so that both can be moved together.
    const std::filesystem::path folder = page.parent_path() / page.stem();
    const std::string link = page.stem().string();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Flight pictures of an earlier run may belong to levels that are no longer the hardest.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        // Only names starting with "path-" go. The thumbnails, named like "moon-06.png", must
        // stay, since nothing here could make them again.
        if (entry.path().filename().string().rfind("path-", 0) == 0) std::filesystem::remove(entry.path(), ec);
    }

    // Points into `checks` instead of copying. Only won flights are candidates, so a failed level
    // does not take one of the places.
    std::vector<const LevelCheck*> hardest;
    for (const LevelCheck& check : checks) {
        if (check.result.outcome == "won") hardest.push_back(&check);
    }
    // The sort is stable, so levels with equal points keep the order of the checks and the choice
    // does not change from run to run.
    std::stable_sort(hardest.begin(), hardest.end(),
                     [](const LevelCheck* a, const LevelCheck* b) { return a->result.points < b->result.points; });
    // The smaller of the two sizes only ever shortens the list; growing it would fill it with null
    // pointers that the loop below follows.
    hardest.resize(std::min<std::size_t>(hardest.size(), kHardestShown));

    std::string text =
        "# The levels at a glance\n\n"
        "Every shipped level with what the autopilot made of it: the table of the level checker "
        "(`tools/level_checker`, see [levels.md](levels.md#checking-the-levels)), a thumbnail of the level's start as "
        "the game's window shows it, and the flights of the hardest levels. The page and its pictures are written by "
        "`tools/make-gallery`; the level index is the one in the file name (the game shows it plus one).\n\n"
        "## Points across the levels\n\n"
        "The autopilot's points per level: fewer points mean a longer or thirstier flight, so the line falls as the "
        "levels get harder, with breathers between.\n\n"
        "![The autopilot's points per level](" +
        link +
        "/points.svg)\n\n"
        "## The hardest levels\n\n"
        "The " +
        std::to_string(hardest.size()) +
        " levels where the autopilot scores least. The path runs from blue "
        "(still) through green to red (" +
        Fixed(FlightPicture::kFastSpeed, 0) +
        " units a second and faster) over the level as it stands at the start (grey: "
        "ground, yellow: the platform, blue: moving parts, red: deadly, brown: the rock, white: the rocket); the "
        "green dot is the win.\n\n";
    for (const LevelCheck* check : hardest) {
        const FlightResult& r = check->result;
        const std::string name = "path-" + Stem(r.stage, r.level) + ".png";
        // The copy gets the prefix "path-", which keeps it apart from the thumbnail of the same
        // level in this folder and marks it for removal by the next run.
        std::filesystem::copy_file(flights / (Stem(r.stage, r.level) + ".png"), folder / name,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "cannot copy the flight picture of " + LevelTitle(r.stage, r.level) + ": " + ec.message();
            return false;
        }
        text += "**" + Capitalised(StageDisplayName(r.stage)) + " level " + std::to_string(r.level) +
                "**: " + Fixed(r.points, 1) + " points, " + Fixed(r.seconds, 2) + " s, " + std::to_string(r.fuel) +
                " fuel left (" + Hazards(*check) + ")\n\n![Flight of " + StageDisplayName(r.stage) + " level " +
                std::to_string(r.level) + "](" + link + "/" + name + ")\n\n";
    }
    for (const Stage stage : kStagesWithLevels) {
        std::string rows;
        for (const LevelCheck& check : checks) {
            const FlightResult& r = check.result;
            if (r.stage != stage) continue;
            const std::string thumb = Stem(r.stage, r.level) + ".png";
            // A missing thumbnail is no error: the row then says so in words, and the page is
            // still written.
            const std::string picture = std::filesystem::exists(folder / thumb, ec)
                                            ? "![" + Stem(r.stage, r.level) + "](" + link + "/" + thumb + ")"
                                            : "(no thumbnail)";
            rows += "| " + picture + " | " + std::to_string(r.level) + " | " + r.outcome + " | " + Fixed(r.seconds, 2) +
                    " | " + std::to_string(r.fuel) + " | " + Fixed(r.points, 1) + " | " + Hazards(check) + " |\n";
        }
        // Without any row the stage gets no heading and no empty table.
        if (rows.empty()) continue;
        text += "## " + Capitalised(StageDisplayName(stage)) +
                "\n\n| start | level | outcome | seconds | fuel left | points | hazards |\n"
                "|---|---:|---|---:|---:|---:|---|\n" +
                rows + "\n";
    }
    // The plot is written before the page, so a failure there leaves the old page in place.
    for (const auto& [path, content] : {std::pair{folder / "points.svg", PointsPlot(checks)}, std::pair{page, text}}) {
        if (const std::string why = WriteFileAtomically(path, content); !why.empty()) {
            error = path.string() + ": " + why;
            return false;
        }
    }
    return true;
}

}  // namespace rb

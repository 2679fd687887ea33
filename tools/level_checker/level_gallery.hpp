#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/level_checker/level_check.hpp"

namespace rb {

// How many flight pictures of the hardest levels (the fewest points) the gallery shows.
inline constexpr int kHardestShown = 5;

// Writes the gallery page `page`: a plot of the autopilot's points across the levels, the flights
// of the hardest levels, and per stage a table with a thumbnail of every level's start. Its
// pictures live in the folder beside it named after it (docs/levels-gallery.md:
// docs/levels-gallery/): the thumbnails "<stage>-NN.png" are made beforehand through the game's
// window, the plot "points.svg" and the flights "path-<stage>-NN.png" (copied from `flights`,
// where they were drawn) are written here. False with `error` on failure.
bool WriteGallery(const std::filesystem::path& page, const std::vector<LevelCheck>& checks,
                  const std::filesystem::path& flights, std::string& error);

// The plot of the autopilot's points per level index, one line per stage, as SVG.
std::string PointsPlot(const std::vector<LevelCheck>& checks);

}  // namespace rb

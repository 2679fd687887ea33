#include "content/levels.hpp"

#include <cstdio>

#include "content/level_file.hpp"
#include "foundation/constants.hpp"
#include "platform/core/resources.hpp"
#include "platform/storage/data_dir.hpp"

namespace rb {

namespace {

constexpr const char* kLayoutStages[] = {"moon", "mars"};

std::string Stem(const std::string& stage, int index) {
    char name[16];
    std::snprintf(name, sizeof name, "level%02d", index);
    return stage + "/" + name;
}

}  // namespace

std::string LevelResourcePath(const std::string& stage, int index) { return "Levels/" + Stem(stage, index); }

std::vector<std::string> LevelResourcePaths(const std::string& stage) {
    std::vector<std::string> paths;
    for (int i = 0; i < static_cast<int>(Constants::LevelsPerStage); ++i) paths.push_back(LevelResourcePath(stage, i));
    return paths;
}

void RegisterLevels(ResourceStore& resources) {
    for (const std::string stage : kLayoutStages) {
        for (int i = 0; i < static_cast<int>(Constants::LevelsPerStage); ++i) {
            const std::string file = LevelFileName(stage, i);
            resources.AddTemplate(LevelResourcePath(stage, i), [file](GameObject& root) {
                LoadLevelInto((AssetDir() / file).string(), file, root);
            });
        }
    }
}

}  // namespace rb

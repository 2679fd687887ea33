#pragma once

#include <string>
#include <vector>

#include "foundation/stage.hpp"
#include "platform/core/component.hpp"

namespace rb {

// Turns the stored selection ("Stage", "Level") into a playable level while the game scene is
// created: the stage's gravity, then the level's layout at the origin. Does nothing in the
// tutorial. Its first frame gives the camera and the backdrop the stage's look, tutorial or not.
class InitLevel : public Behaviour<InitLevel> {
public:
    struct Data {
        // Resource paths of the layout templates, by level index.
        std::vector<std::string> levelMoon;
        std::vector<std::string> levelMars;
    } data;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void CreateLayout(const std::vector<std::string>& layouts, Stage stage, int level);
};

}  // namespace rb

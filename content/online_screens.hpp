#pragma once

#include <string>
#include <vector>

#include "online/local_services.hpp"

namespace rb {

// Lets the local services show what the game draws for them: the games service's leaderboard and
// achievements screens, and the house advertisements of the local network.
void InstallOnlineScreens(const LocalServices& services);

// The name and the line a player reads for an achievement.
struct AchievementText {
    const std::string* id;
    const char* name;
    const char* description;
};
// All 38, in the order the achievements screen shows them.
const std::vector<AchievementText>& AchievementTexts();

}  // namespace rb

#pragma once

#include <memory>

namespace rb {

class Engine;
class GameObject;
class LocalAdNetwork;
class LocalGamesService;

// The local services that need the game to draw them.
struct LocalServices {
    std::shared_ptr<LocalGamesService> games;
    std::shared_ptr<LocalAdNetwork> ads;
};

// Installs the local online services into the engine's OnlineServices: the games service with
// the autopilot's leaderboard rows, the house advertising network (or none, as the deployment
// setting "AdNetwork" says), and the analytics and remote-settings services, whose fetch reads
// assets/settings/remote_settings.json.
LocalServices InstallLocalServices(Engine& engine);

// The long-lived controllers of the online services, in the order they start.
void AddOnlineControllers(GameObject& object);

}  // namespace rb

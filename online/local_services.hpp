#pragma once

namespace rb {

class Engine;
class GameObject;

// Installs the local online services into the engine's OnlineServices: the games service with
// the autopilot's leaderboard rows, the house advertising network (or none, as the deployment
// setting "AdNetwork" says), and the analytics and remote-settings services, whose fetch reads
// assets/settings/remote_settings.json.
void InstallLocalServices(Engine& engine);

// The long-lived controllers of the online services, in the order they start.
void AddOnlineControllers(GameObject& object);

}  // namespace rb

#pragma once

namespace rb {

// The game's sound effects, played where its events happen (class-level: no instance). Each
// effect that can come in bursts (touchdowns of both feet, a shower of meteorites) sounds at most
// once in a short gap, so bursts never stack into noise.
class GameSounds {
public:
    static constexpr const char* kMainEngine = "Sounds/MainEngine";
    static constexpr const char* kSideThruster = "Sounds/SideThruster";
    static constexpr const char* kTouchdown = "Sounds/Touchdown";
    static constexpr const char* kTick = "Sounds/Tick";
    static constexpr const char* kWin = "Sounds/Win";
    static constexpr const char* kExplosion = "Sounds/Explosion";
    static constexpr const char* kMeteoriteHit = "Sounds/MeteoriteHit";
    static constexpr const char* kClick = "Sounds/Click";

    // A foot set down at `speed` world units per second: louder the harder it lands.
    static void Touchdown(float speed);
    // One tick of the count-down on the platform.
    static void CountDown();
    static void Win();
    static void Explosion();
    // A meteorite striking something at `speed` world units per second; soft touches are silent.
    static void MeteoriteHit(float speed);
};

}  // namespace rb

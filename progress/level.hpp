#pragma once

namespace rb {

// One level of a stage as the player has left it: unlocked or not, and the best points reached.
// A plain value, copied in and out of its stage's record.
struct Level {
    bool isUnlocked = false;
    // Best points reached, 0 while never won; a landing scores 0 to 1000.
    float points = 0.0f;

    Level() = default;
    Level(bool isUnlocked, float points) : isUnlocked(isUnlocked), points(points) {}

    friend bool operator==(const Level&, const Level&) = default;
};

}  // namespace rb

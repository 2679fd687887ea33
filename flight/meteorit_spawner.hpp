#pragma once

#include "platform/core/component.hpp"

namespace rb {

// Rains meteorites: from its first frame on, one "Meteorit" every `spawnTime` seconds at a random
// x between the edges, at `height`, falling at 5 to 9 units per second and drifting sideways. A
// resting meteorite is thrown again before a new one is made.
class MeteoritSpawner : public Behaviour<MeteoritSpawner> {
public:
    static constexpr const char* kTemplatePath = "Meteorit";

    struct Data {
        float spawnTime = 1.0f;  // seconds
        float leftEdge = -40.0f;
        float rightEdge = 40.0f;
        float height = 60.0f;
    } data;

    void Spawn();

protected:
    void OnStart() override;
};

}  // namespace rb

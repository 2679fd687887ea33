#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace rb {

class Rocket;

// The burn of the rocket's engines, on the rocket: one loop for the main engine and one for the
// side thrusters, each running while its engine fires and fading out when it stops. Both fall
// silent at once when the rocket is gone.
class EngineSound : public Behaviour<EngineSound> {
public:
    struct Data {
        float mainVolume = 0.55f;  // 0..1
        float sideVolume = 0.35f;
        float fadeSeconds = 0.15f;  // of the fade after the key is let go
    } data;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnActiveChanged(bool active) override;
    void OnDestroy() override { Silence(); }

private:
    void Follow(bool firing, int& voice, const char* clip, float volume) const;
    void Silence();

    Ref<Rocket> rocket;
    int mainVoice = 0;
    int sideVoice = 0;
};

}  // namespace rb

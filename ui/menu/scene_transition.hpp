#pragma once

#include <memory>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/per_run.hpp"
#include "platform/core/ref.hpp"
#include "platform/render/animator.hpp"

namespace rb {

// Every change of scene: a cover in the selected stage's colour grows over the interface (the
// animation player's default state) while the next scene loads with its activation held back;
// the new scene is let in when the cover has finished, and a second cover there plays
// "SmallToBigReverse" and removes itself. Every accepted transition first lets the advertising
// controller count it (and show an interstitial when one is due). The component sits on the root of the "SceneTransition"
// template, with the animation player and the cover's image; covers go under the scene object
// tagged "Canvas".
class SceneTransition : public Behaviour<SceneTransition> {
public:
    static constexpr const char* kTemplatePath = "SceneTransition";
    static constexpr const char* kCanvasTag = "Canvas";
    static constexpr const char* kRevealState = "SmallToBigReverse";

    // Shared by every cover and kept across scene changes.
    static PerRun<std::string> sceneName;  // the scene to load
    static PerRun<bool> slideout;          // the next cover to start covers (and loads)
    static PerRun<bool> isInProgrss;       // a covering animation runs: new calls are dropped

    // Asks for a change to the scene `name`; dropped entirely while a cover is covering.
    static void StartTransition(const std::string& name);
    // Puts the revealing cover into the scene that has just been loaded.
    static void FinishTransition();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    // An instance of the template under the scene's "Canvas" object.
    static void CreateCover();

    Ref<Animator> anim;
    std::shared_ptr<SceneLoad> asyncLoad;  // held by a covering instance only
};

}  // namespace rb

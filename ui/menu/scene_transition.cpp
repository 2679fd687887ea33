#include "ui/menu/scene_transition.hpp"

#include "foundation/constants.hpp"
#include "online/ad_mob_controller.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "presentation/camera_background_color.hpp"

namespace rb {

PerRun<std::string> SceneTransition::sceneName{""};
PerRun<bool> SceneTransition::slideout{false};
PerRun<bool> SceneTransition::isInProgrss{false};

void SceneTransition::StartTransition(const std::string& name) {
    if (isInProgrss) return;
    // Counts the change for the interstitial; the transition does not wait for an advertisement.
    if (AdMobController::Instance) AdMobController::Instance->TryToShowAd();
    isInProgrss = true;
    sceneName = name;
    slideout = true;
    CreateCover();
}

void SceneTransition::FinishTransition() {
    slideout = false;
    CreateCover();
}

void SceneTransition::CreateCover() {
    const GameObject* original = Resources::Template(kTemplatePath);
    if (original == nullptr) return;
    GameObject* canvas = Scenes::FindWithTag(kCanvasTag);
    GameObject& cover = Instantiate(*original, canvas);
    if (canvas == nullptr) {
        // The cover still runs (and loads the next scene), drawn as an interface of its own.
        Log::Error(std::string("scene \"") + Scenes::Active().Name() + "\" has no object tagged \"" + kCanvasTag +
                   "\" for the transition cover");
        cover.AddComponent<Canvas>().data.sortingOrder = 900;
    }
}

void SceneTransition::OnStart() {
    anim = Object().GetComponent<Animator>();
    if (auto* image = Object().GetComponent<Image>()) image->SetColor(Constants::StageColor[SelectedStageIndex()]);
    if (!slideout) {
        if (anim) anim->Play(kRevealState);
        return;
    }
    asyncLoad = Scenes::LoadSceneAsync(sceneName);
    asyncLoad->allowActivation = false;
    // Runs once, in the new scene, after this cover has gone with the old one.
    auto id = std::make_shared<int>(0);
    *id = Engine::Current().SubscribeSceneLoaded([id](Scene&) {
        FinishTransition();
        Engine::Current().UnsubscribeSceneLoaded(*id);
    });
}

void SceneTransition::OnUpdate() {
    if (anim && anim->NormalizedTime() < 1.0f) return;
    isInProgrss = false;
    if (slideout) {
        if (asyncLoad) asyncLoad->allowActivation = true;
    } else {
        Destroy(Object());
    }
}

}  // namespace rb

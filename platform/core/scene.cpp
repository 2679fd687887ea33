/*
 * Owns the object tree under a hidden root and searches it by tag, parents before children and
 * siblings in order; both searches share one recursive walk.
 */
#include "platform/core/scene.hpp"

namespace rb {

namespace {

void CollectTagged(const GameObject& node, std::string_view tag, std::vector<GameObject*>& out, bool firstOnly) {
    for (const auto& child : node.Children()) {
        // Also ends the outer loops once a nested call has found something.
        if (firstOnly && !out.empty()) return;
        // Skips the whole subtree, so nothing below an inactive or destroyed object is found.
        if (!child->ActiveInHierarchy() || child->IsDestroyed()) continue;
        if (child->tag == tag) out.push_back(child.get());
        CollectTagged(*child, tag, out, firstOnly);
    }
}

}  // namespace

Scene::Scene(std::string sceneName) : name(std::move(sceneName)), root(std::make_unique<GameObject>("<root>")) {
    root->sceneOfRoot = this;
}

Scene::~Scene() = default;

GameObject* Scene::FindWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    CollectTagged(*root, tag, found, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    CollectTagged(*root, tag, found, false);
    return found;
}

}  // namespace rb

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.hpp"

namespace rb {

// A tree of objects under a hidden root. Only a live scene (the active one and the one holding
// objects that survive loads) calls its components.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    bool IsLive() const { return live; }

    GameObject& CreateObject(std::string objectName) { return root->CreateChild(std::move(objectName)); }
    // The top-level objects in sibling order.
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return root->Children(); }
    // A hidden object above the top level; parenting under it makes an object top level.
    GameObject& Root() const { return *root; }

    // The first active object with the tag, depth first, or nullptr.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;

private:
    friend class Engine;
    std::string name;
    std::unique_ptr<GameObject> root;
    bool live = false;
};

}  // namespace rb

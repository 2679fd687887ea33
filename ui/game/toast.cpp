#include "ui/game/toast.hpp"

#include <stdexcept>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/text_label.hpp"

namespace rb {

namespace {

struct ToastParts {
    RectTransform* box = nullptr;
    TextLabel* label = nullptr;
};

// The template's shape: root, message box (first child, a screen rectangle), and the label on the
// first child of the box's first child.
ToastParts FindParts(const GameObject& root) {
    if (root.ChildCount() == 0) throw std::runtime_error("toast template \"ToastMessage\" has no message box");
    const GameObject& box = root.Child(0);
    ToastParts parts;
    parts.box = box.GetComponent<RectTransform>();
    if (parts.box == nullptr)
        throw std::runtime_error("toast message box \"" + box.name + "\" has no screen rectangle");
    if (box.ChildCount() == 0 || box.Child(0).ChildCount() == 0) {
        throw std::runtime_error("toast message box \"" + box.name + "\" has no text below it");
    }
    const GameObject& holder = box.Child(0).Child(0);
    parts.label = holder.GetComponent<TextLabel>();
    if (parts.label == nullptr) throw std::runtime_error("toast text \"" + holder.name + "\" has no text label");
    return parts;
}

}  // namespace

void Toast::ShowMessage(const std::string& msg, Position position, float time) {
    try {
        const GameObject* original = Resources::Template(kTemplatePath);
        if (original == nullptr) throw std::runtime_error("no toast template at \"ToastMessage\"");
        // Checked on the template first, so a malformed one leaves the toast on screen alone.
        FindParts(*original);
        for (GameObject* shown : Engine::Current().FindAllWithTag(kTag)) Destroy(*shown);
        GameObject& copy = Instantiate(*original);
        const ToastParts parts = FindParts(copy);
        parts.label->SetText(msg);
        SetPosition(*parts.box, position);
        Destroy(copy, time);
    } catch (const std::exception& e) { Log::Error(e.what()); }
}

void Toast::SetPosition(RectTransform& box, Position position) {
    if (position == Position::top) {
        box.SetAnchorMin({0.5f, 1.0f});
        box.SetAnchorMax({0.5f, 1.0f});
        box.SetAnchoredPosition({0.5f, -100.0f});
    } else {
        box.SetAnchorMin({0.5f, 0.0f});
        box.SetAnchorMax({0.5f, 0.0f});
        box.SetAnchoredPosition({0.5f, 100.0f});
    }
}

}  // namespace rb

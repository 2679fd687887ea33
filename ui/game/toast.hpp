#pragma once

#include <string>

#include "platform/ui/rect_transform.hpp"

namespace rb {

// A one-line message in a box at the top or bottom centre of the screen, shown for a number of
// seconds. A new toast replaces the one on screen.
class Toast {
public:
    enum class Position { top = 0, bottom = 1 };

    static constexpr const char* kTemplatePath = "ToastMessage";
    static constexpr const char* kTag = "Toast";

    // Shows `msg` for `time` seconds of game time. A missing or malformed template is logged and
    // shows nothing; the caller never sees the failure.
    static void ShowMessage(const std::string& msg, Position position, float time);
    // Places the message box; any value other than `top` means the bottom.
    static void SetPosition(RectTransform& box, Position position);
};

}  // namespace rb

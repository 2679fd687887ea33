/*
 * Closing destroys the whole object, so everything on it goes too.
 */
#include "online/service_screen.hpp"

#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"

namespace rb {

void ServiceScreen::Close() { Destroy(Object()); }

void ServiceScreen::OnUpdate() {
    if (Input::BackPressed()) Close();
}

}  // namespace rb

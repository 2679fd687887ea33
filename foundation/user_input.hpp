#pragma once

namespace rb {

// The rocket's on-screen control flags; each counts as held together with its arrow key.
struct UserInput {
    bool left = false;
    bool right = false;
    bool up = false;
};

}  // namespace rb

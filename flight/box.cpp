/*
 * Turns contacts into the cargo's progress: the first rock touched leaves the physics and is
 * pinned to the box every frame, and a platform contact while loaded freezes the assembly and
 * reports the landing to the rocket.
 */
#include "flight/box.hpp"

#include "flight/rocket.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "ui/game/userhelp_arrow.hpp"

namespace rb {

void Box::OnContactBegin(const Contact& contact) {
    GameObject* other = contact.other.Get();
    if (other == nullptr) return;
    if (other->tag == "Rock" && !isCollected) {
        isCollected = true;
        rock = other;
        if (auto* body = other->GetComponent<Rigidbody2D>()) {
            body->Sleep();
            body->SetSimulated(false);
        }
        if (UserhelpArrow* arrow = UserhelpArrow::Instance.Get()) arrow->CollectedRock();
    }
    if (other->tag == "Platform" && isCollected) {
        Rocket* rocket = Rocket::Instance.Get();
        if (rocket == nullptr) return;
        // The whole assembly freezes, this box included, so nothing drops off the frozen hull.
        for (Rigidbody2D* body : rocket->Object().GetComponentsInChildren<Rigidbody2D>()) body->SetSimulated(false);
        // The rock follows the box by position and is not made its child here, so the loop over
        // the rocket's children need not reach it.
        if (rock) {
            if (auto* body = rock->GetComponent<Rigidbody2D>()) body->SetSimulated(false);
        }
        rocket->LandedSuccessfully();
    }
}

void Box::OnUpdate() {
    if (isCollected && rock) rock->SetPosition(Object().Position());
}

}  // namespace rb

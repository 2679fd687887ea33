#pragma once

namespace rb {

class GameObject;

// The templates of the floating text ("AnimatedText") and of the toast ("ToastMessage").
void BuildAnimatedTextTemplate(GameObject& root);
void BuildToastMessageTemplate(GameObject& root);

}  // namespace rb

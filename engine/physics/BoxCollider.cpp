#include "engine/physics/BoxCollider.h"

namespace dash {

void BoxCollider::setSize(const glm::vec3& size) { size_ = size; }
void BoxCollider::setCenter(const glm::vec3& center) { center_ = center; }
void BoxCollider::setTrigger(bool trigger) { isTrigger_ = trigger; }
void BoxCollider::fitToModel() {}
void BoxCollider::onAttached() {}
void BoxCollider::onDetached() {}
void BoxCollider::onLiveChanged(bool) {}

}  // namespace dash

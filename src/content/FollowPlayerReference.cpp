#include "content/FollowPlayerReference.h"

#include "platform/GameObject.h"
#include "platform/traffic/TrafficSystem.h"

void FollowPlayerReference::LateUpdate() {
    GameObject* reference = traffic ? traffic->playerReference() : nullptr;
    if (!reference) return;
    const Vec3 at = reference->transform().position();
    // Only a real move: an unchanged placement keeps the zone out of the physics world's list of moves.
    if (glm::distance(at, transform().position()) > 0.01f) transform().SetPosition(at);
}

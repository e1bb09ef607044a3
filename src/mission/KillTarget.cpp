#include "mission/KillTarget.h"

#include "mission/GameManager_KVR.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {
// A vehicle's colliders sit on its parts; the body's object carries the tag.
bool IsPlayer(Collider& other) {
    if (other.gameObject().tag == "Player") return true;
    Rigidbody* body = other.attachedRigidbody();
    return body && body->gameObject().tag == "Player";
}
}  // namespace

void KillTarget::OnTriggerEnter(Collider& other) {
    if (down || !IsPlayer(other)) return;
    down = true;
    gameObject().SetActive(false);
    if (GameManager_KVR::instance) GameManager_KVR::instance->KillTerrorist();
}

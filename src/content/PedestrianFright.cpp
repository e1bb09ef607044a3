/*
 * Passes a collision on to the pedestrian's own damage handling, but only when the other object is
 * tagged Player.
 */
#include "content/PedestrianFright.h"

#include "ambience/PedestrianAI_2.h"
#include "platform/GameObject.h"
#include "platform/physics/Collision.h"

void PedestrianFright::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || collision.gameObject->tag != "Player") return;
    if (auto* ai = GetComponent<PedestrianAI_2>()) ai->TakeDamage();
}

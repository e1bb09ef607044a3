/*
 * Swaps the body mesh's whole material list when a collider tagged Player enters the zone, and
 * puts the other list back on exit.
 */
#include "mission/MakemeInvisible_Script.h"

#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"

void MakemeInvisible_Script::OnTriggerEnter(Collider& other) {
    if (bodymesh && other.gameObject().tag == "Player") bodymesh->materials = GhostArray;
}

void MakemeInvisible_Script::OnTriggerExit(Collider& other) {
    if (bodymesh && other.gameObject().tag == "Player") bodymesh->materials = OrigionalArray;
}

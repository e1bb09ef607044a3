/*
 * Applies one impulse along y at start, if a body is set.
 */
#include "ambience/AdForce_Script.h"

#include "platform/physics/Rigidbody.h"

void AdForce_Script::Start() {
    if (body) body->AddForce(Vec3(0, forceAmount, 0), ForceMode::Impulse);
}

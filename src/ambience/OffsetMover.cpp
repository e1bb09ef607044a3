/*
 * Sets the first material's offset from the total time, so frame rate does not matter: at the
 * default speed it reaches 1 after two seconds.
 */
#include "ambience/OffsetMover.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/render/Renderer.h"

void OffsetMover::Start() { renderer_ = GetComponent<Renderer>(); }

void OffsetMover::Update() {
    Renderer* renderer = renderer_.get();
    if (!renderer || renderer->materials.empty() || !renderer->materials[0]) return;
    renderer->materials[0]->mainTextureOffset = {Time::time() * scrollSpeed, 0};
}

// Turns a character see-through while the player stands in its zone, so the
// camera is not blocked by it.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

class Material;
class SkinnedMeshRenderer;

class MakemeInvisible_Script : public Component {
  public:
    std::vector<const Material*> OrigionalArray;
    std::vector<const Material*> GhostArray;
    Ref<SkinnedMeshRenderer> bodymesh;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

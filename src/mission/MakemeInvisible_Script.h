// Turns a character see-through while the player stands in its zone, so the
// camera is not blocked by it.
#pragma once

#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

struct Material;
class SkinnedMeshRenderer;

class MakemeInvisible_Script : public Component {
  public:
    std::vector<std::shared_ptr<Material>> OrigionalArray;
    std::vector<std::shared_ptr<Material>> GhostArray;
    Ref<SkinnedMeshRenderer> bodymesh;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

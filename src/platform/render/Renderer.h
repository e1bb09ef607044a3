// Draws a mesh with its materials; swapping an entry changes the look (a
// rider's jacket in the garage). Visibility is the component's enabled flag.
#pragma once

#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/render/Material.h"

class Renderer : public Component {
  public:
    std::vector<std::shared_ptr<Material>> materials;
};

// A character's body, bent by its skeleton.
class SkinnedMeshRenderer : public Renderer {};

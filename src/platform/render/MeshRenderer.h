// Draws a mesh at its object with the first of its materials, the visual
// side of a thing whose colliders are the physical side. An object that has
// one (or a child that has one) is drawn by it alone, not by its colliders.
#pragma once

#include <memory>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

class MeshRenderer : public Renderer {
  public:
    std::shared_ptr<Mesh> mesh;
    bool castShadows = true;
    // Never moves once built (buildings, streets): its shadow is drawn once and kept.
    bool isStatic = false;
};

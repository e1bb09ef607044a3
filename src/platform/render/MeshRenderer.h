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
    // The same thing with fewer faces, drawn instead once all of it is farther
    // than the graphics choice shows full detail: at that size the faces it
    // leaves out are a pixel or less.
    std::shared_ptr<Mesh> farMesh;
    // A box in the mesh's own space that its faces wholly enclose (high above
    // low on every axis; empty when not): whatever it hides from the eye need
    // not be drawn. A city block's is its footprint up to its lowest roof.
    Vec3 solidLow{0}, solidHigh{0};
    bool castShadows = true;
    // Never moves once built (buildings, streets): its shadow is drawn once and kept.
    bool isStatic = false;
};

// The small steps every model shares: hanging a mesh with its material under
// an object, and the materials the city's models have in common.
#pragma once

#include <memory>
#include <string>

#include "platform/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace LookParts {
// Every face, or the few that still show far off: the same outline and
// colours with fewer sides to the round parts and no small parts. The far
// look is a mesh renderer's `farMesh`.
enum class Detail { Full, Far };

// A child of `owner` named `name`, at `owner`'s own place, drawing `mesh`.
MeshRenderer& Attach(GameObject& owner, const std::string& name, std::shared_ptr<Mesh> mesh,
                     std::shared_ptr<Material> material);
// The same, with the mesh given in world coordinates, for the parts of the city
// that never move (marked static): the child is put at the world origin, so
// `owner` must be neither turned nor scaled.
MeshRenderer& AttachInWorld(GameObject& owner, const std::string& name, std::shared_ptr<Mesh> mesh,
                            std::shared_ptr<Material> material);

// Vertex colours alone, shared by everything that needs no picture.
std::shared_ptr<Material> Painted();
std::shared_ptr<Material> Textured(const std::string& name, std::shared_ptr<Texture> texture);
std::shared_ptr<Material> Glowing(const std::string& name, Color color, Color emissive);
}  // namespace LookParts

// The things that stand on a pavement: street lamps (with their light), trees,
// benches and short poles, each added to a mesh being built so a whole street
// of them draws at once.
#pragma once

#include <memory>

#include "content/look/LookParts.h"
#include "platform/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"

namespace StreetProps {
using LookParts::Detail;

// Lamps, trees and now and then a bench along both pavements of the stretch
// from `from` to `to`, into `mesh` in full and into `far` with far detail;
// each lamp's light goes under `lights`. The same `seed` puts the same things
// in the same places.
void Along(MeshBuilder& mesh, MeshBuilder& far, GameObject& lights, Vec3 from, Vec3 to, float carriage, float width,
           int seed);
void Lamp(MeshBuilder& mesh, Vec3 base, Vec3 towardRoad, Detail detail = Detail::Full);
void Tree(MeshBuilder& mesh, Vec3 base, float size, Detail detail = Detail::Full);
void Bench(MeshBuilder& mesh, Vec3 base, Vec3 facing, Detail detail = Detail::Full);
// A striped street pole, 2 m, standing on its base at the origin.
std::shared_ptr<Mesh> Pole();
}  // namespace StreetProps

// The things that stand on a pavement: street lamps (with their light), trees,
// benches and short poles, each added to a mesh being built so a whole street
// of them draws at once.
#pragma once

#include <memory>

#include "platform/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"

namespace StreetProps {
// Lamps, trees and now and then a bench along both pavements of the stretch
// from `from` to `to`; each lamp's light goes under `lights`. The same `seed`
// puts the same things in the same places.
void Along(MeshBuilder& mesh, GameObject& lights, Vec3 from, Vec3 to, float carriage, float width, int seed);
void Lamp(MeshBuilder& mesh, Vec3 base, Vec3 towardRoad);
void Tree(MeshBuilder& mesh, Vec3 base, float size);
void Bench(MeshBuilder& mesh, Vec3 base, Vec3 facing);
// A striped street pole, 2 m, standing on its base at the origin.
std::shared_ptr<Mesh> Pole();
}  // namespace StreetProps

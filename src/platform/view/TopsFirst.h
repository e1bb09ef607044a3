// The order a mesh's triangles are drawn in. A software rasterizer shades a
// pixel only when it is nearer than what is there already, so what hides the
// rest should come first. Seen from above, the roofs and tops hide the walls
// below them; from the street the tops turn their backs and are not drawn at
// all. So the triangles facing up come first, and otherwise each keeps its
// place: faces lying in one plane stay in the order their builder gave them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Mesh.h"

// The mesh's indices, each triangle once. A triangle with an index outside the
// mesh keeps its place among the others.
std::vector<uint32_t> TopsFirst(const Mesh& mesh);

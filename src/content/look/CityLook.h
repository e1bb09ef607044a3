// The look of the city, made by code when the scene is built: buildings of
// varied heights and colours with a window to every bay and storey and doors
// at the street; carriageways with lane lines and zebra crossings at every
// junction, pavements behind kerbs, street lamps, trees and benches; grass
// round the edge; a shop front with its sign at each restaurant and a front
// door at each customer's house. Only meshes, materials and lights: the
// colliders stay as the city builder made them.
#pragma once

#include <map>
#include <string>

#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/roads/StreetGrid.h"

class BoxCollider;

namespace CityLook {
// Up to four buildings side by side on the block, none lower than its collider.
void DressBlock(GameObject& block, const BoxCollider& shape, int column, int row);
// Streets, crossings, pavements and street furniture, hung under `city`.
void DressStreets(GameObject& city, const StreetGrid& grid, float streetWidth);
// The grass of the ground slab outside the streets.
void DressGround(GameObject& ground, const StreetGrid& grid, float streetWidth, float margin);
// A shop front at every "Restaurant_<kind>" point, a front door at every "Customer_<n>".
void DressFronts(GameObject& city, const std::map<std::string, Ref<GameObject>>& points, const StreetGrid& grid,
                 float streetWidth);
}  // namespace CityLook

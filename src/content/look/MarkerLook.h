// The looks of the things the game asks the player to reach or avoid: coins
// that spin, checkpoint rings, the tall beams over mission starts, the ring on
// the ground at every stop, fail zones as red-and-white barriers, and the
// parcel and the delivery bag the rider carries.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

class BoxCollider;
class GameObject;

// Turns its object about the vertical and bobs it, as coins and beacons do.
class Spinner : public Component {
  public:
    float degreesPerSecond = 120;
    float bob = 0.15f;  // metres up and down

    void Start() override;
    void Update() override;

  private:
    Vec3 rest_{0};
};

namespace MarkerLook {
void Coin(GameObject& coin);
// Standing upright across the way through, facing +z.
void Ring(GameObject& ring, float radius);
void MissionBeacon(GameObject& marker);
// A ring lying on the ground at the object, `radius` across to its middle;
// `ground` is the height of the ground in the object's own space.
void GroundRing(GameObject& marker, Color color, float radius, float ground = 0);
// Barriers round the zone's box, as tall as the box.
void FailBarrier(GameObject& zone, const BoxCollider& shape);
void Parcel(GameObject& parcel);
void Bag(GameObject& bag);
}  // namespace MarkerLook

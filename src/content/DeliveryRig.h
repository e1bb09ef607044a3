// The delivery part of the gameplay scene: the order cycle with its phone,
// order panel and rating panel, the hand-over button and its hint, the
// restaurant workers and customers at their stops, the doors of the vans and
// the bag lids of the motorbikes with the rider's look-and-press ray, the
// minimap route, the arrow strip, the reward counter and the coin burst. Runs
// after the player rig, whose vehicles and rider it finds in `build`.
#pragma once

struct GameplayBuild;

void BuildDeliveryRig(GameplayBuild& build);

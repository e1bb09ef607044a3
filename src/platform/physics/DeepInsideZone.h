// Bullet's near callback for the city: a pair of a round zone and something
// lying wholly inside it is not worked out again while it stays there. The
// zone's overlap cannot end before the thing's box reaches the zone's edge, and
// the points Bullet found when it came in still say it is inside; a big zone
// (a spawner's reach) would otherwise cost every walker in it a compound
// narrowphase each step.
#pragma once

class btCollisionDispatcher;
struct btBroadphasePair;
struct btDispatcherInfo;

void NearCallbackSkippingDeepInsideZones(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                         const btDispatcherInfo& info);

// Bullet's broadphase for a flat city: objects are filed in square cells of
// the ground plane, so moving one costs what its own cells hold, however big
// the city around it is (a tree's cost grows with its depth). Each cell's list
// holds a copy of its objects' boxes, so a search reads the list alone and
// visits an object's own record only when their boxes meet: in a big city the
// records of the neighbours are rarely in the cache. Objects wider
// than a few cells, the ground and the like, are kept in a list every mover
// is tested against. Cells share lists picked by a hash of where they are
// (FlatLists); there are more lists, or more room in each, only as objects are
// added, so a car driving into a part of town never visited allocates nothing. Pairs
// live in Bullet's hashed pair cache, as with its own broadphases, and are
// dropped at the next step once their boxes part.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/FlatLists.h"

class GridBroadphase : public btBroadphaseInterface {
  public:
    explicit GridBroadphase(float cellSize);
    ~GridBroadphase() override;
    GridBroadphase(const GridBroadphase&) = delete;
    GridBroadphase& operator=(const GridBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return pairs_.get(); }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return pairs_.get(); }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

  private:
    struct Cells {
        int x0, z0, x1, z1;
        bool operator==(const Cells&) const = default;
        long long count() const { return static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1); }
    };
    struct Proxy : btBroadphaseProxy {
        Cells cells;
        bool wide;
        size_t slot;  // where it stands in all_
        uint32_t visit = 0;
    };
    // An object as a cell's list holds it: a copy of its box, two to a cache line.
    struct Filed {
        float min[3], max[3];
        Proxy* proxy;
    };

    Cells CellsOf(const btVector3& min, const btVector3& max) const;
    // The list the cell at (x, z) shares.
    size_t BucketOf(int x, int z) const;
    // More lists as the world fills, so each holds a few objects.
    void MakeRoomFor(size_t objects);
    void AddToBuckets(Proxy& proxy);
    void File(Proxy& proxy);
    void Unfile(Proxy& proxy);
    // The object's new box into the lists of the cells it stays in.
    void CopyBoxToBuckets(const Proxy& proxy);
    void PairWithNeighbours(Proxy& proxy, const btVector3& oldMin, const btVector3& oldMax);
    // Calls visit once for every object whose box `meets` accepts among those
    // filed in the cells of any of the boxes and the wide ones, or among every
    // object when there are more cells to look in than objects.
    template <typename Meets, typename Visit>
    void ForEachMeeting(const std::vector<Cells>& boxes, Meets&& meets, Visit&& visit);

    float cellSize_;
    std::unique_ptr<btHashedOverlappingPairCache> pairs_;
    FlatLists<Filed> buckets_;
    std::vector<Proxy*> wide_;
    std::vector<Proxy*> all_;
    std::vector<Cells> boxes_;  // kept between queries, so a query allocates nothing
    uint32_t visit_ = 0;
    int lastId_ = 0;
};

#include "platform/physics/GridBroadphase.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// An object filed in more cells than this is tested against every mover instead.
constexpr long long kMostCellsFiled = 64;
constexpr size_t kFewestBuckets = 1024;  // a power of two, as every count after it
// Lists enough that a cell rarely shares its list with another: a search then reads its own cells'
// objects alone, in a big city as in a small town, where the fewest lists already stand mostly empty.
constexpr size_t kBucketsPerObject = 8;
// A list rarely holds more than a handful; room for this many keeps it from growing mid-game.
constexpr size_t kBucketRoom = 16;
// Cell numbers stay well inside an int however far out (or unbounded) a box is.
constexpr float kFarthestCell = 1 << 20;

bool BoxesMeet(const btVector3& minA, const btVector3& maxA, const btVector3& minB, const btVector3& maxB) {
    return minA.x() <= maxB.x() && maxA.x() >= minB.x() && minA.y() <= maxB.y() && maxA.y() >= minB.y() &&
           minA.z() <= maxB.z() && maxA.z() >= minB.z();
}

bool ProxiesMeet(const btBroadphaseProxy& a, const btBroadphaseProxy& b) {
    return BoxesMeet(a.m_aabbMin, a.m_aabbMax, b.m_aabbMin, b.m_aabbMax);
}

void CopyBox(const btBroadphaseProxy& proxy, float (&min)[3], float (&max)[3]) {
    for (int axis = 0; axis < 3; ++axis) {
        min[axis] = proxy.m_aabbMin[axis];
        max[axis] = proxy.m_aabbMax[axis];
    }
}

// Whether the segment from -> to passes through the box, ends included.
bool SegmentMeetsBox(const btVector3& from, const btVector3& to, const btVector3& min, const btVector3& max) {
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        const float start = from[axis], delta = to[axis] - from[axis];
        if (delta == 0) {
            if (start < min[axis] || start > max[axis]) return false;
            continue;
        }
        float near = (min[axis] - start) / delta, far = (max[axis] - start) / delta;
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) return false;
    }
    return true;
}

int CellNumber(float coordinate, float cellSize) {
    const float cell = std::floor(coordinate / cellSize);
    if (!(cell > -kFarthestCell)) return static_cast<int>(-kFarthestCell);  // also NaN
    return static_cast<int>(std::min(cell, kFarthestCell));
}

}  // namespace

GridBroadphase::GridBroadphase(float cellSize)
    : cellSize_(cellSize), pairs_(std::make_unique<btHashedOverlappingPairCache>()), buckets_(kBucketRoom) {
    MakeRoomFor(0);
}

GridBroadphase::~GridBroadphase() {
    for (Proxy* proxy : all_) delete proxy;
}

GridBroadphase::Cells GridBroadphase::CellsOf(const btVector3& min, const btVector3& max) const {
    return {CellNumber(min.x(), cellSize_), CellNumber(min.z(), cellSize_), CellNumber(max.x(), cellSize_),
            CellNumber(max.z(), cellSize_)};
}

size_t GridBroadphase::BucketOf(int x, int z) const {
    const uint32_t hash = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u;
    return hash & (buckets_.size() - 1);
}

void GridBroadphase::MakeRoomFor(size_t objects) {
    if (buckets_.size() != 0 && objects * kBucketsPerObject <= buckets_.size()) return;
    buckets_.Reset(std::max(kFewestBuckets, buckets_.size() * 2));
    for (Proxy* proxy : all_)
        if (!proxy->wide) AddToBuckets(*proxy);
}

void GridBroadphase::AddToBuckets(Proxy& proxy) {
    Filed filed{{}, {}, &proxy};
    CopyBox(proxy, filed.min, filed.max);
    for (int z = proxy.cells.z0; z <= proxy.cells.z1; ++z)
        for (int x = proxy.cells.x0; x <= proxy.cells.x1; ++x) buckets_.Add(BucketOf(x, z), filed);
}

void GridBroadphase::CopyBoxToBuckets(const Proxy& proxy) {
    for (int z = proxy.cells.z0; z <= proxy.cells.z1; ++z)
        for (int x = proxy.cells.x0; x <= proxy.cells.x1; ++x)
            for (Filed& filed : buckets_.Of(BucketOf(x, z)))
                if (filed.proxy == &proxy) CopyBox(proxy, filed.min, filed.max);
}

void GridBroadphase::File(Proxy& proxy) {
    proxy.cells = CellsOf(proxy.m_aabbMin, proxy.m_aabbMax);
    proxy.wide = proxy.cells.count() > kMostCellsFiled;
    if (proxy.wide)
        wide_.push_back(&proxy);
    else
        AddToBuckets(proxy);
}

void GridBroadphase::Unfile(Proxy& proxy) {
    if (proxy.wide) {
        std::erase(wide_, &proxy);
        return;
    }
    for (int z = proxy.cells.z0; z <= proxy.cells.z1; ++z)
        for (int x = proxy.cells.x0; x <= proxy.cells.x1; ++x) {
            const size_t bucket = BucketOf(x, z);
            const std::span<Filed> filed = buckets_.Of(bucket);
            *std::find_if(filed.begin(), filed.end(), [&](const Filed& f) { return f.proxy == &proxy; }) = filed.back();
            buckets_.Shorten(bucket, filed.size() - 1);
        }
}

template <typename Meets, typename Visit>
void GridBroadphase::ForEachMeeting(const std::vector<Cells>& boxes, Meets&& meets, Visit&& visit) {
    auto meetsObject = [&](const Proxy& proxy) { return meets(proxy.m_aabbMin, proxy.m_aabbMax); };
    long long cellsToLook = 0;
    for (const Cells& box : boxes) cellsToLook += box.count();
    if (cellsToLook > static_cast<long long>(all_.size())) {
        for (Proxy* proxy : all_)
            if (meetsObject(*proxy)) visit(*proxy);
        return;
    }
    ++visit_;
    for (Proxy* proxy : wide_)
        if (meetsObject(*proxy)) visit(*proxy);
    for (const Cells& box : boxes)
        for (int z = box.z0; z <= box.z1; ++z)
            for (int x = box.x0; x <= box.x1; ++x)
                for (const Filed& filed : buckets_.Of(BucketOf(x, z)))
                    if (meets(btVector3(filed.min[0], filed.min[1], filed.min[2]),
                              btVector3(filed.max[0], filed.max[1], filed.max[2])) &&
                        filed.proxy->visit != visit_) {
                        filed.proxy->visit = visit_;
                        visit(*filed.proxy);
                    }
}

void GridBroadphase::PairWithNeighbours(Proxy& proxy, const btVector3& oldMin, const btVector3& oldMax) {
    boxes_.assign(1, proxy.cells);
    // Whatever met the old box as well has its pair already: a pair goes only once the boxes part.
    ForEachMeeting(
        boxes_,
        [&](const btVector3& min, const btVector3& max) {
            return BoxesMeet(proxy.m_aabbMin, proxy.m_aabbMax, min, max) && !BoxesMeet(oldMin, oldMax, min, max);
        },
        [&](Proxy& other) {
            if (&other != &proxy) pairs_->addOverlappingPair(&proxy, &other);
        });
}

btBroadphaseProxy* GridBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int,
                                               void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                               btDispatcher*) {
    auto* proxy = new Proxy();
    proxy->m_clientObject = userPtr;
    proxy->m_collisionFilterGroup = collisionFilterGroup;
    proxy->m_collisionFilterMask = collisionFilterMask;
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    proxy->m_uniqueId = ++lastId_;
    MakeRoomFor(all_.size() + 1);
    proxy->slot = all_.size();
    all_.push_back(proxy);
    File(*proxy);
    // A box inside out meets nothing: a new object has no pairs yet.
    PairWithNeighbours(*proxy, btVector3(kFarthestCell, kFarthestCell, kFarthestCell),
                       btVector3(-kFarthestCell, -kFarthestCell, -kFarthestCell));
    return proxy;
}

void GridBroadphase::destroyProxy(btBroadphaseProxy* handle, btDispatcher* dispatcher) {
    auto* proxy = static_cast<Proxy*>(handle);
    pairs_->removeOverlappingPairsContainingProxy(proxy, dispatcher);
    Unfile(*proxy);
    all_.back()->slot = proxy->slot;
    all_[proxy->slot] = all_.back();
    all_.pop_back();
    delete proxy;
}

void GridBroadphase::setAabb(btBroadphaseProxy* handle, const btVector3& aabbMin, const btVector3& aabbMax,
                             btDispatcher*) {
    auto* proxy = static_cast<Proxy*>(handle);
    if (proxy->m_aabbMin == aabbMin && proxy->m_aabbMax == aabbMax) return;
    const btVector3 oldMin = proxy->m_aabbMin, oldMax = proxy->m_aabbMax;
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    if (CellsOf(aabbMin, aabbMax) != proxy->cells) {
        Unfile(*proxy);
        File(*proxy);
    } else if (!proxy->wide) {
        CopyBoxToBuckets(*proxy);
    }
    PairWithNeighbours(*proxy, oldMin, oldMax);
}

void GridBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void GridBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                             const btVector3& aabbMin, const btVector3& aabbMax) {
    // A swept box meets an object where the ray meets the object grown by the box.
    auto meets = [&](const btVector3& min, const btVector3& max) {
        return SegmentMeetsBox(rayFrom, rayTo, min - aabbMax, max - aabbMin);
    };
    auto process = [&](Proxy& proxy) { rayCallback.process(&proxy); };
    // The ray is cut in pieces a cell long, each looked up by its box: a long
    // ray across the city looks in the cells along it, not in a box around it.
    const btVector3 delta = rayTo - rayFrom;
    const float pieces = std::ceil(std::max(std::abs(delta.x()), std::abs(delta.z())) / cellSize_);
    if (!(pieces <= static_cast<float>(all_.size()))) {
        for (Proxy* proxy : all_)
            if (meets(proxy->m_aabbMin, proxy->m_aabbMax)) process(*proxy);
        return;
    }
    const int count = std::max(1, static_cast<int>(pieces));
    boxes_.clear();
    for (int i = 0; i < count; ++i) {
        const btVector3 start = rayFrom + delta * (static_cast<float>(i) / count);
        const btVector3 end = i + 1 == count ? rayTo : rayFrom + delta * (static_cast<float>(i + 1) / count);
        btVector3 low = start, high = start;
        low.setMin(end);
        high.setMax(end);
        boxes_.push_back(CellsOf(low + aabbMin, high + aabbMax));
    }
    ForEachMeeting(boxes_, meets, process);
}

void GridBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
    boxes_.assign(1, CellsOf(aabbMin, aabbMax));
    ForEachMeeting(
        boxes_, [&](const btVector3& min, const btVector3& max) { return BoxesMeet(aabbMin, aabbMax, min, max); },
        [&](Proxy& proxy) { callback.process(&proxy); });
}

void GridBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    btBroadphasePairArray& pairs = pairs_->getOverlappingPairArray();
    // Removing a pair moves the last one into its place, which is looked at next.
    for (int i = 0; i < pairs.size();) {
        btBroadphaseProxy* a = pairs[i].m_pProxy0;
        btBroadphaseProxy* b = pairs[i].m_pProxy1;
        if (ProxiesMeet(*a, *b))
            ++i;
        else
            pairs_->removeOverlappingPair(a, b, dispatcher);
    }
}

void GridBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = aabbMax = btVector3(0, 0, 0);
    if (all_.empty()) return;
    aabbMin = all_.front()->m_aabbMin;
    aabbMax = all_.front()->m_aabbMax;
    for (const Proxy* proxy : all_) {
        aabbMin.setMin(proxy->m_aabbMin);
        aabbMax.setMax(proxy->m_aabbMax);
    }
}

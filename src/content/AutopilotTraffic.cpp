#include "content/AutopilotTraffic.h"

#include <algorithm>

#include "ambience/Pedestrian.h"
#include "platform/GameObject.h"
#include "platform/traffic/TrafficSystem.h"

namespace {
constexpr float kLookAhead = 30;
// Half the player's van: it leads by this much from its centre, and is this wide each side.
constexpr float kOwnHalfLength = 2.5f;
constexpr float kOwnHalfWidth = 1.0f;
constexpr float kMargin = 0.3f;
constexpr float kPedestrianRadius = 0.3f;
// A car slower than this is standing; one heading at most this far off our way is going our way.
constexpr float kStandingSpeed = 0.5f;
constexpr float kSameWayCosine = 0.5f;

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

Vec3 RightOf(const Vec3& from, const Vec3& to) {
    const Vec3 d = Flat(to - from);
    return glm::length(d) > 1e-4f ? glm::normalize(Vec3(d.z, 0, -d.x)) : Vec3(0);
}

// How far ahead along `heading` something at `position` is, if it is within `halfWidth` of the
// lane, and `margin` more.
std::optional<float> InLane(const Vec3& at, const Vec3& heading, const Vec3& position, float halfWidth,
                            float margin = kMargin) {
    const Vec3 offset = Flat(position - at);
    const float ahead = glm::dot(offset, heading);
    if (ahead <= 0 || ahead > kLookAhead) return std::nullopt;
    if (glm::length(offset - heading * ahead) > kOwnHalfWidth + halfWidth + margin) return std::nullopt;
    return ahead;
}
}  // namespace

std::vector<Vec3> KeepRight(const std::vector<Vec3>& way, float offset) {
    std::vector<Vec3> kept = way;
    for (size_t i = 0; i < way.size(); ++i) {
        const Vec3 in = i > 0 ? RightOf(way[i - 1], way[i]) : Vec3(0);
        const Vec3 out = i + 1 < way.size() ? RightOf(way[i], way[i + 1]) : Vec3(0);
        const Vec3 both = in + out;
        if (glm::length(both) < 1e-4f) continue;
        // At a corner the two lanes' lines meet farther out than `offset`.
        const Vec3 direction = glm::normalize(both);
        const float along = std::max(glm::dot(direction, glm::length(in) > 0 ? in : out), 0.5f);
        kept[i] += direction * (offset / along);
    }
    return kept;
}

TrafficWatch::TrafficWatch(GameObject& sceneRoot)
    : traffic_(sceneRoot.GetComponentInChildren<TrafficSystem>(true)), pedestrians_(sceneRoot.Find("Pedestrians")) {}

std::optional<float> TrafficWatch::GapAhead(const Vec3& at, const Vec3& heading) const {
    const Vec3 way = glm::length(Flat(heading)) > 1e-4f ? glm::normalize(Flat(heading)) : kForward;
    std::optional<float> nearest;
    auto consider = [&](float ahead, float halfLength) {
        const float gap = std::max(0.0f, ahead - kOwnHalfLength - halfLength);
        if (!nearest || gap < *nearest) nearest = gap;
    };
    if (TrafficSystem* traffic = traffic_.get()) {
        const float halfLength = traffic->carSize.z / 2, halfWidth = traffic->carSize.x / 2;
        for (TrafficCar* car : traffic->cars()) {
            // One standing across our way waits for us, and we go on; one standing our way is in the
            // queue we join. But one standing in the junction square in front of us only goes once we
            // stop: pushing into it, backing off and coming again would wedge both for ever.
            const bool standingAcross = car->speed() < kStandingSpeed &&
                                        glm::dot(Flat(car->transform().forward()), way) < kSameWayCosine;
            if (standingAcross && car->heldJunction() < 0) continue;
            // How far it reaches across our way: its width going along it, its length going across.
            const float across = std::abs(glm::dot(Flat(car->transform().forward()), Vec3(way.z, 0, -way.x)));
            const float reach = halfWidth + (halfLength - halfWidth) * across;
            if (auto ahead =
                    InLane(at, way, car->transform().position(), reach, standingAcross ? 0 : kMargin))
                consider(*ahead, reach);
        }
    }
    if (GameObject* holder = pedestrians_.get())
        for (GameObject* child : holder->children())
            if (child->activeInHierarchy() && child->GetComponent<Pedestrian>())
                if (auto ahead = InLane(at, way, child->transform().position(), kPedestrianRadius))
                    consider(*ahead, kPedestrianRadius);
    return nearest;
}

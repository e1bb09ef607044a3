// The route line on the minimap: the shortest way along the roads from the
// road point nearest the start to the one nearest the destination. Either end
// may follow a moving object; the route is found again once an end has moved
// more than `recalculateDistance`.
#pragma once

#include <optional>
#include <vector>

#include "platform/Component.h"
#include "platform/LiveList.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/roads/RoadNetwork.h"

class MinimapRoute : public Component, public LiveList<MinimapRoute> {
  public:
    Ref<RoadNetwork> roads;
    float recalculateDistance = 1.0f;

    void SetStart(GameObject* follow);
    void SetStart(const Vec3& point);
    void SetDestination(GameObject* follow);
    void SetDestination(const Vec3& point);

    void StartCalculatingAndShowing();
    void StopAndHide();

    bool calculating() const { return calculating_; }
    // Shown and there is a way to show.
    bool visible() const { return calculating_ && !points_.empty(); }
    const std::vector<Vec3>& points() const { return points_; }
    float length() const { return length_; }

    void LateUpdate() override;
    void OnEnable() override { JoinLive(this); }
    void OnDisable() override { LeaveLive(this); }

  private:
    struct End {
        Ref<GameObject> follow;
        std::optional<Vec3> point;
        bool followsObject = false;
        std::optional<Vec3> Position() const;
    };
    void Refresh();
    void Recalculate(const Vec3& from, const Vec3& to);
    void Clear();

    End start_, destination_;
    bool calculating_ = false;
    bool calculated_ = false;
    bool missingEndLogged_ = false;
    Vec3 usedStart_{0, 0, 0}, usedDestination_{0, 0, 0};
    std::vector<Vec3> points_;
    float length_ = 0;
};

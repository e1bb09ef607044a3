// A strip through a list of points, such as the route arrow line on the road.
// Visibility is the component's enabled flag.
#pragma once

#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/render/Material.h"

class LineRenderer : public Component {
  public:
    std::shared_ptr<Material> sharedMaterial;

    void SetPositionCount(int count);  // new points start at the origin
    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPosition(int index, Vec3 position);
    Vec3 GetPosition(int index) const;

    // This line's own material, for changes that must not reach the other users
    // of sharedMaterial (scrolling the arrows of this route only). The first call
    // copies sharedMaterial (or starts a blank one) and makes the copy the line's
    // sharedMaterial; later calls return that copy, until another material is
    // assigned to sharedMaterial.
    std::shared_ptr<Material> material();

  private:
    std::vector<Vec3> positions_;
    std::shared_ptr<Material> ownMaterial_;
};

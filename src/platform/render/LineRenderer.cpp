/*
 * Holds a line's points and its private copy of a material. A negative count or an index outside
 * the list leaves the points unchanged, and reading such an index gives the origin.
 */
#include "platform/render/LineRenderer.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

void LineRenderer::SetPositionCount(int count) {
    CB_CHECK_OR_RETURN(count >= 0, "LineRenderer on '" + gameObject().name + "': negative point count " +
                                       std::to_string(count) + ", ignored");
    positions_.resize(static_cast<size_t>(count), Vec3(0));
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    CB_CHECK_OR_RETURN(index >= 0 && index < positionCount(), "LineRenderer on '" + gameObject().name +
                                                                  "': no point " + std::to_string(index) +
                                                                  " of " + std::to_string(positionCount()));
    positions_[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
    CB_CHECK_OR_RETURN(index >= 0 && index < positionCount(),
                       "LineRenderer on '" + gameObject().name + "': no point " + std::to_string(index) +
                           " of " + std::to_string(positionCount()),
                       Vec3(0));
    return positions_[static_cast<size_t>(index)];
}

std::shared_ptr<Material> LineRenderer::material() {
    // Comparing the pointers notices a material assigned since the last call, which is then copied
    // afresh.
    if (!ownMaterial_ || sharedMaterial != ownMaterial_) {
        // The copy has its own tint, offset and scale but still points to the same texture object.
        ownMaterial_ = std::make_shared<Material>(sharedMaterial ? *sharedMaterial : Material{});
        ownMaterial_->name += " (Instance)";
        sharedMaterial = ownMaterial_;
    }
    return ownMaterial_;
}

/*
 * Reorders a mesh's triangle indices so that those facing up come before the rest, leaving the
 * mesh itself unchanged.
 */
#include "platform/view/TopsFirst.h"

namespace {
// Steeper than this (the sum of a triangle's three corner normals' heights) is a top.
constexpr float kTopHeight = 3 * 0.7f;

// A triangle with a corner that has no normal counts as not facing up, so it joins the second
// group.
bool FacesUp(const Mesh& mesh, size_t first) {
    float up = 0;
    for (size_t k = first; k < first + 3; ++k) {
        const uint32_t corner = mesh.indices[k];
        if (corner >= mesh.normals.size()) return false;
        up += mesh.normals[corner].y;
    }
    return up > kTopHeight;
}
}  // namespace

std::vector<uint32_t> TopsFirst(const Mesh& mesh) {
    // One or two leftover indices that make no full triangle are dropped.
    const size_t whole = mesh.indices.size() - mesh.indices.size() % 3;
    std::vector<uint32_t> order;
    order.reserve(mesh.indices.size());
    // FacesUp answers alike in both passes, so each triangle is added once and keeps its order
    // within its group.
    for (const bool tops : {true, false})
        for (size_t first = 0; first < whole; first += 3)
            if (FacesUp(mesh, first) == tops)
                order.insert(order.end(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(first),
                             mesh.indices.begin() + static_cast<std::ptrdiff_t>(first + 3));
    return order;
}

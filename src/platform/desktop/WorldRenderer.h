// Draws the world view with OpenGL 3.3: the ground and the streets, every
// shape of the draw list lit by a fixed sun (solid ones first, zones after,
// blended, farthest first), the line strips and the route as flat ribbons,
// all under the scene's fog. Needs the window's GL context to be current.
#pragma once

#include <memory>

#include "platform/view/SceneDrawList.h"
#include "platform/view/ViewCamera.h"

class WorldRenderer {
  public:
    WorldRenderer();
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // False (with an error line) when the shaders do not build.
    bool Init();
    void Draw(const SceneDrawList& list, const ViewPose& view, int width, int height);
    // The colour to clear to: the fog's when there is fog, else the sky's.
    static Color Background(const SceneDrawList& list);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Draws the world view with OpenGL 3.3 from the frame WorldFrame plans: the
// sun's shadow map of the still things when it has moved, then the meshes in
// sight with their materials (lit by the sun, the sky's ambient light and any
// lightning, under the scene's fog, darker and shinier when wet, whiter on
// top in snow), the collider shapes of things without a mesh, the sky, the
// line strips and the route, see-through things, the moving things' shadows
// pressed flat onto the street, particles and the lamps' glow. Meshes and textures are
// uploaded once each and dropped when no frame has drawn them for a while.
// Needs the window's GL context to be current.
#pragma once

#include <memory>

#include "platform/render/RenderQuality.h"
#include "platform/view/SceneDrawList.h"
#include "platform/view/ViewCamera.h"

class WorldRenderer {
  public:
    WorldRenderer();
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    RenderQuality quality = RenderQuality::ForChoice(1);

    // False (with an error line) when the shaders do not build.
    bool Init();
    // `time` in seconds drives the showers and bursts.
    void Draw(const SceneDrawList& list, const ViewPose& view, int width, int height, float time);
    // The colour to clear to: the horizon's, where the fog meets the sky.
    static Color Background(const SceneDrawList& list);

    // How many meshes and pictures have been sent to GL so far, each time one first shows or
    // shows again after it was let go: a frame that sends many is a slow one.
    struct Uploads {
        size_t meshes = 0, textures = 0;
    };
    Uploads uploads() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Puts ImGui's draw lists on the screen with OpenGL 3.3. On a software
// rasterizer the HUD's cost is its pixels, and nearly all of them are plain
// colour (boxes, dims, icons): those triangles go through a program that
// only passes the colour on, and only the glyphs read the font texture, kept
// as one byte of coverage a texel; small runs of either kind share their
// neighbours' draw. What reaches the screen is what ImGui's own OpenGL
// renderer would draw. While the HUD stands still it is laid over the world
// as a picture kept from an earlier frame (see HudStillLayer).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/view/HudBatches.h"
#include "platform/view/HudStillLayer.h"

struct ImDrawData;
struct ImDrawList;

class HudGlRenderer {
  public:
    HudGlRenderer() = default;
    ~HudGlRenderer();
    HudGlRenderer(const HudGlRenderer&) = delete;
    HudGlRenderer& operator=(const HudGlRenderer&) = delete;

    // Builds the programs and the font texture from ImGui's atlas. Needs the
    // GL context current and the fonts added; false if a program did not build.
    bool Init();
    // Draws over what is in the frame, blending, in the draw lists' order.
    // Leaves blending and the scissor test off, as the world's pass expects.
    void Render(const ImDrawData& data, int framebufferWidth, int framebufferHeight);

  private:
    struct Program {
        unsigned id = 0;
        int projection = -1;
    };
    struct Frame {
        const ImDrawData& data;
        const float* projection;
        int width, height;  // of the framebuffer
    };
    void Use(const Program& program, const float* projection);
    void DrawList(const ImDrawList& list, const Frame& frame);
    // The list's draws from `first` up to, not including, `last`.
    void DrawCommands(const ImDrawList& list, const Frame& frame, size_t first, size_t last);
    // True when the list went on the screen as the kept picture.
    bool DrawStill(const ImDrawList& list, const Frame& frame);
    // Draws the list's draws from `from` on into the picture; false when no picture can be made.
    bool Keep(const ImDrawList& list, const Frame& frame, size_t from);
    void LayPicture(const Frame& frame);

    Program solid_, textured_, picture_;
    HudStillLayer still_;
    unsigned pictureFramebuffer_ = 0, pictureTexture_ = 0, pictureArray_ = 0, pictureBuffer_ = 0;
    int pictureWidth_ = 0, pictureHeight_ = 0, pictureScreen_ = -1;
    std::vector<float> pictureCorners_;  // two triangles a covered run, in framebuffer pixels
    unsigned vertexArray_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, fontTexture_ = 0;
    unsigned current_ = 0;  // the program bound, so runs of one kind do not rebind it
    std::vector<HudTriangle> triangles_;  // one draw command's, kept to spare an allocation a frame
};

/*
 * Draws ImGui's draw lists with OpenGL, sorting each command's triangles by how dearly they must
 * be filled, then drawing them in batches through a plain colour or a textured program. Init must
 * succeed before Render, which sets the shared state and offers the first list to DrawStill. That
 * fingerprints the list's draws from the back, and the still layer's plan decides whether its tail
 * is rendered into a texture, reused from there or drawn directly. DrawCommands serves both the
 * screen and the texture. Program binds go through current_, which must follow whatever program is
 * really bound.
 */
#include "platform/desktop/HudGlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "imgui.h"
#include "platform/desktop/GlProgram.h"

namespace {
// The attribute locations match the ones Init sets up on vertexArray_, and the solid program uses
// the same numbers for position and colour, so both programs draw from one vertex array.
constexpr const char* kVertexShader = R"(#version 330 core
layout (location = 0) in vec2 position;
layout (location = 1) in vec2 uv;
layout (location = 2) in vec4 color;
uniform mat4 projection;
out vec2 fragUv;
out vec4 fragColor;
void main() {
    fragUv = uv;
    fragColor = color;
    gl_Position = projection * vec4(position, 0.0, 1.0);
}
)";

// Plain colour needs neither the texture coordinate nor a texture read.
constexpr const char* kSolidVertexShader = R"(#version 330 core
layout (location = 0) in vec2 position;
layout (location = 2) in vec4 color;
uniform mat4 projection;
out vec4 fragColor;
void main() {
    fragColor = color;
    gl_Position = projection * vec4(position, 0.0, 1.0);
}
)";

constexpr const char* kSolidFragmentShader = R"(#version 330 core
in vec4 fragColor;
out vec4 outColor;
void main() { outColor = fragColor; }
)";

// The atlas holds coverage only: a glyph is its colour with the coverage as alpha.
constexpr const char* kTexturedFragmentShader = R"(#version 330 core
uniform sampler2D atlas;
in vec2 fragUv;
in vec4 fragColor;
out vec4 outColor;
void main() { outColor = vec4(fragColor.rgb, fragColor.a * texture(atlas, fragUv).r); }
)";


// The kept HUD picture, laid pixel for pixel over the screen.
constexpr const char* kPictureVertexShader = R"(#version 330 core
layout (location = 0) in vec2 position;
uniform vec2 screen;
out vec2 pictureUv;
void main() {
    pictureUv = vec2(position.x / screen.x, 1.0 - position.y / screen.y);
    gl_Position = vec4(pictureUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Each pixel's centre falls on its own texel's, read through the nearest filter.
constexpr const char* kPictureFragmentShader = R"(#version 330 core
uniform sampler2D picture;
in vec2 pictureUv;
out vec4 outColor;
void main() { outColor = texture(picture, pictureUv); }
)";

// The kept picture is laid in squares of this many pixels a side, only where the HUD drew.
constexpr int kPictureCell = 16;

// Fewer pixels than this drawn a dearer way cost less than a draw of their own (llvmpipe, 2 cores).
// A draw costs the driver about as much as a few dozen pixels read through the font's
// smoothing filter instead of passed on as plain colour, so only small runs are merged.
constexpr float kPixelsWorthADraw = 16 * 16;

// Plain colour is every corner of a triangle on the atlas's white texel;
// opaque plain colour is also every corner at full alpha, and needs no blending.
HudTriangle TriangleAt(const ImDrawVert* vertices, const ImDrawIdx* triangle, ImVec2 white) {
    // Half the cross product of two edges, made positive because either winding may come in.
    // Corners (0,0), (10,0) and (0,4) give |10 * 4 - 0 * 0| / 2 = 20. The area is what
    // PlanHudBatches weighs against kPixelsWorthADraw.
    const ImVec2 a = vertices[triangle[0]].pos, b = vertices[triangle[1]].pos, c = vertices[triangle[2]].pos;
    const float area = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    bool opaque = true;
    for (int i = 0; i < 3; ++i) {
        const ImDrawVert& v = vertices[triangle[i]];
        // An exact comparison is enough, as ImGui copies this very coordinate into the vertices of
        // untextured shapes. A single corner elsewhere makes the whole triangle textured, whatever
        // its alpha.
        if (v.uv.x != white.x || v.uv.y != white.y) return {HudFill::Textured, area};
        opaque = opaque && (v.col & IM_COL32_A_MASK) == IM_COL32_A_MASK;
    }
    return {opaque ? HudFill::Opaque : HudFill::Plain, area};
}
}  // namespace

// Zero marks a name that was not made, so a renderer whose Init did not run makes no GL calls
// here. Otherwise the context that made the objects must still be current.
HudGlRenderer::~HudGlRenderer() {
    if (solid_.id) glDeleteProgram(solid_.id);
    if (textured_.id) glDeleteProgram(textured_.id);
    if (picture_.id) glDeleteProgram(picture_.id);
    if (pictureTexture_) glDeleteTextures(1, &pictureTexture_);
    if (pictureFramebuffer_) glDeleteFramebuffers(1, &pictureFramebuffer_);
    if (pictureBuffer_) glDeleteBuffers(1, &pictureBuffer_);
    if (pictureArray_) glDeleteVertexArrays(1, &pictureArray_);
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

// The projection is uploaded only when the program changes. That holds because Render zeroes
// current_ at the start of a frame and passes one projection throughout, so each program gets this
// frame's matrix at its first use.
void HudGlRenderer::Use(const Program& program, const float* projection) {
    if (current_ == program.id) return;
    glUseProgram(program.id);
    glUniformMatrix4fv(program.projection, 1, GL_FALSE, projection);
    current_ = program.id;
}

namespace {
// Everything a draw list puts on the screen, folded into one number.
class Fingerprint {
  public:
    // Words are copied out with memcpy since the data need not be aligned to 8 bytes. The tail is
    // at most 7 bytes long, which leaves its top byte free for the length. A 20-byte vertex gives
    // two words and a tail of 4, and a size divisible by 8 still mixes in a tail of zero.
    void Add(const void* data, size_t bytes) {
        const auto* at = static_cast<const unsigned char*>(data);
        for (; bytes >= 8; at += 8, bytes -= 8) {
            uint64_t word = 0;
            std::memcpy(&word, at, 8);
            Mix(word);
        }
        uint64_t tail = 0;
        std::memcpy(&tail, at, bytes);
        Mix(tail ^ (static_cast<uint64_t>(bytes) << 56U));
    }
    // Hashes the raw bytes, so a type with padding would give equal values different fingerprints,
    // and a pointer counts by its address and not by what it points to.
    template <typename T>
    void Add(const T& value) {
        Add(&value, sizeof value);
    }
    uint64_t value() const { return value_; }

  private:
    // The multiplier is odd, so each of the three steps can be undone, and two different words
    // mixed into the same state give different states. Multiplying carries changes only upwards;
    // the shift brings them back down to the low bits.
    void Mix(uint64_t word) {
        value_ ^= word;
        value_ *= 0x100000001b3ULL;
        value_ ^= value_ >> 29U;
    }
    uint64_t value_ = 0xcbf29ce484222325ULL;
};
}  // namespace

bool HudGlRenderer::Init() {
    solid_.id = LinkProgram("HUD", kSolidVertexShader, kSolidFragmentShader);
    textured_.id = LinkProgram("HUD", kVertexShader, kTexturedFragmentShader);
    picture_.id = LinkProgram("HUD", kPictureVertexShader, kPictureFragmentShader);
    // Programs that did link stay in their members for the destructor to delete.
    if (!solid_.id || !textured_.id || !picture_.id) return false;
    solid_.projection = glGetUniformLocation(solid_.id, "projection");
    textured_.projection = glGetUniformLocation(textured_.id, "projection");
    pictureScreen_ = glGetUniformLocation(picture_.id, "screen");
    // glUniform1i writes to the program in use, so each one is bound before its sampler is set.
    // Unit 0 is the one LayPicture and DrawCommands make active.
    glUseProgram(picture_.id);
    glUniform1i(glGetUniformLocation(picture_.id, "picture"), 0);
    glUseProgram(textured_.id);
    glUniform1i(glGetUniformLocation(textured_.id, "atlas"), 0);
    glUseProgram(0);

    ImFontAtlas& fonts = *ImGui::GetIO().Fonts;
    unsigned char* coverage = nullptr;
    int width = 0, height = 0;
    // The pixels belong to the atlas and go away with ClearTexData below, so the upload has to
    // come before it.
    fonts.GetTexDataAsAlpha8(&coverage, &width, &height);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are packed one byte a texel. Under GL's default alignment of 4, a row of 510 bytes
    // would be read as 512 and each following row would slip sideways.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The GL name travels inside ImGui's texture id and is cast back in DrawCommands. Draw lists
    // pick the id up as they are built, so this must come before the first of them.
    fonts.SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
    // ImGui keeps its own copy of the atlas pixels only to hand them over once.
    fonts.ClearTexData();

    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0 and 128 as about 0.5.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    // The vertex array remembers this binding, so it must be made while vertexArray_ is bound.
    // DrawCommands relies on it to upload indices without binding the buffer again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);

    glGenVertexArrays(1, &pictureArray_);
    glGenBuffers(1, &pictureBuffer_);
    glBindVertexArray(pictureArray_);
    glBindBuffer(GL_ARRAY_BUFFER, pictureBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    ImGui::GetIO().BackendRendererName = "citybite_hud_gl";
    // With this flag ImGui may split a big list into commands with their own VtxOffset, so 16-bit
    // indices can reach past 65536 vertices. The base vertex passed in DrawCommands is the other
    // half of that bargain.
    ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    return true;
}

void HudGlRenderer::Render(const ImDrawData& data, int framebufferWidth, int framebufferHeight) {
    if (framebufferWidth <= 0 || framebufferHeight <= 0 || data.CmdListsCount == 0 || !solid_.id) return;
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glBlendEquation(GL_FUNC_ADD);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);

    const float left = data.DisplayPos.x, right = left + data.DisplaySize.x;
    const float top = data.DisplayPos.y, bottom = top + data.DisplaySize.y;
    // Column by column, this maps the display rectangle to clip space with y turned over. For a
    // display of 800 by 600 at the origin, (0, 0) goes to (-1, 1) and (800, 600) to (1, -1).
    const float projection[16] = {2 / (right - left),
                                  0,
                                  0,
                                  0,
                                  0,
                                  2 / (top - bottom),
                                  0,
                                  0,
                                  0,
                                  0,
                                  -1,
                                  0,
                                  (right + left) / (left - right),
                                  (top + bottom) / (bottom - top),
                                  0,
                                  1};
    // Only refers to the draw data and the matrix above, so it must not outlive this call.
    const Frame frame{data, projection, framebufferWidth, framebufferHeight};
    current_ = 0;  // the world's pass used programs of its own
    // The first list holds the HUD; later ones (the corner note) change too often to keep.
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        if (n > 0 || !DrawStill(list, frame)) DrawList(list, frame);
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

// ends[i] stands for draw i, the draws after it and the screen's measures, so an unchanged ends[i]
// means that everything from i on looks as it did. The plan's `from` splits the list there:
// earlier draws are made afresh and the rest comes from the picture.
bool HudGlRenderer::DrawStill(const ImDrawList& list, const Frame& frame) {
    const size_t count = static_cast<size_t>(list.CmdBuffer.Size);
    // Each draw's fingerprint folds in those after it, and the screen's size last of all.
    std::vector<uint64_t> ends(count);
    Fingerprint after;
    after.Add(frame.data.DisplayPos);
    after.Add(frame.data.DisplaySize);
    after.Add(frame.data.FramebufferScale);
    after.Add(frame.width);
    after.Add(frame.height);
    size_t latest = count;  // ends from here on hold too little to keep
    unsigned elements = 0, total = 0;
    for (const ImDrawCmd& cmd : list.CmdBuffer) total += cmd.ElemCount;
    for (size_t i = count; i-- > 0;) {
        const ImDrawCmd& cmd = list.CmdBuffer[static_cast<int>(i)];
        // What a callback draws cannot be told from the list.
        if (cmd.UserCallback) return false;
        Fingerprint draw;
        draw.Add(after.value());
        draw.Add(cmd.ClipRect);
        draw.Add(cmd.TextureId);
        const ImDrawIdx* indices = list.IdxBuffer.Data + cmd.IdxOffset;
        const ImDrawVert* vertices = list.VtxBuffer.Data + cmd.VtxOffset;
        // Corners are hashed as the indices resolve them, not as index numbers. An earlier draw
        // that grows and shifts the offsets therefore leaves the fingerprints of later, unchanged
        // draws alone.
        for (unsigned k = 0; k < cmd.ElemCount; ++k) draw.Add(vertices[indices[k]]);
        ends[i] = draw.value();
        after = draw;
        elements += cmd.ElemCount;
        // Moves `latest` forward in the list while the tail holds under a quarter of the indices.
        // With counts 600, 300, 60 and 40, the tails from 3 and 2 hold 40 and 100 of 1000, but the
        // one from 1 holds 400, so latest ends at 2.
        if (4 * elements < total) latest = i;
    }
    const HudStillLayer::Plan plan = still_.Next(ends, latest);
    switch (plan.step) {
        case HudStillLayer::Step::Direct:
            return false;
        case HudStillLayer::Step::Keep:
            if (!Keep(list, frame, plan.from)) {
                // There is no picture to show for the plan just made, so the layer is told to drop
                // it and the caller draws the list directly.
                still_.Forget();
                return false;
            }
            break;
        case HudStillLayer::Step::Reuse:
            break;
    }
    // The picture holds the later draws, so it has to go on top of these. When `from` is 0 there
    // are none and the call returns at once.
    DrawCommands(list, frame, 0, plan.from);
    LayPicture(frame);
    return true;
}

// Drawn into a picture cleared to nothing with the same blending, each pixel ends up
// holding its colour already weighed by its cover, and how much it covers: laid over
// the world with the colour added and the world dimmed by that cover, the screen gets
// what drawing the shapes onto it would have given, to a step of rounding.
bool HudGlRenderer::Keep(const ImDrawList& list, const Frame& frame, size_t from) {
    if (pictureWidth_ != frame.width || pictureHeight_ != frame.height) {
        if (pictureTexture_) glDeleteTextures(1, &pictureTexture_);
        if (!pictureFramebuffer_) glGenFramebuffers(1, &pictureFramebuffer_);
        glGenTextures(1, &pictureTexture_);
        glBindTexture(GL_TEXTURE_2D, pictureTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, frame.width, frame.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // GL's default minifying filter expects mipmaps. With only one level uploaded, the texture
        // would count as incomplete and could not be read.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, pictureFramebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pictureTexture_, 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Render lets no zero size through, so zeros here match no frame and the next call tries
        // to build the picture again.
        pictureWidth_ = complete ? frame.width : 0;
        pictureHeight_ = complete ? frame.height : 0;
        if (!complete) return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, pictureFramebuffer_);
    // glClear obeys the scissor test. Left on, it would keep old pixels outside the last clip
    // rectangle.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // The picture is as large as the framebuffer, so the viewport set in Render serves here too.
    DrawCommands(list, frame, from, static_cast<size_t>(list.CmdBuffer.Size));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Where the shapes are, a little wider for their smoothed edges, inside their clipping.
    std::vector<HudRect> boxes;
    const ImVec2 scale = frame.data.FramebufferScale, origin = frame.data.DisplayPos;
    // Callbacks need no check here, because DrawStill turns away a list that has one.
    for (int c = static_cast<int>(from); c < list.CmdBuffer.Size; ++c) {
        const ImDrawCmd& cmd = list.CmdBuffer[c];
        const ImDrawIdx* indices = list.IdxBuffer.Data + cmd.IdxOffset;
        const ImDrawVert* vertices = list.VtxBuffer.Data + cmd.VtxOffset;
        for (unsigned i = 0; i + 3 <= cmd.ElemCount; i += 3) {
            float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
            for (unsigned k = 0; k < 3; ++k) {
                const ImVec2 at = vertices[indices[i + k]].pos;
                x0 = std::min(x0, at.x), y0 = std::min(y0, at.y), x1 = std::max(x1, at.x), y1 = std::max(y1, at.y);
            }
            // Clips the triangle's bounds, then widens them by one unit. A triangle from x 10 to
            // 20 under a clip from 0 to 15 gives 9 to 16.
            x0 = std::max(x0, cmd.ClipRect.x) - 1, y0 = std::max(y0, cmd.ClipRect.y) - 1;
            x1 = std::min(x1, cmd.ClipRect.z) + 1, y1 = std::min(y1, cmd.ClipRect.w) + 1;
            boxes.push_back({(x0 - origin.x) * scale.x, (y0 - origin.y) * scale.y, (x1 - x0) * scale.x,
                             (y1 - y0) * scale.y});
        }
    }
    pictureCorners_.clear();
    // Each rectangle becomes two triangles of three corners, 12 floats in all, which LayPicture
    // halves to count vertices: 3 rectangles give 36 floats and 18 vertices. Both the list and the
    // buffer stay as they are for the frames that reuse the picture.
    for (const HudRect& r : CoveredCells(boxes, frame.width, frame.height, kPictureCell))
        pictureCorners_.insert(pictureCorners_.end(), {r.x, r.y, r.right(), r.y, r.right(), r.bottom(), r.x, r.y,
                                                      r.right(), r.bottom(), r.x, r.bottom()});
    glBindBuffer(GL_ARRAY_BUFFER, pictureBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pictureCorners_.size() * sizeof(float)),
                 pictureCorners_.data(), GL_STATIC_DRAW);
    return true;
}

void HudGlRenderer::LayPicture(const Frame& frame) {
    if (pictureCorners_.empty()) return;
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // The picture's colour is already multiplied by its alpha, so it is added whole. Half-covering
    // white is stored as 0.5 with alpha 0.5; over a world of 0.2 it gives 0.5 + 0.5 * 0.2 = 0.6,
    // as direct drawing would.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(picture_.id);
    // Bound without Use, as this program has no projection. Without this note, a later Use could
    // take its own program for the bound one and skip binding it.
    current_ = picture_.id;
    glUniform2f(pictureScreen_, static_cast<float>(frame.width), static_cast<float>(frame.height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, pictureTexture_);
    glBindVertexArray(pictureArray_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(pictureCorners_.size() / 2));
}

void HudGlRenderer::DrawList(const ImDrawList& list, const Frame& frame) {
    DrawCommands(list, frame, 0, static_cast<size_t>(list.CmdBuffer.Size));
}

// Sets up blending, scissor and vertex array on each call, since Keep and LayPicture change them
// in between. The whole list is uploaded even for a part of it, because the commands' offsets
// count from the list's start.
void HudGlRenderer::DrawCommands(const ImDrawList& list, const Frame& frame, size_t first, size_t last) {
    if (first >= last) return;
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that it adds up as cover, which the kept picture needs: two
    // layers of 0.5 leave 0.5 + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glBindVertexArray(vertexArray_);
    glActiveTexture(GL_TEXTURE0);
    // Starts empty on each call, as LayPicture may have left its own texture on this unit.
    ImTextureID bound = nullptr;
    bool blending = true;
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    const ImDrawData& data = frame.data;
    const float left = data.DisplayPos.x, top = data.DisplayPos.y;

    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size) * sizeof(ImDrawVert),
                 list.VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.IdxBuffer.Size) * sizeof(ImDrawIdx),
                 list.IdxBuffer.Data, GL_STREAM_DRAW);
    for (size_t c = first; c < last; ++c) {
        const ImDrawCmd& cmd = list.CmdBuffer[static_cast<int>(c)];
        if (cmd.UserCallback) {
            // ImDrawCallback_ResetRenderState is a marker value and not a function, so it must not
            // be called.
            if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(&list, &cmd);
            continue;
        }
        const ImVec2 scale = data.FramebufferScale;
        const float x0 = (cmd.ClipRect.x - left) * scale.x, y0 = (cmd.ClipRect.y - top) * scale.y;
        const float x1 = (cmd.ClipRect.z - left) * scale.x, y1 = (cmd.ClipRect.w - top) * scale.y;
        // Also keeps negative sizes from glScissor, which rejects them as an error.
        if (x1 <= x0 || y1 <= y0 || cmd.ElemCount == 0) continue;
        // GL counts the scissor box from the bottom, so its lower edge is the height less y1: a
        // clip ending at 50 in a frame of 600 starts at 550.
        glScissor(static_cast<GLint>(x0), static_cast<GLint>(frame.height - y1), static_cast<GLsizei>(x1 - x0),
                  static_cast<GLsizei>(y1 - y0));
        if (cmd.TextureId != bound) {
            bound = cmd.TextureId;
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(bound)));
        }
        const ImDrawIdx* indices = list.IdxBuffer.Data + cmd.IdxOffset;
        const ImDrawVert* vertices = list.VtxBuffer.Data + cmd.VtxOffset;
        triangles_.clear();
        for (unsigned i = 0; i + 3 <= cmd.ElemCount; i += 3)
            triangles_.push_back(TriangleAt(vertices, indices + i, white));
        // Batches count in triangles, in the order of the indices. A plain triangle may share a
        // textured batch because the white texel reads as full coverage and leaves its colour
        // unchanged.
        for (const HudBatch& batch : PlanHudBatches(triangles_, kPixelsWorthADraw)) {
            Use(batch.fill == HudFill::Textured ? textured_ : solid_, frame.projection);
            const bool blend = batch.fill != HudFill::Opaque;
            // `blending` mirrors the GL switch, set on at the top of the call, so it is touched
            // only when the kind of batch changes.
            if (blend && !blending) glEnable(GL_BLEND);
            if (!blend && blending) glDisable(GL_BLEND);
            blending = blend;
            // Turns triangles into a position in the index buffer: IdxOffset 300 and batch.first
            // 10 give index 330, which is byte 660 with 16-bit indices.
            const size_t first = cmd.IdxOffset + 3 * batch.first;
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(3 * batch.count), indexType,
                                     reinterpret_cast<void*>(first * sizeof(ImDrawIdx)),
                                     static_cast<GLint>(cmd.VtxOffset));
        }
    }
}

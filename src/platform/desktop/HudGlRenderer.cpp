#include "platform/desktop/HudGlRenderer.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstdint>

#include "imgui.h"
#include "platform/desktop/GlProgram.h"

namespace {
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


// Fewer pixels than this drawn a dearer way cost less than a draw of their own (llvmpipe, 2 cores).
// A draw costs the driver about as much as a few dozen pixels read through the font's
// smoothing filter instead of passed on as plain colour, so only small runs are merged.
constexpr float kPixelsWorthADraw = 16 * 16;

// Plain colour is every corner of a triangle on the atlas's white texel;
// opaque plain colour is also every corner at full alpha, and needs no blending.
HudTriangle TriangleAt(const ImDrawVert* vertices, const ImDrawIdx* triangle, ImVec2 white) {
    const ImVec2 a = vertices[triangle[0]].pos, b = vertices[triangle[1]].pos, c = vertices[triangle[2]].pos;
    const float area = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    bool opaque = true;
    for (int i = 0; i < 3; ++i) {
        const ImDrawVert& v = vertices[triangle[i]];
        if (v.uv.x != white.x || v.uv.y != white.y) return {HudFill::Textured, area};
        opaque = opaque && (v.col & IM_COL32_A_MASK) == IM_COL32_A_MASK;
    }
    return {opaque ? HudFill::Opaque : HudFill::Plain, area};
}
}  // namespace

HudGlRenderer::~HudGlRenderer() {
    if (solid_.id) glDeleteProgram(solid_.id);
    if (textured_.id) glDeleteProgram(textured_.id);
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

bool HudGlRenderer::Init() {
    solid_.id = LinkProgram("HUD", kSolidVertexShader, kSolidFragmentShader);
    textured_.id = LinkProgram("HUD", kVertexShader, kTexturedFragmentShader);
    if (!solid_.id || !textured_.id) return false;
    solid_.projection = glGetUniformLocation(solid_.id, "projection");
    textured_.projection = glGetUniformLocation(textured_.id, "projection");
    glUseProgram(textured_.id);
    glUniform1i(glGetUniformLocation(textured_.id, "atlas"), 0);
    glUseProgram(0);

    ImFontAtlas& fonts = *ImGui::GetIO().Fonts;
    unsigned char* coverage = nullptr;
    int width = 0, height = 0;
    fonts.GetTexDataAsAlpha8(&coverage, &width, &height);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
    glBindTexture(GL_TEXTURE_2D, 0);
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
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBindVertexArray(0);
    ImGui::GetIO().BackendRendererName = "citybite_hud_gl";
    ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    return true;
}

void HudGlRenderer::Use(const Program& program, const float* projection) {
    if (current_ == program.id) return;
    glUseProgram(program.id);
    glUniformMatrix4fv(program.projection, 1, GL_FALSE, projection);
    current_ = program.id;
}

void HudGlRenderer::Render(const ImDrawData& data, int framebufferWidth, int framebufferHeight) {
    if (framebufferWidth <= 0 || framebufferHeight <= 0 || data.CmdListsCount == 0 || !solid_.id) return;
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);

    const float left = data.DisplayPos.x, right = left + data.DisplaySize.x;
    const float top = data.DisplayPos.y, bottom = top + data.DisplaySize.y;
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
    current_ = 0;
    glBindVertexArray(vertexArray_);
    glActiveTexture(GL_TEXTURE0);
    ImTextureID bound = nullptr;
    bool blending = true;
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;

    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size) * sizeof(ImDrawVert),
                     list.VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.IdxBuffer.Size) * sizeof(ImDrawIdx),
                     list.IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback) {
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(&list, &cmd);
                continue;
            }
            const ImVec2 scale = data.FramebufferScale;
            const float x0 = (cmd.ClipRect.x - left) * scale.x, y0 = (cmd.ClipRect.y - top) * scale.y;
            const float x1 = (cmd.ClipRect.z - left) * scale.x, y1 = (cmd.ClipRect.w - top) * scale.y;
            if (x1 <= x0 || y1 <= y0 || cmd.ElemCount == 0) continue;
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(framebufferHeight - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            if (cmd.TextureId != bound) {
                bound = cmd.TextureId;
                glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(bound)));
            }
            const ImDrawIdx* indices = list.IdxBuffer.Data + cmd.IdxOffset;
            const ImDrawVert* vertices = list.VtxBuffer.Data + cmd.VtxOffset;
            triangles_.clear();
            for (unsigned i = 0; i + 3 <= cmd.ElemCount; i += 3)
                triangles_.push_back(TriangleAt(vertices, indices + i, white));
            for (const HudBatch& batch : PlanHudBatches(triangles_, kPixelsWorthADraw)) {
                Use(batch.fill == HudFill::Textured ? textured_ : solid_, projection);
                const bool blend = batch.fill != HudFill::Opaque;
                if (blend && !blending) glEnable(GL_BLEND);
                if (!blend && blending) glDisable(GL_BLEND);
                blending = blend;
                const size_t first = cmd.IdxOffset + 3 * batch.first;
                glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(3 * batch.count), indexType,
                                         reinterpret_cast<void*>(first * sizeof(ImDrawIdx)),
                                         static_cast<GLint>(cmd.VtxOffset));
            }
        }
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

#include "platform/desktop/WorldRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/physics/MeshCollider.h"
#include "platform/view/ShapePalette.h"

namespace {
constexpr Color kSky{0.55f, 0.72f, 0.90f, 1};
constexpr float kStreetWidth = 10;
constexpr float kHiddenPlayerAlpha = 0.45f;
constexpr float kStreetLift = 0.03f;
constexpr float kGroundHalfSize = 1500;
constexpr int kSphereSlices = 20, kSphereStacks = 12;

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(transpose(inverse(uModel))) * aNormal;
    gl_Position = uViewProjection * world;
}
)";

// Half sun, half sky light, so the dark sides of buildings still read; fog
// thickens with the square of the distance, the way the scene settings mean it.
const char* kFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uLit;
out vec4 outColor;
void main() {
    vec3 normal = normalize(vNormal);
    vec3 sun = normalize(vec3(0.4, 1.0, 0.25));
    float light = mix(1.0, 0.55 + 0.45 * max(dot(normal, sun), 0.0) + 0.1 * normal.y, uLit);
    vec3 color = uColor.rgb * light;
    float d = length(vWorld - uEye) * uFogDensity;
    float clear = clamp(exp(-d * d), 0.0, 1.0);
    outColor = vec4(mix(uFogColor, color, clear), uColor.a);
}
)";

struct Vertex {
    Vec3 position;
    Vec3 normal;
};

struct Mesh {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;

    void Create(const std::vector<Vertex>& vertices, GLenum usage = GL_STATIC_DRAW) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        Upload(vertices, usage);
    }
    void Upload(const std::vector<Vertex>& vertices, GLenum usage = GL_STREAM_DRAW) {
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), usage);
        count = static_cast<GLsizei>(vertices.size());
    }
    void Draw() const {
        if (count == 0) return;
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, count);
    }
    void Destroy() {
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
    }
};

void AddQuad(std::vector<Vertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    for (const Vec3& p : {a, b, c, a, c, d}) out.push_back({p, normal});
}

std::vector<Vertex> CubeVertices() {
    std::vector<Vertex> v;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            Vec3 n(0), u(0), w(0);
            n[axis] = side;
            u[(axis + 1) % 3] = h;
            w[(axis + 2) % 3] = h;
            if (side < 0) std::swap(u, w);
            const Vec3 c = n * h;
            AddQuad(v, c - u - w, c + u - w, c + u + w, c - u + w, n);
        }
    }
    return v;
}

Vec3 SpherePoint(int stack, int slice) {
    const float theta = glm::pi<float>() * static_cast<float>(stack) / kSphereStacks;
    const float phi = glm::two_pi<float>() * static_cast<float>(slice) / kSphereSlices;
    return {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
}

std::vector<Vertex> SphereVertices() {
    std::vector<Vertex> v;
    for (int i = 0; i < kSphereStacks; ++i) {
        for (int j = 0; j < kSphereSlices; ++j) {
            Vec3 a = SpherePoint(i, j), b = SpherePoint(i + 1, j), c = SpherePoint(i + 1, j + 1),
                 d = SpherePoint(i, j + 1);
            for (const Vec3& p : {a, d, c, a, c, b}) v.push_back({p, p});
        }
    }
    return v;
}

// The straight side of the unit capsule: radius 1, y from -1 to 1.
std::vector<Vertex> TubeVertices() {
    std::vector<Vertex> v;
    for (int j = 0; j < kSphereSlices; ++j) {
        Vec3 a = SpherePoint(kSphereStacks / 2, j), b = SpherePoint(kSphereStacks / 2, j + 1);
        a.y = b.y = 0;
        const Vec3 up(0, 1, 0);
        for (const Vec3& p : {a - up, a + up, b + up, a - up, b + up, b - up})
            v.push_back({p, Vec3(p.x, 0, p.z)});
    }
    return v;
}

// A flat strip of `width` along the ground through `points`, a square at each joint.
void AddRibbon(std::vector<Vertex>& out, const std::vector<Vec3>& points, float width) {
    const Vec3 up(0, 1, 0);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vec3 along = points[i + 1] - points[i];
        along.y = 0;
        if (glm::length(along) < 1e-4f) continue;
        const Vec3 side = glm::normalize(glm::cross(up, along)) * (width / 2);
        AddQuad(out, points[i] - side, points[i + 1] - side, points[i + 1] + side, points[i] + side, up);
    }
    for (const Vec3& p : points) {
        const Vec3 x(width / 2, 0, 0), z(0, 0, width / 2);
        AddQuad(out, p - x - z, p - x + z, p + x + z, p + x - z, up);
    }
}

GLuint Compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char message[1024] = {};
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        Log::Error(std::string("World view shader did not compile: ") + message);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

struct WorldRenderer::Impl {
    GLuint program = 0;
    GLint uModel = -1, uViewProjection = -1, uColor = -1, uEye = -1, uFogColor = -1, uFogDensity = -1,
          uLit = -1;
    Mesh cube, sphere, tube, ground, streets, ribbons, triangles;

    void SetColor(const Color& c) const { glUniform4f(uColor, c.r, c.g, c.b, c.a); }
    void SetModel(const glm::mat4& m) const { glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(m)); }

    void DrawShape(const DrawShape& shape) {
        SetColor(shape.color);
        switch (shape.kind) {
            case ShapeKind::Box:
                SetModel(shape.model);
                cube.Draw();
                break;
            case ShapeKind::Sphere:
                SetModel(shape.model);
                sphere.Draw();
                break;
            case ShapeKind::Capsule:
                for (float end : {-shape.capsuleHalfLength, shape.capsuleHalfLength}) {
                    SetModel(glm::translate(shape.model, Vec3(0, end, 0)));
                    sphere.Draw();
                }
                SetModel(glm::scale(shape.model, Vec3(1, std::max(shape.capsuleHalfLength, 1e-3f), 1)));
                tube.Draw();
                break;
            case ShapeKind::Mesh:
                SetModel(shape.model);
                triangles.Upload(MeshVertices(*shape.mesh));
                triangles.Draw();
                break;
        }
    }

    static std::vector<Vertex> MeshVertices(const MeshCollider& mesh) {
        std::vector<Vertex> out;
        const auto& points = mesh.vertices();
        const auto& indices = mesh.indices();
        auto bad = [&](int index) { return index < 0 || static_cast<size_t>(index) >= points.size(); };
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            if (bad(indices[i]) || bad(indices[i + 1]) || bad(indices[i + 2])) continue;
            const Vec3 &a = points[indices[i]], &b = points[indices[i + 1]], &c = points[indices[i + 2]];
            Vec3 n = glm::cross(b - a, c - a);
            n = glm::length(n) > 1e-8f ? glm::normalize(n) : Vec3(0, 1, 0);
            // Either winding faces the sky for a road: light both sides alike.
            if (n.y < 0) n = -n;
            for (const Vec3& p : {a, b, c}) out.push_back({p, n});
        }
        return out;
    }
};

WorldRenderer::WorldRenderer() : impl_(std::make_unique<Impl>()) {}

WorldRenderer::~WorldRenderer() {
    for (Mesh* mesh : {&impl_->cube, &impl_->sphere, &impl_->tube, &impl_->ground, &impl_->streets,
                       &impl_->ribbons, &impl_->triangles})
        mesh->Destroy();
    if (impl_->program) glDeleteProgram(impl_->program);
}

bool WorldRenderer::Init() {
    GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment) return false;
    Impl& r = *impl_;
    r.program = glCreateProgram();
    glAttachShader(r.program, vertex);
    glAttachShader(r.program, fragment);
    glLinkProgram(r.program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(r.program, GL_LINK_STATUS, &ok);
    CB_CHECK_OR_RETURN(ok, "World view shaders did not link", false);
    r.uModel = glGetUniformLocation(r.program, "uModel");
    r.uViewProjection = glGetUniformLocation(r.program, "uViewProjection");
    r.uColor = glGetUniformLocation(r.program, "uColor");
    r.uEye = glGetUniformLocation(r.program, "uEye");
    r.uFogColor = glGetUniformLocation(r.program, "uFogColor");
    r.uFogDensity = glGetUniformLocation(r.program, "uFogDensity");
    r.uLit = glGetUniformLocation(r.program, "uLit");

    r.cube.Create(CubeVertices());
    r.sphere.Create(SphereVertices());
    r.tube.Create(TubeVertices());
    std::vector<Vertex> ground;
    const float g = kGroundHalfSize;
    AddQuad(ground, {-g, 0, -g}, {-g, 0, g}, {g, 0, g}, {g, 0, -g}, {0, 1, 0});
    r.ground.Create(ground);
    for (Mesh* mesh : {&r.streets, &r.ribbons, &r.triangles}) mesh->Create({}, GL_STREAM_DRAW);
    return true;
}

Color WorldRenderer::Background(const SceneDrawList& list) {
    return list.fog && list.fogDensity > 0 ? list.fogColor : kSky;
}

void WorldRenderer::Draw(const SceneDrawList& list, const ViewPose& view, int width, int height) {
    if (width <= 0 || height <= 0) return;
    Impl& r = *impl_;
    const glm::mat4 viewProjection =
        ViewCamera::ViewProjection(view, static_cast<float>(width) / static_cast<float>(height));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glUseProgram(r.program);
    glUniformMatrix4fv(r.uViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(r.uEye, view.eye.x, view.eye.y, view.eye.z);
    const Color fog = Background(list);
    glUniform3f(r.uFogColor, fog.r, fog.g, fog.b);
    glUniform1f(r.uFogDensity, list.fog ? list.fogDensity : 0.0f);

    // Ground and streets lie flat: the lighting would only darken them evenly.
    glUniform1f(r.uLit, 0);
    r.SetModel(glm::translate(glm::mat4(1), Vec3(view.target.x, -0.02f, view.target.z)));
    r.SetColor(ShapePalette::kGround);
    r.ground.Draw();
    std::vector<Vertex> streets;
    for (const DrawStreet& street : list.streets)
        AddRibbon(streets, {street.from + Vec3(0, kStreetLift, 0), street.to + Vec3(0, kStreetLift, 0)},
                  kStreetWidth);
    r.streets.Upload(streets);
    r.SetModel(glm::mat4(1));
    r.SetColor(ShapePalette::kRoad);
    r.streets.Draw();

    glUniform1f(r.uLit, 1);
    for (const DrawShape& shape : list.shapes)
        if (!shape.translucent()) r.DrawShape(shape);

    glUniform1f(r.uLit, 0);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    for (const DrawLine& line : list.lines) {
        std::vector<Vertex> ribbon;
        AddRibbon(ribbon, line.points, line.width);
        r.ribbons.Upload(ribbon);
        r.SetModel(glm::mat4(1));
        r.SetColor(line.color);
        r.ribbons.Draw();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);

    std::vector<const DrawShape*> zones;
    for (const DrawShape& shape : list.shapes)
        if (shape.translucent()) zones.push_back(&shape);
    auto distance = [&](const DrawShape* s) { return glm::length(Vec3(s->model[3]) - view.eye); };
    std::sort(zones.begin(), zones.end(), [&](auto* a, auto* b) { return distance(a) > distance(b); });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glUniform1f(r.uLit, 1);
    for (const DrawShape* zone : zones) r.DrawShape(*zone);
    // Only where something stands in front of it: the hidden part of the player, faint.
    // Its own far side would count as hidden too, so only the sides facing the view are drawn.
    glEnable(GL_CULL_FACE);
    // The view is mirrored into the game's left-handed world, which turns the outside faces clockwise.
    glFrontFace(GL_CW);
    glDepthFunc(GL_GREATER);
    for (const DrawShape& shape : list.shapes) {
        if (!shape.player) continue;
        DrawShape ghost = shape;
        ghost.color.a = kHiddenPlayerAlpha;
        r.DrawShape(ghost);
    }
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
}

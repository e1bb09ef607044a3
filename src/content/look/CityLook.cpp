/*
 * Generates the visible shape of the city: buildings on the blocks, streets with paint and
 * pavements, grass around them, and shop or house fronts at the delivery points. Each part is
 * collected in a MeshBuilder, built and attached through LookParts with its material. Blocks are
 * modelled in their own space from their collider, everything else in world space from the
 * StreetGrid. Variety comes from a hash of grid positions, so the same grid gives the same
 * buildings each time. No colliders are made here.
 */
#include "content/look/CityLook.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>

#include "content/look/LookParts.h"
#include "content/look/StreetProps.h"
#include "content/look/Textures.h"
#include "platform/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"

namespace {
constexpr float kStorey = 3.5f;     // one window bay and one storey of the facade picture
constexpr float kKerb = 0.15f;      // pavements stand this far above the road
// Code that needs the road width derives it from this share: a street 10 wide has a carriageway of
// 6 and pavements of 2 on each side.
constexpr float kCarriage = 0.6f;   // share of a street's width that is road; the rest is pavement
constexpr float kMarkLift = 0.012f; // paint on the road, just above it
constexpr float kDoorWidth = 1.2f, kDoorHeight = 2.3f;

constexpr std::array<Color, 7> kWalls = {{{0.93f, 0.86f, 0.72f, 1},
                                          {0.80f, 0.84f, 0.88f, 1},
                                          {0.92f, 0.76f, 0.66f, 1},
                                          {0.78f, 0.86f, 0.76f, 1},
                                          {0.95f, 0.93f, 0.88f, 1},
                                          {0.72f, 0.70f, 0.78f, 1},
                                          {0.88f, 0.80f, 0.58f, 1}}};

// Mixes three integers into a repeatable value from 0 to 1. The arithmetic is unsigned, so
// overflow wraps harmlessly. The result can be exactly 1, which is why callers that turn it into
// an index also take a remainder.
float Hash(int a, int b, int c) {
    uint32_t n = static_cast<uint32_t>(a) * 73856093U ^ static_cast<uint32_t>(b) * 19349663U ^
                 static_cast<uint32_t>(c) * 83492791U;
    n = (n ^ (n >> 13U)) * 1274126177U;
    return static_cast<float>((n ^ (n >> 16U)) & 0xffffU) / 65535.0f;
}

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A wall from `a` to `b` along the ground, `low` to `high` up, facing `normal`:
// the facade repeats once a storey and once a bay, each storey's top at the picture's top.
void Wall(MeshBuilder& mesh, Vec3 a, Vec3 b, float low, float high, Vec3 normal) {
    // Nothing is left to draw when a neighbour reaches up to this wall's top.
    if (high <= low) return;
    const float width = glm::length(b - a);
    const float uLow = 0, uHigh = width / kStorey;
    // The picture's v runs downwards, so heights are negated: a wall from 0 to 7 gets 0 at its
    // foot and -2 at its top, two storeys. Because v depends on the height alone, a wall that
    // starts above a neighbour keeps its windows level with the rest.
    const float vTop = -high / kStorey, vBottom = -low / kStorey;
    mesh.Quad(a + Vec3(0, low, 0), b + Vec3(0, low, 0), b + Vec3(0, high, 0), a + Vec3(0, high, 0), normal,
              {uLow, vBottom}, {uHigh, vTop});
}

// A flat patch that samples only the plaster in the picture's corner, for roofs and doors.
void Plain(MeshBuilder& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    // All four corners share one texture point, so the paint colour shows evenly with no windows
    // in it.
    mesh.Quad(a, b, c, d, normal, {0.02f, 0.02f}, {0.02f, 0.02f});
}

// Outline of one building in its block's space, with its height counted from the base and not from
// zero.
struct Footprint {
    Vec2 low, high;  // x, z
    float height;
};

// Far off, the roof's parapet is a band round the top of the walls: the same outline without its boxes.
void Building(MeshBuilder& mesh, const Footprint& f, const std::array<std::optional<float>, 4>& neighbours,
              float base, Color wall, bool far) {
    const float top = base + f.height;
    const Vec3 c00(f.low.x, 0, f.low.y), c10(f.high.x, 0, f.low.y), c11(f.high.x, 0, f.high.y),
        c01(f.low.x, 0, f.high.y);
    // -z, +x, +z, -x; a wall that backs onto a neighbour shows only above it.
    const std::array<std::array<Vec3, 2>, 4> sides = {{{c00, c10}, {c10, c11}, {c11, c01}, {c01, c00}}};
    // Sides, normals and neighbours share one index, so their order has to stay the same.
    const std::array<Vec3, 4> normals = {Vec3(0, 0, -1), Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(-1, 0, 0)};
    mesh.Paint(wall);
    for (int i = 0; i < 4; ++i) {
        // A neighbour's height counts from the same base, so the wall begins where that
        // neighbour's roof ends.
        const float low = neighbours[i] ? base + *neighbours[i] : base;
        Wall(mesh, sides[i][0], sides[i][1], low, top, normals[i]);
    }
    mesh.Paint(Shade(wall, 0.55f));
    Plain(mesh, c00 + Vec3(0, top, 0), c10 + Vec3(0, top, 0), c11 + Vec3(0, top, 0), c01 + Vec3(0, top, 0), kUp);
    // A low parapet round the roof.
    mesh.Paint(Shade(wall, 0.8f));
    const float lip = 0.5f;
    for (int i = 0; i < 4; ++i) {
        if (far) {
            const Vec3 low(0, top, 0), high(0, top + lip, 0);
            mesh.Quad(sides[i][0] + low, sides[i][1] + low, sides[i][1] + high, sides[i][0] + high, normals[i]);
            continue;
        }
        // The parapet is half a unit thick and its centre is moved in by half of that, which keeps
        // its outer face flush with the wall.
        const Vec3 inward = -normals[i] * 0.25f;
        mesh.Box((sides[i][0] + sides[i][1]) * 0.5f + Vec3(0, top + lip / 2, 0) + inward,
                 glm::abs(sides[i][1] - sides[i][0]) + glm::abs(normals[i]) * 0.5f + Vec3(0, lip, 0));
    }
    mesh.Paint({0.32f, 0.20f, 0.12f, 1});
    for (int i = 0; i < 4; ++i) {
        // A side with a neighbour faces the inside of the block, so only the street sides get a
        // door.
        if (neighbours[i]) continue;
        // Held 0.03 in front of the wall; in the same plane the two surfaces would flicker.
        const Vec3 middle = (sides[i][0] + sides[i][1]) * 0.5f + Vec3(0, base, 0) + normals[i] * 0.03f;
        const Vec3 along = glm::normalize(sides[i][1] - sides[i][0]) * (kDoorWidth / 2);
        Plain(mesh, middle - along, middle + along, middle + along + Vec3(0, kDoorHeight, 0),
              middle - along + Vec3(0, kDoorHeight, 0), normals[i]);
    }
}

struct Street {
    Vec3 from, to;  // the stretch between two junction squares, along the middle
};

// Draws both ends of one stretch. Everything is built from `along` and `across`, so the same code
// serves streets in either direction; the stretch must have a length, or the normalising fails.
void Markings(MeshBuilder& mesh, const Street& s, float carriage) {
    const Vec3 along = glm::normalize(s.to - s.from);
    const Vec3 across = glm::cross(kUp, along);
    mesh.Paint({0.93f, 0.93f, 0.90f, 1});
    // A zebra crossing at each end, stripes along the road, side by side across it.
    for (int end = 0; end < 2; ++end) {
        // The stripes are 2.2 long and stay 0.6 clear of the junction. Since they are always drawn
        // forwards, the far one has to start 2.8 before the end.
        const Vec3 start = end == 0 ? s.from + along * 0.6f : s.to - along * 2.8f;
        // Stripes 0.45 wide with equal gaps. On a carriageway of 6 they start at -2.55, -1.65 and
        // so on up to 1.95, six in all, and the last one ends at 2.4, inside the edge.
        for (float x = -carriage / 2 + 0.45f; x < carriage / 2 - 0.3f; x += 0.9f) {
            const Vec3 a = start + across * x + Vec3(0, kMarkLift, 0);
            const Vec3 b = a + across * 0.45f;
            mesh.Quad(a, b, b + along * 2.2f, a + along * 2.2f, kUp);
        }
        // The stop line before the crossing, on the side that drives in.
        const Vec3 stop = end == 0 ? start + along * 2.8f : start - along * 0.6f;
        // The line covers one half of the road, from the middle to 0.2 short of the edge. The
        // halves differ between the two ends because the traffic arriving there drives in opposite
        // directions.
        const Vec3 a = stop + Vec3(0, kMarkLift, 0) + (end == 0 ? -across : across) * (carriage / 2 - 0.2f);
        mesh.Quad(a, stop + Vec3(0, kMarkLift, 0), stop + Vec3(0, kMarkLift, 0) + along * 0.35f,
                  a + along * 0.35f, kUp);
    }
}

void Carriageway(MeshBuilder& mesh, const Street& s, float carriage) {
    const Vec3 along = glm::normalize(s.to - s.from);
    const Vec3 across = glm::cross(kUp, along) * (carriage / 2);
    // Taken from the position in the world rather than from the start of the stretch, so the road
    // picture runs on in step from one stretch to the next. Across the road it is shown once.
    const float u0 = glm::dot(s.from, along) / Textures::kRoadRepeat,
                u1 = glm::dot(s.to, along) / Textures::kRoadRepeat;
    mesh.Quad(s.from - across, s.to - across, s.to + across, s.from + across, kUp, {u0, 0}, {u1, 1});
}

void Pavements(MeshBuilder& mesh, const Street& s, float carriage, float width) {
    const Vec3 along = glm::normalize(s.to - s.from);
    const Vec3 side = glm::cross(kUp, along);
    // What the carriageway leaves over, shared by the two sides: (10 - 6) / 2 = 2.
    const float breadth = (width - carriage) / 2;
    const float length = glm::length(s.to - s.from);
    const Vec3 middle = (s.from + s.to) * 0.5f;
    for (float sign : {-1.0f, 1.0f}) {
        const Vec3 centre = middle + side * sign * (carriage / 2 + breadth / 2) + Vec3(0, kKerb / 2, 0);
        // The box has its sides along the world axes, so taking absolute values only gives the
        // right size for streets that run along x or z.
        const Vec3 size = glm::abs(along) * length + glm::abs(side) * breadth + Vec3(0, kKerb, 0);
        mesh.Box(centre, size, 2);
    }
}

// Groups parts under a named object at the origin, which suits children whose geometry is worked
// out in world coordinates.
GameObject& Holder(GameObject& parent, const std::string& name) {
    GameObject& holder = GameObject::Create(name, &parent);
    holder.transform().SetPosition({0, 0, 0});
    return holder;
}

// Tells whether a point lies within a block's walls, ignoring its height. Street centres lie on
// multiples of the block size, so half a street is taken off each side: with blocks of 40 and
// streets of 10, a local x of 12 is inside, while 3 and 38 are in the street.
bool InsideBlock(const StreetGrid& grid, float streetWidth, Vec3 p) {
    const Vec3 local = p - grid.origin;
    const float cx = std::fmod(local.x, grid.blockSize), cz = std::fmod(local.z, grid.blockSize);
    const float half = streetWidth / 2;
    // The outer limits are needed as well, since the remainder alone would repeat the pattern of
    // blocks for ever beyond the grid.
    return local.x > 0 && local.z > 0 && local.x < grid.blocksX * grid.blockSize &&
           local.z < grid.blocksZ * grid.blockSize && cx >= half && cx <= grid.blockSize - half && cz >= half &&
           cz <= grid.blockSize - half;
}

// The look of one sort of restaurant: the words on its sign, the colours of the letters and the
// board, and the two colours of the awning.
struct Kind {
    const char* sign;
    Color ink, board, stripeA, stripeB;
};

// The match is exact, including case. "Pizza" finds its entry, but "Pizza_2" falls through to the
// general FOOD sign at the end.
Kind KindOf(const std::string& kind) {
    if (kind == "Pizza") return {"PIZZA", {1, 1, 1, 1}, {0.72f, 0.10f, 0.08f, 1}, {0.80f, 0.12f, 0.10f, 1}, {1, 1, 1, 1}};
    if (kind == "Burger")
        return {"BURGERS", {1, 0.85f, 0.2f, 1}, {0.42f, 0.20f, 0.08f, 1}, {0.95f, 0.55f, 0.1f, 1}, {1, 0.85f, 0.2f, 1}};
    if (kind == "Sandwich")
        return {"SANDWICHES", {1, 1, 0.9f, 1}, {0.14f, 0.48f, 0.20f, 1}, {0.20f, 0.60f, 0.25f, 1}, {1, 1, 0.9f, 1}};
    if (kind == "Drinks")
        return {"DRINKS", {1, 1, 1, 1}, {0.10f, 0.33f, 0.72f, 1}, {0.15f, 0.45f, 0.85f, 1}, {0.6f, 0.9f, 1, 1}};
    return {"FOOD", {1, 1, 1, 1}, {0.35f, 0.35f, 0.40f, 1}, {0.5f, 0.5f, 0.55f, 1}, {1, 1, 1, 1}};
}

// The frame of a front: on the wall behind `point`, facing the street.
struct Front {
    Vec3 wall;     // on the wall, at the ground
    Vec3 out;      // away from the wall, towards the street
    Vec3 right;    // to the right as seen from the street
};

// Finds the wall behind a stop by walking backwards from it, against the way it faces. The result
// is empty when the stop faces straight up or down, or when no block begins within one street
// width behind it.
std::optional<Front> FrontAt(const GameObject& point, const StreetGrid& grid, float streetWidth) {
    Vec3 out = point.transform().forward();
    out.y = 0;
    // Checked before normalising, which would otherwise divide by zero.
    if (glm::length(out) < 1e-3f) return std::nullopt;
    out = glm::normalize(out);
    const Vec3 at = point.transform().position();
    // Steps of 0.05, so the wall is found to within that distance. The first point inside a block
    // ends the search; a stop that already stands in a block is its own wall point.
    for (float back = 0; back < streetWidth; back += 0.05f) {
        const Vec3 p = at - out * back;
        if (InsideBlock(grid, streetWidth, p)) return Front{Vec3(p.x, at.y, p.z), out, glm::cross(kUp, -out)};
    }
    return std::nullopt;
}

// Makes a plain building for a stop with no block behind it and returns the front on its near
// wall. It needs a level facing just as FrontAt does, and returns nothing without one.
std::optional<Front> Kiosk(GameObject& city, const std::string& name, const GameObject& point) {
    Vec3 out = point.transform().forward();
    out.y = 0;
    if (glm::length(out) < 1e-3f) return std::nullopt;
    out = glm::normalize(out);
    const Vec3 at = point.transform().position();
    const Front front{at - out * 1.5f, out, glm::cross(kUp, -out)};
    // The building is 8 deep, so its middle lies 4 behind the front wall. Its width of 11 leaves
    // room for the shop front, which is 9.2 wide.
    const Vec3 middle = front.wall - out * 4.0f;
    MeshBuilder walls("Kiosk " + name);
    walls.Paint({0.90f, 0.86f, 0.78f, 1});
    walls.Box(middle + Vec3(0, 3, 0), glm::abs(front.right) * 11.0f + glm::abs(out) * 8.0f + Vec3(0, 6, 0), 3.5f);
    LookParts::AttachInWorld(Holder(city, "Kiosk_" + name), "Walls", walls.Build(),
                             LookParts::Textured("Facade", Textures::Facade(1)));
    return front;
}

void Sign(GameObject& holder, const Front& f, float width, float low, float high, const std::string& text, Color ink,
          Color board) {
    MeshBuilder face("Sign " + text);
    // The face stands 0.45 out from the wall it is given. That puts it just ahead of the shop's
    // board, whose front surface is at 0.42.
    const Vec3 centre = f.wall + f.out * 0.45f;
    const Vec3 half = f.right * (width / 2);
    face.Quad(centre - half + Vec3(0, low, 0), centre + half + Vec3(0, low, 0), centre + half + Vec3(0, high, 0),
              centre - half + Vec3(0, high, 0), f.out, {0, 1}, {1, 0});
    auto material = LookParts::Textured("Sign " + text, Textures::Sign(text, ink, board));
    // A faint glow in the board's own colour keeps the sign readable where little light falls on
    // it.
    material->emissive = Shade(board, 0.35f);
    LookParts::AttachInWorld(holder, "Sign", face.Build(), material).castShadows = false;
}

// Builds the shop from flat layers on the wall, then the awning, then the board with its sign. The
// painted parts go into one mesh; the sign needs its own picture and so becomes a separate one.
void ShopFront(GameObject& city, const std::string& name, const Front& f, const Kind& kind) {
    GameObject& holder = Holder(city, "Front_" + name);
    MeshBuilder shop("Shop " + name);
    const Vec3 o = f.wall + f.out * 0.04f;
    const Vec3 r = f.right;
    // Left and right count from the middle of the front, low and high from the ground, and `out`
    // from the first layer. Something drawn on top of another layer needs a larger `out`, as the
    // handle has 0.04 over the door's 0.02.
    auto panel = [&](float left, float right, float low, float high, float out) {
        const Vec3 base = o + f.out * out;
        shop.Quad(base + r * left + Vec3(0, low, 0), base + r * right + Vec3(0, low, 0),
                  base + r * right + Vec3(0, high, 0), base + r * left + Vec3(0, high, 0), f.out);
    };
    shop.Paint(Shade(kind.board, 0.7f));
    panel(-4.6f, 4.6f, 0, 3.3f, 0);
    shop.Paint({0.18f, 0.28f, 0.36f, 1});
    panel(-4.1f, -0.9f, 0.5f, 2.8f, 0.02f);
    panel(0.9f, 4.1f, 0.5f, 2.8f, 0.02f);
    shop.Paint({0.15f, 0.12f, 0.10f, 1});
    panel(-0.7f, 0.7f, 0, 2.5f, 0.02f);
    shop.Paint({0.85f, 0.75f, 0.35f, 1});
    panel(0.4f, 0.5f, 1.1f, 1.3f, 0.04f);
    // A striped awning sloping out over the windows.
    const float depth = 1.3f;
    // Ten strips of 0.92 make 9.2, exactly the width of the front from -4.6 to 4.6.
    for (int i = 0; i < 10; ++i) {
        shop.Paint(i % 2 ? kind.stripeA : kind.stripeB);
        const float left = -4.6f + 0.92f * static_cast<float>(i), right = left + 0.92f;
        const Vec3 backL = o + r * left + Vec3(0, 3.3f, 0), backR = o + r * right + Vec3(0, 3.3f, 0);
        const Vec3 frontL = backL + f.out * depth - Vec3(0, 0.6f, 0), frontR = backR + f.out * depth - Vec3(0, 0.6f, 0);
        // At right angles to the slope: the cloth goes out 1.3 and down 0.6, so its normal goes
        // out 0.6 and up 1.3.
        const Vec3 normal = glm::normalize(f.out * 0.6f + kUp * depth);
        shop.Quad(backL, backR, frontR, frontL, normal);
        // The short edge of cloth hanging down from the front of the awning, in the colour of its
        // strip.
        shop.Quad(frontL, frontR, frontR - Vec3(0, 0.25f, 0), frontL - Vec3(0, 0.25f, 0), f.out);
    }
    shop.Paint(Shade(kind.board, 0.5f));
    // The board reaches from 3.55 to 5.05 and is 6.4 wide, which leaves a rim of 0.1 above and
    // below the sign and 0.2 at its sides.
    shop.Box(f.wall + f.out * 0.22f + Vec3(0, 4.3f, 0) , glm::abs(r) * 6.4f + glm::abs(f.out) * 0.4f + Vec3(0, 1.5f, 0));
    LookParts::AttachInWorld(holder, "Shop", shop.Build(), LookParts::Painted());
    Sign(holder, f, 6.0f, 3.65f, 4.95f, kind.sign, kind.ink, kind.board);
}

// Builds a brick panel with a door, step, canopy and lamp, a number plate and a real light. As at
// the shop, the layers are told apart by small distances from the wall.
void HouseFront(GameObject& city, const std::string& name, const Front& f, int number) {
    GameObject& holder = Holder(city, "Front_" + name);
    MeshBuilder bricks("Bricks " + name);
    const Vec3 o = f.wall + f.out * 0.04f;
    const Vec3 r = f.right;
    // The panel is 7 by 5 and the picture repeats 3.5 by 2.5 times, so one repeat covers 2 units
    // both ways and the bricks keep their proportions.
    bricks.Quad(o - r * 3.5f, o + r * 3.5f, o + r * 3.5f + Vec3(0, 5, 0), o - r * 3.5f + Vec3(0, 5, 0), f.out,
                {0, 2.5f}, {3.5f, 0});
    LookParts::AttachInWorld(holder, "Bricks", bricks.Build(), LookParts::Textured("Bricks", Textures::Bricks()));

    MeshBuilder door("Door " + name);
    const Vec3 d = o + f.out * 0.03f;
    auto panel = [&](float left, float right, float low, float high, float out) {
        const Vec3 base = d + f.out * out;
        door.Quad(base + r * left + Vec3(0, low, 0), base + r * right + Vec3(0, low, 0),
                  base + r * right + Vec3(0, high, 0), base + r * left + Vec3(0, high, 0), f.out);
    };
    door.Paint({0.95f, 0.95f, 0.92f, 1});
    // The frame goes 0.15 beyond the door at the sides and the top. Both begin at 0.15 because the
    // doorstep below is that high.
    panel(-0.75f, 0.75f, 0.15f, 2.55f, 0);
    door.Paint({0.12f, 0.32f, 0.55f, 1});
    panel(-0.6f, 0.6f, 0.15f, 2.4f, 0.01f);
    door.Paint({0.08f, 0.22f, 0.40f, 1});
    panel(-0.45f, 0.45f, 1.4f, 2.2f, 0.02f);
    panel(-0.45f, 0.45f, 0.4f, 1.2f, 0.02f);
    door.Paint({0.9f, 0.75f, 0.3f, 1});
    panel(0.38f, 0.48f, 1.15f, 1.28f, 0.03f);
    door.Paint({0.62f, 0.60f, 0.58f, 1});
    // Centred at half its depth, so the back of the step meets the door's plane; the canopy below
    // is placed in the same way.
    door.Box(d + f.out * 0.35f + Vec3(0, 0.075f, 0), glm::abs(r) * 1.8f + glm::abs(f.out) * 0.7f + Vec3(0, 0.15f, 0));
    door.Paint({0.30f, 0.30f, 0.33f, 1});
    door.Box(d + f.out * 0.45f + Vec3(0, 2.75f, 0), glm::abs(r) * 2.0f + glm::abs(f.out) * 0.9f + Vec3(0, 0.12f, 0));
    door.Paint({1.0f, 0.92f, 0.7f, 1});
    door.Box(d + r * 1.05f + f.out * 0.1f + Vec3(0, 2.2f, 0), Vec3(0.18f));
    LookParts::AttachInWorld(holder, "Door", door.Build(), LookParts::Painted());

    // Sign adds 0.45 to the wall point it gets, which is too far for a small plate. Taking off 0.4
    // first leaves it about 0.09 from the wall.
    Sign(holder, {o + r * 1.6f + f.out * -0.4f, f.out, f.right}, 0.8f, 1.8f, 2.2f, "No. " + std::to_string(number),
         {0.1f, 0.1f, 0.1f, 1}, {0.95f, 0.95f, 0.9f, 1});

    GameObject& porch = GameObject::Create("PorchLight", &holder);
    // The lamp box ends 0.19 in front of the door's plane; at 0.3 the light source stands clear of
    // it and not inside.
    porch.transform().SetPosition(d + r * 1.05f + f.out * 0.3f + Vec3(0, 2.2f, 0));
    auto& light = porch.AddComponent<Light>();
    light.type = LightType::Point;
    light.range = 7;
    light.intensity = 0.9f;
    light.color = {1, 0.85f, 0.6f, 1};
}
}  // namespace

namespace CityLook {

// Turns a block's collider into one or four buildings. Column and row feed the hash and so settle
// the facade, the split, the heights and the colours, without any stored state.
void DressBlock(GameObject& block, const BoxCollider& shape, int column, int row) {
    const Vec3 size = shape.size;
    // The bottom of the collider in the block's own space: a height of 20 centred on 0 gives -10.
    const float base = -size.y / 2 + shape.center.y;
    const int style = static_cast<int>(Hash(column, row, 1) * 3) % 3;
    // Two by two buildings, or one over the whole block.
    const bool whole = Hash(column, row, 2) < 0.25f;
    const int split = whole ? 1 : 2;
    std::array<std::array<float, 2>, 2> heights{};
    // All heights are fixed before any building is made, because each one needs those of its
    // neighbours. They go from 1 to 1.8 times the collider's height, so no building is lower than
    // its collider. Doubling the column and row gives every building in the city its own pair of
    // numbers: column 3 yields 6 and 7.
    for (int i = 0; i < split; ++i)
        for (int j = 0; j < split; ++j)
            heights[i][j] = size.y * (1.0f + 0.8f * Hash(column * 2 + i, row * 2 + j, 3));
    const std::string name = "Block " + std::to_string(column) + "_" + std::to_string(row);
    const auto facade = LookParts::Textured("Facade", Textures::Facade(style));
    const float step = size.x / static_cast<float>(split), depth = size.z / static_cast<float>(split);
    for (int i = 0; i < split; ++i)
        for (int j = 0; j < split; ++j) {
            // Cuts the collider's area into equal parts. A width of 30 centred on 0 and split in
            // two gives -15 to 0 and 0 to 15, so neighbours touch without a gap.
            Footprint f{{-size.x / 2 + step * i + shape.center.x, -size.z / 2 + depth * j + shape.center.z},
                        {-size.x / 2 + step * (i + 1) + shape.center.x, -size.z / 2 + depth * (j + 1) + shape.center.z},
                        heights[i][j]};
            // -z, +x, +z, -x neighbours inside the block.
            std::array<std::optional<float>, 4> near{};
            // Capped at this building's own height. With heights of 20 and 28, the lower one draws
            // no wall between them and the higher one draws only the part from 20 to 28.
            if (j > 0) near[0] = std::min(heights[i][j - 1], f.height);
            if (i + 1 < split) near[1] = std::min(heights[i + 1][j], f.height);
            if (j + 1 < split) near[2] = std::min(heights[i][j + 1], f.height);
            if (i > 0) near[3] = std::min(heights[i - 1][j], f.height);
            const Color wall = kWalls[static_cast<size_t>(Hash(column * 2 + i, row * 2 + j, 4) * kWalls.size()) %
                                      kWalls.size()];
            // Each building on its own, so one hidden behind another is left out of the view.
            const std::string part = std::to_string(i * split + j);
            // Both versions come from the same outline and differ only in the parapet, so
            // switching between them barely shows.
            MeshBuilder mesh(name + " " + part), far(name + " " + part + " far");
            Building(mesh, f, near, base, wall, false);
            Building(far, f, near, base, wall, true);
            MeshRenderer& look = LookParts::Attach(block, "Building" + part, mesh.Build(), facade);
            look.isStatic = true;
            look.farMesh = far.Build();
            // Its walls and, where it backs onto them, its neighbours' fill its footprint up to its roof.
            look.solidLow = Vec3(f.low.x, base, f.low.y);
            // Ends at the roof and leaves out the parapet, which is only a rim and does not fill
            // the space above.
            look.solidHigh = Vec3(f.high.x, base + f.height, f.high.y);
        }
}

// Lays the streets in three passes: those along x, those along z, then the junctions. Stretches
// stop at the edges of the junction squares, so no two road surfaces overlap.
void DressStreets(GameObject& city, const StreetGrid& grid, float streetWidth) {
    GameObject& streets = Holder(city, "StreetLook");
    const float carriage = streetWidth * kCarriage, half = streetWidth / 2;
    // Made once and shared by all the stretches.
    auto roadMaterial = LookParts::Textured("Road", Textures::Road());
    auto pavingMaterial = LookParts::Textured("Paving", Textures::Paving());
    GameObject& lamps = Holder(streets, "Lamps");
    // Counts on through both directions, so that a street along x and one along z never share a
    // part name.
    int line = 0;
    // Each stretch's road, paint, pavements, lamps and trees on their own, and each junction's
    // square and corners: the view leaves out what it does not see and what a block hides, and
    // draws far furniture with fewer faces.
    auto dressLine = [&](const std::vector<Street>& stretches) {
        for (size_t i = 0; i < stretches.size(); ++i) {
            const std::string stretch = std::to_string(line) + "_" + std::to_string(i);
            MeshBuilder road("Road " + stretch), marks("Markings " + stretch), paving("Pavement " + stretch);
            Carriageway(road, stretches[i], carriage);
            Markings(marks, stretches[i], carriage);
            Pavements(paving, stretches[i], carriage, streetWidth);
            LookParts::AttachInWorld(streets, "Road" + stretch, road.Build(), roadMaterial).castShadows = false;
            LookParts::AttachInWorld(streets, "Markings" + stretch, marks.Build(), LookParts::Painted()).castShadows =
                false;
            LookParts::AttachInWorld(streets, "Pavement" + stretch, paving.Build(), pavingMaterial);
            MeshBuilder furniture("Furniture " + stretch), far("Furniture far " + stretch);
            StreetProps::Along(furniture, far, lamps, stretches[i].from, stretches[i].to, carriage, streetWidth,
                               line * 31 + static_cast<int>(i));
            LookParts::AttachInWorld(streets, "Furniture" + stretch, furniture.Build(), LookParts::Painted()).farMesh =
                far.Build();
        }
        ++line;
    };
    // There is one more street than there are blocks, since the city has a street along both of
    // its outer edges. The same holds for the columns.
    for (int row = 0; row <= grid.blocksZ; ++row) {
        std::vector<Street> stretches;
        // Half a street width is taken off at each end, which leaves the junction square free.
        for (int c = 0; c < grid.blocksX; ++c)
            stretches.push_back({grid.JunctionPosition(c, row) + Vec3(half, 0, 0),
                                 grid.JunctionPosition(c + 1, row) - Vec3(half, 0, 0)});
        dressLine(stretches);
    }
    for (int column = 0; column <= grid.blocksX; ++column) {
        std::vector<Street> stretches;
        for (int r = 0; r < grid.blocksZ; ++r)
            stretches.push_back({grid.JunctionPosition(column, r) + Vec3(0, 0, half),
                                 grid.JunctionPosition(column, r + 1) - Vec3(0, 0, half)});
        dressLine(stretches);
    }
    auto asphalt = LookParts::Textured("Asphalt", Textures::Asphalt());
    const float breadth = (streetWidth - carriage) / 2;
    for (int row = 0; row <= grid.blocksZ; ++row)
        for (int column = 0; column <= grid.blocksX; ++column) {
            const std::string at = std::to_string(column) + "_" + std::to_string(row);
            MeshBuilder square("Junction " + at), corners("Corners " + at);
            const Vec3 j = grid.JunctionPosition(column, row);
            // The asphalt picture repeats every 4 units, whatever the width of the street.
            square.Quad(j + Vec3(-half, 0, -half), j + Vec3(half, 0, -half), j + Vec3(half, 0, half),
                        j + Vec3(-half, 0, half), kUp, {0, 0}, {streetWidth / 4, streetWidth / 4});
            // Four paved squares fill the corners. With a street of 10 and pavements of 2 their
            // centres lie 4 from the middle, in line with the pavements that arrive there.
            for (float sx : {-1.0f, 1.0f})
                for (float sz : {-1.0f, 1.0f})
                    corners.Box(j + Vec3(sx * (half - breadth / 2), kKerb / 2, sz * (half - breadth / 2)),
                                {breadth, kKerb, breadth}, 2);
            LookParts::AttachInWorld(streets, "Junction" + at, square.Build(), asphalt).castShadows = false;
            LookParts::AttachInWorld(streets, "Corners" + at, corners.Build(), pavingMaterial);
        }
}

void DressGround(GameObject& ground, const StreetGrid& grid, float streetWidth, float margin) {
    // The streets reach half their width beyond the outermost junctions, so the grass has to begin
    // there.
    const Vec3 low = grid.origin - Vec3(streetWidth / 2, 0, streetWidth / 2);
    const Vec3 high = grid.JunctionPosition(grid.blocksX, grid.blocksZ) + Vec3(streetWidth / 2, 0, streetWidth / 2);
    const Vec3 outerLow = low - Vec3(margin, 0, margin), outerHigh = high + Vec3(margin, 0, margin);
    const float y = grid.origin.y;
    MeshBuilder grass("Grass");
    // Four strips round the streets, so no grass lies under a road.
    auto strip = [&](float x0, float z0, float x1, float z1) {
        // The picture is placed by world position, once every 6 units, so it runs on without a
        // seam from strip to strip.
        grass.Quad({x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, kUp, {x0 / 6, z0 / 6}, {x1 / 6, z1 / 6});
    };
    // The first two strips take the full width including the corners; the other two only fill the
    // height between them, so none overlap.
    strip(outerLow.x, outerLow.z, outerHigh.x, low.z);
    strip(outerLow.x, high.z, outerHigh.x, outerHigh.z);
    strip(outerLow.x, low.z, low.x, high.z);
    strip(high.x, low.z, outerHigh.x, high.z);
    LookParts::AttachInWorld(ground, "Look", grass.Build(), LookParts::Textured("Grass", Textures::Grass()))
        .castShadows = false;
}

void DressFronts(GameObject& city, const std::map<std::string, Ref<GameObject>>& points, const StreetGrid& grid,
                 float streetWidth) {
    // Goes up only for customers. The map is sorted by name, so the same set of stops gets the
    // same numbers each time, in text order: "Customer_10" comes before "Customer_2".
    int houseNumber = 11;
    for (const auto& [name, point] : points) {
        const bool restaurant = name.starts_with("Restaurant_"), customer = name.starts_with("Customer_");
        // Empty handles and points with other names are passed over without a message.
        if (!point || (!restaurant && !customer)) continue;
        std::optional<Front> front = FrontAt(*point, grid, streetWidth);
        // Out past the city's blocks a stop gets a small building of its own to stand in front of.
        if (!front) front = Kiosk(city, name, *point);
        // Only a stop that faces straight up or down gets here, because Kiosk has no other reason
        // to fail.
        if (!front) {
            Log::Warning("City look: " + name + " has no facing; it gets no front");
            continue;
        }
        // The part of the name after "Restaurant_" selects the look, so renaming a point can
        // change its sign.
        if (restaurant)
            ShopFront(city, name, *front, KindOf(name.substr(std::string("Restaurant_").size())));
        else
            HouseFront(city, name, *front, houseNumber++);
    }
}

}  // namespace CityLook

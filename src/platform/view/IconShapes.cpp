/*
 * Holds a table of icons drawn from simple shapes, looked up by sprite name. Coordinates are
 * fractions of the icon's square, and the pictures read upright with y running down. Each list
 * goes from back to front, so details such as a coin's bar come after the discs they lie on. Build
 * fills the whole table on the first lookup, and For and Has then only read it.
 */
#include "platform/view/IconShapes.h"

#include <cmath>
#include <map>
#include <string>

namespace {
constexpr Color kGold{1.0f, 0.78f, 0.15f, 1};
constexpr Color kDarkGold{0.78f, 0.52f, 0.05f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kDark{0.12f, 0.12f, 0.14f, 1};
constexpr Color kRed{0.9f, 0.2f, 0.15f, 1};
constexpr Color kGrey{0.45f, 0.45f, 0.5f, 1};

// The helpers fill the fields in the order kind, colour, points, radius, thickness, with 0 for
// what a kind does not use. A circle's single point is its centre.
IconShape Circle(Vec2 c, float r, Color color) { return {IconShape::Kind::Circle, color, {c}, r, 0}; }
IconShape Ring(Vec2 c, float r, float thickness, Color color) {
    return {IconShape::Kind::Ring, color, {c}, r, thickness};
}
// The two points are opposite corners, the smaller coordinates first.
IconShape Box(Vec2 min, Vec2 max, Color color) { return {IconShape::Kind::Rect, color, {min, max}, 0, 0}; }
IconShape Line(Vec2 a, Vec2 b, float thickness, Color color) {
    return {IconShape::Kind::Line, color, {a, b}, 0, thickness};
}
IconShape Polygon(std::vector<Vec2> points, Color color) {
    return {IconShape::Kind::Polygon, color, std::move(points), 0, 0};
}

// A five-pointed star, split into its centre and five points so every piece is convex.
std::vector<IconShape> Star(Color color) {
    // The outer points start at the top, at -90 degrees, and step by 72; each inner point lies 36
    // degrees after its outer one. The first outer point is (0.5, 0.05) and the first inner one
    // about (0.62, 0.37).
    std::vector<Vec2> outer, inner;
    for (int i = 0; i < 5; ++i) {
        const float a = -1.5707963f + i * 1.2566371f;
        outer.push_back({0.5f + 0.48f * std::cos(a), 0.53f + 0.48f * std::sin(a)});
        const float b = a + 0.6283185f;
        inner.push_back({0.5f + 0.2f * std::cos(b), 0.53f + 0.2f * std::sin(b)});
    }
    std::vector<IconShape> shapes{Polygon(inner, color)};
    // Point i stands between the inner corners before and after it. Adding 4 modulo 5 steps back
    // by one without going negative, so point 0 uses inner[4] and inner[0].
    for (int i = 0; i < 5; ++i) shapes.push_back(Polygon({inner[(i + 4) % 5], outer[i], inner[i]}, color));
    return shapes;
}

// The right arrow mirrors the left one about 0.5. Its base (0.45) lies to the right of its tail
// (0.1), the reverse of the left arrow, so min and max put the shaft's corners in order.
std::vector<IconShape> Arrow(bool left) {
    const float tip = left ? 0.1f : 0.9f, base = left ? 0.55f : 0.45f, tail = left ? 0.9f : 0.1f;
    return {Polygon({{tip, 0.5f}, {base, 0.15f}, {base, 0.85f}}, kWhite),
            Box({std::min(base, tail), 0.38f}, {std::max(base, tail), 0.62f}, kWhite)};
}

// The std::less<> comparator lets find take a string_view directly, without building a std::string
// for each lookup.
std::map<std::string, std::vector<IconShape>, std::less<>> Build() {
    std::map<std::string, std::vector<IconShape>, std::less<>> icons;
    icons["coin"] = {Circle({0.5f, 0.5f}, 0.48f, kDarkGold), Circle({0.5f, 0.5f}, 0.38f, kGold),
                     Box({0.44f, 0.28f}, {0.56f, 0.72f}, kDarkGold)};
    icons["star_filled"] = Star(kGold);
    // Same outline as the filled star, so one can replace the other without a shift; only the
    // colour differs.
    icons["star_empty"] = Star({0.35f, 0.35f, 0.38f, 0.9f});
    icons["food_pizza"] = {Polygon({{0.5f, 0.92f}, {0.08f, 0.15f}, {0.92f, 0.15f}}, {0.95f, 0.7f, 0.25f, 1}),
                           Box({0.08f, 0.08f}, {0.92f, 0.2f}, {0.75f, 0.45f, 0.15f, 1}),
                           Circle({0.42f, 0.35f}, 0.07f, kRed), Circle({0.6f, 0.45f}, 0.07f, kRed),
                           Circle({0.5f, 0.65f}, 0.06f, kRed)};
    icons["food_burger"] = {Polygon({{0.1f, 0.45f}, {0.2f, 0.18f}, {0.5f, 0.1f}, {0.8f, 0.18f}, {0.9f, 0.45f}},
                                    {0.9f, 0.6f, 0.25f, 1}),
                            Box({0.08f, 0.47f}, {0.92f, 0.56f}, {0.3f, 0.75f, 0.25f, 1}),
                            Box({0.1f, 0.56f}, {0.9f, 0.72f}, {0.45f, 0.25f, 0.12f, 1}),
                            Box({0.1f, 0.74f}, {0.9f, 0.88f}, {0.9f, 0.6f, 0.25f, 1})};
    // Three nested triangles, each smaller than the one before, so a rim of every layer stays
    // visible.
    icons["food_sandwich"] = {Polygon({{0.08f, 0.8f}, {0.92f, 0.8f}, {0.5f, 0.15f}}, {0.95f, 0.85f, 0.6f, 1}),
                              Polygon({{0.2f, 0.68f}, {0.8f, 0.68f}, {0.5f, 0.3f}}, {0.3f, 0.75f, 0.25f, 1}),
                              Polygon({{0.28f, 0.6f}, {0.72f, 0.6f}, {0.5f, 0.38f}}, {0.95f, 0.5f, 0.5f, 1})};
    icons["food_drinks"] = {Polygon({{0.25f, 0.25f}, {0.75f, 0.25f}, {0.68f, 0.92f}, {0.32f, 0.92f}},
                                    {0.85f, 0.2f, 0.2f, 1}),
                            Box({0.22f, 0.18f}, {0.78f, 0.26f}, kWhite),
                            Line({0.55f, 0.2f}, {0.65f, 0.04f}, 0.05f, kWhite)};
    icons["countdown_ring"] = {Ring({0.5f, 0.5f}, 0.44f, 0.1f, kWhite)};
    // The bars go with the playing state and the triangle with the paused one, so the icon shows
    // what comes next rather than what is going on.
    icons["music_playing"] = {Box({0.28f, 0.2f}, {0.42f, 0.8f}, kWhite), Box({0.58f, 0.2f}, {0.72f, 0.8f}, kWhite)};
    icons["music_paused"] = {Polygon({{0.3f, 0.18f}, {0.82f, 0.5f}, {0.3f, 0.82f}}, kWhite)};
    // Copies of the two entries above, which must already be filled: operator[] on a missing name
    // would quietly add an empty icon.
    icons["pause"] = icons["music_playing"];
    icons["play"] = icons["music_paused"];
    icons["phone"] = {Box({0.28f, 0.06f}, {0.72f, 0.94f}, kDark), Box({0.32f, 0.14f}, {0.68f, 0.8f}, {0.4f, 0.75f, 1, 1}),
                      Circle({0.5f, 0.87f}, 0.04f, kGrey)};
    // The hose is two lines that meet at (0.82, 0.5); move that point in both or the hose breaks.
    icons["fuel"] = {Box({0.2f, 0.2f}, {0.62f, 0.9f}, kWhite), Box({0.27f, 0.3f}, {0.55f, 0.48f}, kDark),
                     Line({0.62f, 0.35f}, {0.82f, 0.5f}, 0.06f, kWhite), Line({0.82f, 0.5f}, {0.82f, 0.82f}, 0.06f, kWhite)};
    icons["horn"] = {Polygon({{0.12f, 0.38f}, {0.35f, 0.38f}, {0.7f, 0.12f}, {0.7f, 0.88f}, {0.35f, 0.62f}, {0.12f, 0.62f}},
                             kWhite),
                     Line({0.8f, 0.35f}, {0.92f, 0.28f}, 0.05f, kWhite), Line({0.8f, 0.65f}, {0.92f, 0.72f}, 0.05f, kWhite)};
    icons["siren"] = {Polygon({{0.25f, 0.75f}, {0.3f, 0.35f}, {0.7f, 0.35f}, {0.75f, 0.75f}}, kRed),
                      Box({0.15f, 0.75f}, {0.85f, 0.88f}, kWhite), Line({0.5f, 0.05f}, {0.5f, 0.22f}, 0.06f, kWhite)};
    icons["seatbelt"] = {Circle({0.5f, 0.2f}, 0.13f, kWhite), Box({0.32f, 0.36f}, {0.68f, 0.9f}, kWhite),
                         Line({0.32f, 0.38f}, {0.7f, 0.88f}, 0.08f, kRed)};
    // The indicators and the plain arrows share one drawing, so a change to Arrow alters all four.
    icons["indicator_left"] = Arrow(true);
    icons["indicator_right"] = Arrow(false);
    icons["arrow_left"] = Arrow(true);
    icons["arrow_right"] = Arrow(false);
    icons["reset"] = {Ring({0.5f, 0.5f}, 0.34f, 0.1f, kWhite), Polygon({{0.62f, 0.05f}, {0.9f, 0.18f}, {0.62f, 0.32f}}, kWhite)};
    icons["camera"] = {Box({0.1f, 0.3f}, {0.9f, 0.82f}, kWhite), Box({0.35f, 0.2f}, {0.65f, 0.3f}, kWhite),
                       Circle({0.5f, 0.56f}, 0.18f, kDark)};
    icons["door"] = {Box({0.22f, 0.08f}, {0.78f, 0.92f}, kWhite), Circle({0.66f, 0.52f}, 0.05f, kDark)};
    // The fingers end at 0.45, a little past the palm's top edge at 0.42, so no gap shows between
    // them.
    icons["hand"] = {Box({0.25f, 0.42f}, {0.75f, 0.92f}, kWhite), Box({0.25f, 0.12f}, {0.35f, 0.45f}, kWhite),
                     Box({0.38f, 0.06f}, {0.48f, 0.45f}, kWhite), Box({0.51f, 0.08f}, {0.61f, 0.45f}, kWhite),
                     Box({0.64f, 0.16f}, {0.74f, 0.45f}, kWhite)};
    icons["info"] = {Circle({0.5f, 0.5f}, 0.46f, kWhite), Circle({0.5f, 0.27f}, 0.07f, kDark),
                     Box({0.44f, 0.4f}, {0.56f, 0.76f}, kDark)};
    icons["warning"] = {Polygon({{0.5f, 0.06f}, {0.95f, 0.9f}, {0.05f, 0.9f}}, kGold),
                        Box({0.46f, 0.35f}, {0.54f, 0.65f}, kDark), Circle({0.5f, 0.77f}, 0.05f, kDark)};
    icons["fast_forward"] = {Polygon({{0.1f, 0.2f}, {0.5f, 0.5f}, {0.1f, 0.8f}}, kWhite),
                             Polygon({{0.5f, 0.2f}, {0.9f, 0.5f}, {0.5f, 0.8f}}, kWhite)};
    icons["get_in"] = {Box({0.1f, 0.45f}, {0.9f, 0.75f}, kWhite), Polygon({{0.22f, 0.45f}, {0.32f, 0.22f}, {0.68f, 0.22f}, {0.78f, 0.45f}}, kWhite),
                       Circle({0.28f, 0.78f}, 0.1f, kDark), Circle({0.72f, 0.78f}, 0.1f, kDark)};
    // The ring reaches down to 0.58 but the body, laid over it from 0.42, hides its lower part and
    // leaves only the shackle's arch. The keyhole has to come after the body to be seen.
    icons["lock"] = {Ring({0.5f, 0.38f}, 0.2f, 0.08f, kWhite), Box({0.22f, 0.42f}, {0.78f, 0.9f}, kWhite),
                     Circle({0.5f, 0.62f}, 0.06f, kDark), Box({0.47f, 0.62f}, {0.53f, 0.78f}, kDark)};
    icons["dot"] = {Circle({0.5f, 0.5f}, 0.48f, kWhite)};
    // Both strokes share the point (0.4, 0.8), which forms the corner of the tick.
    icons["check"] = {Line({0.15f, 0.55f}, {0.4f, 0.8f}, 0.12f, kWhite), Line({0.4f, 0.8f}, {0.88f, 0.2f}, 0.12f, kWhite)};
    // The profile's avatars: a head and shoulders, each in its own colours.
    const Color skins[] = {{0.96f, 0.80f, 0.65f, 1}, {0.80f, 0.60f, 0.45f, 1}, {0.55f, 0.38f, 0.26f, 1},
                           {0.98f, 0.85f, 0.72f, 1}, {0.70f, 0.50f, 0.35f, 1}, {0.45f, 0.30f, 0.20f, 1}};
    // Paired with the skins by index; both arrays need an entry for each avatar the loop makes.
    const Color shirts[] = {{0.95f, 0.55f, 0.13f, 1}, {0.22f, 0.45f, 0.78f, 1}, {0.25f, 0.70f, 0.35f, 1},
                            {0.80f, 0.25f, 0.40f, 1}, {0.55f, 0.35f, 0.75f, 1}, {0.20f, 0.65f, 0.70f, 1}};
    // The backing disc comes first, then shoulders and head. The head ends at 0.6 and the
    // shoulders start at 0.66, so a thin strip of the disc separates them.
    for (int i = 0; i < 6; ++i)
        icons["avatar_" + std::to_string(i)] = {Circle({0.5f, 0.5f}, 0.48f, {0.16f, 0.18f, 0.24f, 1}),
                                                Polygon({{0.18f, 0.92f}, {0.3f, 0.66f}, {0.7f, 0.66f}, {0.82f, 0.92f}}, shirts[i]),
                                                Circle({0.5f, 0.4f}, 0.2f, skins[i])};
    // The profile's flags: three stripes each, across or down.
    const Color stripes[][3] = {{{0.1f, 0.3f, 0.7f, 1}, kWhite, kRed},
                                {{0.1f, 0.55f, 0.3f, 1}, kWhite, {0.95f, 0.5f, 0.1f, 1}},
                                {kDark, kRed, kGold},
                                {kRed, kWhite, kRed},
                                {{0.2f, 0.6f, 0.9f, 1}, kWhite, {0.2f, 0.6f, 0.9f, 1}},
                                {kGold, {0.1f, 0.3f, 0.7f, 1}, kRed},
                                {kWhite, {0.1f, 0.55f, 0.3f, 1}, kWhite},
                                {{0.5f, 0.1f, 0.2f, 1}, kWhite, {0.5f, 0.1f, 0.2f, 1}}};
    // The bound must match the number of rows in stripes.
    for (int i = 0; i < 8; ++i) {
        // operator[] creates the empty list on first use, and the reference stays valid because
        // map entries do not move.
        std::vector<IconShape>& flag = icons["flag_" + std::to_string(i)];
        for (int band = 0; band < 3; ++band) {
            // Splits the span from 0.1 to 0.9 into thirds: 0.1 to 0.367, 0.367 to 0.633 and 0.633
            // to 0.9. Each band starts where the one before it ends.
            const float a = 0.1f + band * 0.8f / 3, b = a + 0.8f / 3;
            // Odd flags stack their bands from top to bottom, even ones set them side by side from
            // left to right: flag_0 is blue, white and red upright bands.
            flag.push_back(i % 2 ? Box({0.05f, a}, {0.95f, b}, stripes[i][band]) : Box({a, 0.1f}, {b, 0.9f}, stripes[i][band]));
        }
    }
    return icons;
}

// Built once, on the first call, and never changed afterwards, so references to its lists stay
// good for the rest of the run.
const std::map<std::string, std::vector<IconShape>, std::less<>>& Icons() {
    static const auto icons = Build();
    return icons;
}
}  // namespace

namespace IconShapes {
// An unknown name gives a shared empty list, so a caller can loop over the result without a check.
// Use Has to tell whether a name is in the table.
const std::vector<IconShape>& For(std::string_view sprite) {
    static const std::vector<IconShape> none;
    auto it = Icons().find(sprite);
    return it == Icons().end() ? none : it->second;
}
bool Has(std::string_view sprite) { return Icons().find(sprite) != Icons().end(); }
}  // namespace IconShapes

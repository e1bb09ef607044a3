// Filled discs and rounded boxes with smoothed edges, cut into triangles a
// software rasterizer fills cheaply. ImGui fans a filled shape out from one
// point of its outline, so a large box or disc becomes a sheaf of slivers
// each crossing it whole, and every screen tile they cross works on each of
// them. Here the inside is cut from centres (a disc's, a corner's) into
// compact triangles; the smoothed rim is ImGui's own, a pixel wide.
#pragma once

#include "imgui.h"

void FillDisc(ImDrawList* draw, ImVec2 centre, float radius, ImU32 color, int segments);
// Square corners (rounding 0) give a plain rectangle with sharp, unsmoothed edges, as ImGui draws one.
void FillBox(ImDrawList* draw, ImVec2 min, ImVec2 max, ImU32 color, float rounding);

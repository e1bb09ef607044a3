// What each of the game's four graphics choices (0 lowest .. 3 best) costs and
// gives: the sun's shadow map, how many particles a shower or burst draws, how
// far the city is drawn before the fog hides the rest, and how far off things
// keep all their faces.
#pragma once

struct RenderQuality {
    int shadowMapSize = 0;  // texels a side; 0 draws no shadows
    float particleShare = 1;
    float drawDistance = 400;  // metres
    // Things wholly farther than this (metres) are drawn with their fewer faces.
    float detailDistance = 60;
    // Pictures blended between their texels and soft shadow edges, at the cost of
    // four reads a look-up instead of one.
    bool smooth = true;
    // Any other choice is read as the nearest of 0..3.
    static RenderQuality ForChoice(int choice);
};

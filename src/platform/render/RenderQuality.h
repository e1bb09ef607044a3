// What each of the game's four graphics choices (0 lowest .. 3 best) costs and
// gives: the sun's shadow map, how many particles a shower or burst draws, and
// how far the city is drawn before the fog hides the rest.
#pragma once

struct RenderQuality {
    int shadowMapSize = 0;  // texels a side; 0 draws no shadows
    float particleShare = 1;
    float drawDistance = 400;  // metres
    // Pictures blended between their texels and soft shadow edges, at the cost of
    // four reads a look-up instead of one.
    bool smooth = true;
    // Any other choice is read as the nearest of 0..3.
    static RenderQuality ForChoice(int choice);
};

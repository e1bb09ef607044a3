// The walker the navmesh is cut for and the grain of the cut. Smaller cells
// follow kerbs and corners more closely and cost more to build.
#pragma once

struct NavMeshSettings {
    float cellSize = 0.3f;    // metres across a cell on the ground
    float cellHeight = 0.2f;  // metres of a cell upwards
    float agentHeight = 2.0f;
    float agentRadius = 0.4f;
    float agentMaxClimb = 0.5f;   // a kerb a walker steps up
    float agentMaxSlope = 45.0f;  // degrees
};

// Registers everything the game builds from data: its scenes and its object
// templates. Called once at start, before the first scene loads.
#pragma once

void RegisterGameContent();

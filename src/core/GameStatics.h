// The game's process-wide values (single instances, the saved record, the
// values kept across scenes) are reset here, in one place, so a test or a new
// run in the same process starts from a fresh game.
#pragma once

void ResetGameStatics();

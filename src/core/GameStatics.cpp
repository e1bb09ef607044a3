#include "core/GameStatics.h"

void ResetGameStatics() {}

#include "content/GameContent.h"

void RegisterGameContent() {}

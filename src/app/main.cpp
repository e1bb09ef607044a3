#include "platform/Engine.h"
int main() { Engine::Get().Step(0.016f); }

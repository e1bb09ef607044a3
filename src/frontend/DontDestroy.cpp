/*
 * Marks the object to survive scene loads once the component starts.
 */
#include "frontend/DontDestroy.h"

#include "platform/GameObject.h"

void DontDestroy::Start() { gameObject().DontDestroyOnLoad(); }

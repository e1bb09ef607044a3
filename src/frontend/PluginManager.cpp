/*
 * Marks its object to survive scene loads when it awakes.
 */
#include "frontend/PluginManager.h"

#include "platform/GameObject.h"

void PluginManager::Awake() { gameObject().DontDestroyOnLoad(); }

/*
 * Creates each sprite on its first lookup and keeps it until exit, so returned pointers stay
 * valid.
 */
#include "platform/ui/Sprite.h"

#include <map>
#include <memory>

const Sprite* Sprite::Get(const std::string& name) {
    static std::map<std::string, std::unique_ptr<Sprite>> sprites;
    auto& slot = sprites[name];
    if (!slot) slot = std::make_unique<Sprite>(name);
    return slot.get();
}

// A picture a UI image shows. Sprites are named and shared: two lookups of the
// same name give the same sprite, so images can be compared by sprite.
#pragma once

#include <string>

class Sprite {
public:
    static const Sprite* Get(const std::string& name);
    const std::string& name() const { return name_; }
    explicit Sprite(std::string name) : name_(std::move(name)) {}

private:
    std::string name_;
};

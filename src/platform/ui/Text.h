// A line of text on screen.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

class Text : public Component {
public:
    std::string text;
    Color color = Colors::White;
    int fontSize = 24;

    void SetText(std::string value) { text = std::move(value); }
};

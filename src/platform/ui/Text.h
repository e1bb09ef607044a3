// A line of text on screen, in its RectTransform's box: shrunk to fit when
// it is too long, wrapped when the box has room for more lines.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

class Text : public Component {
public:
    enum class Align { Left, Center, Right };

    std::string text;
    Color color = Colors::White;
    int fontSize = 24;  // canvas units
    Align alignment = Align::Center;

    void SetText(std::string value) { text = std::move(value); }
};

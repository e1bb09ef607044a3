// A text box the player types into. Its text is always whole UTF-8
// characters: the character limit counts characters, not bytes, and bytes
// that do not form a character are dropped.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/ui/EventList.h"

class InputField : public Component {
public:
    enum class ContentType { Standard, IntegerNumber, Name };
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // characters; 0: no limit
    EventList<> onSelect;
    EventList<const std::string&> onValueChanged;
    EventList<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& value);
    // The player tapped into the field, ready to type.
    void Select();
    // The player typed `value` and left the field.
    void Type(const std::string& value);

private:
    std::string text_;
};

#include "platform/ui/InputField.h"

#include <cctype>

void InputField::SetText(const std::string& value) {
    std::string accepted;
    for (char c : value) {
        if (characterLimit > 0 && static_cast<int>(accepted.size()) >= characterLimit) break;
        if (contentType == ContentType::IntegerNumber && !std::isdigit(static_cast<unsigned char>(c)) &&
            !(c == '-' && accepted.empty()))
            continue;
        accepted.push_back(c);
    }
    if (accepted == text_) return;
    text_ = accepted;
    onValueChanged.Invoke(text_);
}

void InputField::Type(const std::string& value) {
    SetText(value);
    onEndEdit.Invoke(text_);
}

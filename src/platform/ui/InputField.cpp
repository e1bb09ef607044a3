/*
 * Filters proposed text, stores it and tells listeners only when the result differs from what was
 * there.
 */
#include "platform/ui/InputField.h"

#include <limits>

#include "platform/Utf8.h"

void InputField::SetText(const std::string& value) {
    const size_t limit = characterLimit > 0 ? static_cast<size_t>(characterLimit) : std::numeric_limits<size_t>::max();
    std::string accepted;
    for (const char c : Utf8::Cleaned(value, std::numeric_limits<size_t>::max())) {
        // A minus counts only while nothing has been accepted yet: "a-1-2" becomes "-12".
        if (contentType == ContentType::IntegerNumber && !(c >= '0' && c <= '9') && !(c == '-' && accepted.empty()))
            continue;
        accepted.push_back(c);
    }
    // Cut after filtering, so dropped characters use up none of the limit.
    accepted = Utf8::Cleaned(accepted, limit);
    if (accepted == text_) return;
    text_ = accepted;
    onValueChanged.Invoke(text_);
}

void InputField::Select() {
    if (!isActiveAndEnabled()) return;
    onSelect.Invoke();
}

void InputField::Type(const std::string& value) {
    SetText(value);
    onEndEdit.Invoke(text_);
}

#include "content/SpeedReadout.h"

#include <cmath>
#include <string>

#include "platform/ui/Text.h"
#include "player/SpeedBasedFill.h"

void SpeedReadout::Update() {
    if (!gauge || !text) return;
    const int kmh = static_cast<int>(std::lround(std::abs(gauge->speed)));
    if (kmh == shown_) return;  // the text is rebuilt only when the number changes
    shown_ = kmh;
    text->text = std::to_string(kmh) + " km/h";
}

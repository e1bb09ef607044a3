// Marks a panel that stands over the play while it shows (each one
// UiFactory::MakeModal makes): once a scene's panels are all made, the
// builder raises these over the HUD's controls, whichever was made first.
#pragma once

#include "platform/Component.h"

class ModalPanel : public Component {};

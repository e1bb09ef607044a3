// Empties its text field whenever the player taps into it, so a name or an
// age is typed afresh rather than edited.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

class InputField;

class ClearLegacyInputField : public Component {
  public:
    void Awake() override;

  private:
    Ref<InputField> inputField;
};

// A table of arrow strips that scene events switch on and off by index.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

class ArrowDirectionLine;

struct destinations {
    Ref<GameObject> destination_A, destination_B;
};

struct Level_Arrows {
    std::string name;
    std::vector<destinations> allDestinaitons;
};

class DirectionalArrow_Handler : public Component {
  public:
    static inline Ref<DirectionalArrow_Handler> instnace;

    Ref<ArrowDirectionLine> _arrowDirectionLine;
    std::vector<Level_Arrows> AllLevelsArrows;

    void Awake() override {
        if (!instnace) instnace = this;
    }
    void UpdateArrowDirection(int index);
    void HideArrow();
};

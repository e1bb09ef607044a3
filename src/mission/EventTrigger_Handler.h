// Receiver of the signals that cut-scene timelines and animation events raise;
// each operation hands the moment to the level script or the controllers.
#pragma once

#include "platform/Component.h"

class EventTrigger_Handler : public Component {
  public:
    void StartCS_End_Signal();
    void MidCS_End_Signal();
    void EndCS_End_Signal();
    void ComEvent();
    void CallDeactivateBars_Event();
    void OnBusDoorOpenEvent();
    void OnBusDoorCloseEvent();
};

// A component that writes every hook it receives, as "Object.Hook", into one
// shared list, so a test can compare the exact order of calls.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

struct HookLog {
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Add(const Component& c, const std::string& hook) {
        Lines().push_back(c.gameObject().name + "." + hook);
    }
};

class HookRecorder : public Component {
  public:
    void Awake() override { HookLog::Add(*this, "Awake"); }
    void OnEnable() override { HookLog::Add(*this, "OnEnable"); }
    void Start() override { HookLog::Add(*this, "Start"); }
    void Update() override { HookLog::Add(*this, "Update"); }
    void OnDisable() override { HookLog::Add(*this, "OnDisable"); }
    void OnDestroy() override { HookLog::Add(*this, "OnDestroy"); }
};

// The engine side of tweens: every running tween's state, advanced once a
// frame before Update. Handles find their tween here by id.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/GameObject.h"
#include "platform/animation/Tween.h"

struct TweenState {
    using Apply = std::function<void(float)>;  // 0 = start value, 1 = end value

    uint64_t id = 0;
    Ref<Object> target;
    Ref<GameObject> holder;  // the object the target lives on, if any
    bool onTransform = false;
    int64_t durationTicks = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    std::function<void()> onComplete;
    std::function<Apply()> begin;  // reads the start value, returns how to apply progress
    Apply apply;
    int64_t elapsed = 0;
    bool over = false;
};

class TweenRunner : public EngineSystem {
  public:
    static TweenRunner& Get();

    uint64_t Add(std::unique_ptr<TweenState> tween);
    TweenState* Find(uint64_t id);  // running tweens only
    template <class Pred>
    void KillWhere(Pred pred) {
        for (auto& t : tweens_)
            if (!t->over && pred(*t)) t->over = true;
        Sweep();
    }
    size_t activeCount() const;

    void BeforeUpdate(float dt) override;
    void SceneUnloaded() override;
    void EngineReset() override;

  private:
    TweenRunner();
    void Advance(TweenState& tween, int64_t ticks);
    void Finish(TweenState& tween);
    void Sweep();

    std::vector<std::unique_ptr<TweenState>> tweens_;  // in creation order, so ids ascend
    uint64_t nextId_ = 1;
    bool updating_ = false;
};

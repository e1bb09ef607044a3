/*
 * Turns each request for a tween into closures and hands them to TweenRunner, which owns and
 * advances the state. Start receives a `begin` function, run on the first frame that advances the
 * tween, which returns the function applying progress from 0 to 1; reading the start value there
 * lets a tween pick up whatever changed since it was requested. A handle carries only an id, so
 * each call on it looks the tween up again and copes with one that is already over.
 */
#include "platform/animation/Tween.h"

#include <cmath>

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/animation/TweenRunner.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
// Exact at the ends, so a finished tween sits on its end value to the bit.
float Lerp(float a, float b, float p) { return p >= 1 ? b : a + (b - a) * p; }
Vec3 Lerp(const Vec3& a, const Vec3& b, float p) {
    return {Lerp(a.x, b.x, p), Lerp(a.y, b.y, p), Lerp(a.z, b.z, p)};
}
Color Lerp(const Color& a, const Color& b, float p) {
    return {Lerp(a.r, b.r, p), Lerp(a.g, b.g, p), Lerp(a.b, b.b, p), Lerp(a.a, b.a, p)};
}

// A length of 0 ticks makes the runner apply the end value on the first frame that advances the
// tween.
int64_t DurationTicks(float duration) {
    if (!std::isfinite(duration) || duration < 0) {
        Log::Error("Tween: duration must be 0 s or more, finishing at once");
        return 0;
    }
    return Time::ToTicks(duration);
}

// The holder lets KillAll find tweens by GameObject. It is null for an object that is neither a
// GameObject nor a component, and the runner ends such tweens when the scene unloads.
GameObject* HolderOf(Object& target) {
    if (auto* object = dynamic_cast<GameObject*>(&target)) return object;
    if (auto* component = dynamic_cast<Component*>(&target)) return &component->gameObject();
    return nullptr;
}

TweenHandle Start(Object& target, bool onTransform, float duration,
                  std::function<TweenState::Apply()> begin) {
    auto tween = std::make_unique<TweenState>();
    tween->target = &target;
    tween->holder = HolderOf(target);
    tween->onTransform = onTransform;
    tween->durationTicks = DurationTicks(duration);
    tween->begin = std::move(begin);
    return TweenHandle(TweenRunner::Get().Add(std::move(tween)));
}

template <class Element>
TweenHandle ColorOfElement(Element& element, Color to, float duration) {
    Element* target = &element;
    // The raw pointer is used only after the runner has checked its own reference to the same
    // element in that frame.
    return Start(element, false, duration, [target, to] {
        Color from = target->color;
        return TweenState::Apply([target, from, to](float p) { target->color = Lerp(from, to, p); });
    });
}

// For the setters, where a missing tween deserves a warning. Kill and isActive call Find directly,
// as a tween that is over is an ordinary case for them.
TweenState* Running(uint64_t id) {
    TweenState* tween = TweenRunner::Get().Find(id);
    if (!tween) Log::Warning("TweenHandle: the tween is over or was never started");
    return tween;
}
}  // namespace

TweenHandle Tween::Move(Transform& transform, Vec3 to, float duration) {
    Transform* target = &transform;
    // The target is the GameObject, not the transform; onTransform marks the tween so that KillAll
    // on a component of that object still reaches it.
    return Start(transform.gameObject(), true, duration, [target, to] {
        Vec3 from = target->position();
        return TweenState::Apply([target, from, to](float p) { target->SetPosition(Lerp(from, to, p)); });
    });
}

TweenHandle Tween::Scale(Transform& transform, Vec3 to, float duration) {
    Transform* target = &transform;
    return Start(transform.gameObject(), true, duration, [target, to] {
        Vec3 from = target->localScale();
        return TweenState::Apply([target, from, to](float p) { target->SetLocalScale(Lerp(from, to, p)); });
    });
}

TweenHandle Tween::ColorOf(Text& text, Color to, float duration) {
    return ColorOfElement(text, to, duration);
}

TweenHandle Tween::ColorOf(Image& image, Color to, float duration) {
    return ColorOfElement(image, to, duration);
}

TweenHandle Tween::Float(Object& owner, float from, float to, float duration,
                         std::function<void(float)> apply) {
    // The empty handle has id 0, which matches no tween because the runner counts from 1.
    CB_CHECK_OR_RETURN(apply != nullptr, "Tween: a float tween needs somewhere to apply its value", {});
    return Start(owner, false, duration, [from, to, apply = std::move(apply)] {
        return TweenState::Apply([from, to, apply](float p) { apply(Lerp(from, to, p)); });
    });
}

void Tween::KillAll(const Object& target) {
    const auto* object = dynamic_cast<const GameObject*>(&target);
    const auto* component = dynamic_cast<const Component*>(&target);
    // A component ends its own tweens and those moving or scaling its object, but not the ones on
    // a sibling component: with colour tweens on two components of one object, killing by the
    // first leaves the second running.
    TweenRunner::Get().KillWhere([&](const TweenState& t) {
        if (t.target.get() == &target) return true;
        if (object) return t.holder.get() == object;
        return component && t.onTransform && t.holder.get() == &component->gameObject();
    });
}

size_t Tween::ActiveCount() { return TweenRunner::Get().activeCount(); }

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenState* tween = Running(id_)) tween->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    TweenState* tween = Running(id_);
    if (!tween) return *this;
    // Both 0 and -2, for example, become 1; only -1 gets through as endless.
    if (loops == 0 || loops < -1) {
        Log::Error("Tween: loops must be -1 (endless) or 1 or more, playing once");
        loops = 1;
    }
    tween->loops = loops;
    tween->loopType = type;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> onComplete) {
    if (TweenState* tween = Running(id_)) tween->onComplete = std::move(onComplete);
    return *this;
}

void TweenHandle::Kill() {
    // Only marks the tween. The runner erases it in a later sweep, so a tween can be killed from
    // its own callback without destroying the state being used.
    if (TweenState* tween = TweenRunner::Get().Find(id_)) tween->over = true;
}

bool TweenHandle::isActive() const { return TweenRunner::Get().Find(id_) != nullptr; }

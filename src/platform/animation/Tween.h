// Tweens: a value driven from where it is now to a target over game time, for
// menus sliding in, coins flying to the counter and rings pulsing.
//
// A tween reads its start value when it starts (its first frame of moving game
// time), follows its ease (OutQuad unless set), and lands exactly on its end
// value. All tweens run on scaled game time, once a frame before Update. A
// tween whose target (or owner) is destroyed ends silently; so do tweens not
// tied to a GameObject when the scene unloads. OnComplete runs once, at the
// natural end only: never on Kill and never for endless loops.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Math.h"
#include "platform/animation/Ease.h"

class Object;
class Transform;
class Text;
class Image;

// Yoyo goes there and back, each way counting as one loop.
enum class LoopType { Restart, Yoyo };

class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : id_(id) {}

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1 = endless
    TweenHandle& OnComplete(std::function<void()> onComplete);            // replaces an earlier one
    void Kill();
    bool isActive() const;

  private:
    uint64_t id_ = 0;
};

class Tween {
  public:
    static TweenHandle Move(Transform& transform, Vec3 to, float duration);   // world position
    static TweenHandle Scale(Transform& transform, Vec3 to, float duration);  // local scale
    static TweenHandle ColorOf(Text& text, Color to, float duration);
    static TweenHandle ColorOf(Image& image, Color to, float duration);
    // `apply` receives the value each frame; the tween lives as long as `owner`.
    static TweenHandle Float(Object& owner, float from, float to, float duration,
                             std::function<void(float)> apply);

    // Kills the tweens on `target`. Given a GameObject: every tween on it, its
    // transform's and its components'. Given a component: the tweens on that
    // component and on its object's transform. Any other object: the tweens it owns.
    static void KillAll(const Object& target);
    static size_t ActiveCount();
};

// A piece of the engine that the frame loop drives beside the components:
// physics after each fixed step, navigation once a frame, and so on.
#pragma once

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void FixedStep(float /*dt*/) {}     // after the components' FixedUpdate
    virtual void BeforeUpdate(float /*dt*/) {}  // once a frame, before Update
    virtual void SceneUnloaded() {}             // the scene's objects are gone
    // Engine::Reset, after SceneUnloaded: state that outlives scene loads
    // (global volume, running tweens) goes back to a fresh run's.
    virtual void EngineReset() {}
    virtual void AppPaused(bool /*paused*/) {}  // after the components heard it
    virtual void AppQuitting() {}               // after the components heard it
};

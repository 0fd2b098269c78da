#pragma once

namespace platform {

/// A subsystem the engine drives at fixed points of the frame (physics, navigation,
/// animation, input, rendering). Every hook is optional.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// First thing of every frame, between the last frame and this one (outside services
    /// deliver their notifications here). `realDt` is the frame's time even while the
    /// application is paused and game time holds.
    virtual void BeginFrame(float realDt) { (void)realDt; }
    /// After a scene's objects were created and awakened (the navmesh bakes here).
    virtual void OnSceneLoaded() {}
    /// Once per physics step, after every FixedUpdate: simulate, then deliver messages.
    virtual void PhysicsStep(float step) { (void)step; }
    /// Before the update phase: sample pointer input for this frame.
    virtual void SampleInput() {}
    /// After the update phase and its sequences: animators, then navigation agents.
    virtual void AfterUpdate(float dt) { (void)dt; }
    /// After LateUpdate, when a window exists.
    virtual void Render() {}
};

}  // namespace platform

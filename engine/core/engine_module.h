#pragma once
// Hooks for engine modules (physics, input, tweens, audio …) into the frame. Called by
// Engine::Tick in this order within one frame:
//   BeginFrame()          before any component runs (input latches the frame's events)
//   [OnStart callbacks]
//   FixedStep(dt)         per physics step, before the components' OnPhysicsStep
//                         (physics: step the world, then deliver trigger/collision events)
//   [OnUpdate, due delayed calls, resumed routines]
//   AfterUpdate(dt)       tweens; dt is the frame's scaled delta time in seconds
//   [OnLateUpdate, removal of destroyed objects, scene switch]
//   EndFrame()            after the frame's objects settled (audio bookkeeping, drawing)

namespace engine {

class EngineModule {
  public:
    virtual ~EngineModule() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void AfterUpdate(float /*dt*/) {}
    virtual void EndFrame() {}
};

}  // namespace engine

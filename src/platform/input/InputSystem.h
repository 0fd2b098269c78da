#pragma once
#include <memory>

#include "platform/engine/EngineSystem.h"
#include "platform/input/ScriptedPointer.h"

namespace platform {

/// Samples the pointer source once a frame, before the update phase, into `Input`.
/// It starts with a `ScriptedPointer`; a window replaces it with its own source.
class InputSystem : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;

    void SampleInput() override;

    /// Replaces the source (null goes back to the built-in scripted pointer).
    void SetSource(std::unique_ptr<PointerSource> source);
    PointerSource& Source() { return m_source ? *m_source : m_scripted; }
    /// The built-in scripted pointer (sampled only while no other source is set).
    ScriptedPointer& Scripted() { return m_scripted; }

private:
    ScriptedPointer m_scripted;
    std::unique_ptr<PointerSource> m_source;
};

}  // namespace platform

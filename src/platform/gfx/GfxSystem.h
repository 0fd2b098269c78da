#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/gfx/GfxWindow.h"

namespace platform {

class Engine;
class ScriptedPointer;
class GfxRenderer;
class SceneCollector;
struct DrawList;

/// Draws the engine's world into a window at the engine's render point of the frame
/// (after `LateUpdate`). The owner pumps the window's events before each frame and
/// presents after it, so a screenshot can read the frame first.
class GfxSystem : public EngineSystem {
public:
    /// Needs a window whose context is current; false with `error` set on failure.
    static GfxSystem* Install(Engine& engine, GfxWindow& window, std::string& error);
    ~GfxSystem() override;

    void Render() override;
    /// Frees every GL object while the window's context still exists; drawing stops.
    /// Call before the window closes (the engine may outlive it).
    void Shutdown();

    /// Handles the window's events: the window size becomes the screen size, minimising
    /// pauses the application and restoring resumes it, and pointer events go to `pointer`
    /// (null: pointer events are dropped, e.g. while a bot plays). Returns false once the
    /// window was closed.
    bool PumpEvents(ScriptedPointer* pointer);

    GfxWindow& Window() { return m_window; }
    GfxRenderer& Renderer() { return *m_renderer; }
    const DrawList& LastFrame() const { return *m_list; }
    bool Paused() const { return m_paused; }

private:
    GfxSystem(Engine& engine, GfxWindow& window);
    Engine& m_engine;
    GfxWindow& m_window;
    std::unique_ptr<GfxRenderer> m_renderer;
    std::unique_ptr<SceneCollector> m_collector;
    std::unique_ptr<DrawList> m_list;
    bool m_paused = false;
};

/// Replays window pointer events on a scripted pointer, in order.
void ForwardPointerEvents(const std::vector<PointerEvent>& events, ScriptedPointer& pointer);

}  // namespace platform

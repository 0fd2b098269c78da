/*
 * Ties an engine's world to a window. Setup hands the finished system to the engine, which then
 * owns it. Each frame, the world is collected into a draw list and the renderer draws that list
 * between the window's begin and end calls. Event pumping runs separately and carries window size,
 * minimising and pointer input into the engine's side. After shutdown the renderer is gone and
 * rendering does nothing.
 */
#include "platform/gfx/GfxSystem.h"

#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/ContentDir.h"
#include "platform/gfx/GfxRenderer.h"
#include "platform/gfx/RenderSettings.h"
#include "platform/gfx/SceneCollector.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteLibrary.h"

namespace platform {

GfxSystem::GfxSystem(Engine& engine, GfxWindow& window)
    : m_engine(engine), m_window(window), m_renderer(std::make_unique<GfxRenderer>()),
      m_collector(std::make_unique<SceneCollector>()), m_list(std::make_unique<DrawList>()) {}

// Defined here because the unique_ptr members need the complete types to delete them; the header
// only forward-declares those.
GfxSystem::~GfxSystem() = default;

GfxSystem* GfxSystem::Install(Engine& engine, GfxWindow& window, std::string& error) {
    // Owned locally until AddSystem, so every early return destroys the half-built system. The
    // private constructor rules out make_unique.
    std::unique_ptr<GfxSystem> system(new GfxSystem(engine, window));
    if (!system->m_renderer->Init(error)) return nullptr;
    system->m_renderer->SetSpriteRaster([](const std::string& name, int size, std::vector<std::uint8_t>& rgba) {
        if (!SpriteLibrary::Has(name)) return false;
        SpriteBitmap b = SpriteLibrary::Rasterize(name, size, size);
        // The renderer expects exactly size × size × 4 bytes, so a bitmap of another size counts
        // as an unknown sprite and leaves rgba untouched.
        if (b.width != size || b.height != size) return false;
        rgba = std::move(b.rgba);
        return true;
    });
    // The game's figures: which animators they are and what poses them. Content without the
    // file draws every character as its plain body.
    const std::filesystem::path figures = ContentDir() / "render" / "CharacterFigure.json";
    std::error_code ec;
    // A missing file is tolerated, but one that exists and fails to load aborts the install. With
    // ec, a failed lookup reads as missing instead of throwing.
    if (!ContentDir().empty() && std::filesystem::exists(figures, ec)) {
        CharacterFigureBinding binding;
        if (!CharacterFigureBinding::Load(figures, binding, error)) return nullptr;
        system->m_collector->SetFigureBinding(std::move(binding));
    } else {
        Log::Warning("no render/CharacterFigure.json in the content: characters are drawn without figures");
    }
    // Smooth edges where the driver offers multisampling, as much as the content asks for.
    const std::filesystem::path renderSettings = ContentDir() / "render" / "RenderSettings.json";
    RenderSettings settings;
    if (!ContentDir().empty() && std::filesystem::exists(renderSettings, ec) && !RenderSettings::Load(renderSettings, settings, error))
        return nullptr;
    const std::string renderer = window.RendererName();
    window.SetMultisampling(settings.SamplesFor(renderer));
    // Reports what the window holds after the request: 4 logs "4x multisampling", 1 or 0 logs "no
    // multisampling".
    Log::Info("renderer: " + renderer + ", " + (window.Multisampling() > 1 ? std::to_string(window.Multisampling()) + "x multisampling" : "no multisampling"));
    Screen::SetSize(window.Width(), window.Height());
    return static_cast<GfxSystem*>(&engine.AddSystem(std::move(system)));
}

bool GfxSystem::PumpEvents(ScriptedPointer* pointer) {
    const WindowEvents events = m_window.PumpEvents();
    Screen::SetSize(m_window.Width(), m_window.Height());
    // Acts only on a change, so the engine is told once per minimise or restore.
    if (m_window.Minimised() != m_paused) {
        m_paused = m_window.Minimised();
        m_engine.SetApplicationPaused(m_paused);
    }
    if (pointer) ForwardPointerEvents(events.pointer, *pointer);
    return !events.quit;
}

// Renderer() dereferences this pointer, so it must not be called afterwards; LastFrame() still
// works.
void GfxSystem::Shutdown() { m_renderer.reset(); }

void GfxSystem::Render() {
    if (!m_renderer) return;
    Screen::SetSize(m_window.Width(), m_window.Height());
    m_window.BeginFrame();
    m_collector->Collect(m_engine.GetWorld(), Time::deltaTime(), *m_list);
    m_renderer->Render(*m_list, m_window.Width(), m_window.Height());
    m_window.EndFrame();
}

void ForwardPointerEvents(const std::vector<PointerEvent>& events, ScriptedPointer& pointer) {
    for (const PointerEvent& e : events) {
        switch (e.kind) {
        case PointerEvent::Kind::Down: pointer.Press(e.position); break;
        case PointerEvent::Kind::Move: pointer.MoveTo(e.position); break;
        case PointerEvent::Kind::Up:
            // Moves first so the release lands where the button came up, even without a preceding
            // Move event: Down at (10,10), Up at (50,10) releases at (50,10).
            pointer.MoveTo(e.position);
            pointer.Release();
            break;
        }
    }
}

}  // namespace platform

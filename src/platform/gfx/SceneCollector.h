#pragma once
#include <map>

#include "platform/gfx/CharacterFigure.h"
#include "platform/gfx/CharacterFigureBinding.h"
#include "platform/gfx/DrawList.h"

namespace platform {

class World;
class SceneObject;

/// Reads the rendering model and the interface of a world into a `DrawList`: the main
/// camera's view, mesh renderers with their "_BaseColor", characters as posed figures,
/// blob shadows, sprites facing the camera, world texts, particles, trails, then every
/// canvas in sorting order.
///
/// A character is an object whose `Animator` runs the controller the figure binding names;
/// its figure replaces the mesh renderer on that object (which gives the team colour).
class SceneCollector {
public:
    /// Which animators are figures and what drives their pose (none before this is set).
    void SetFigureBinding(CharacterFigureBinding binding) { m_binding = std::move(binding); }
    const CharacterFigureBinding& FigureBinding() const { return m_binding; }

    /// Fills `out` (cleared first) for a frame of `Screen`'s size; `dt` drives the figures.
    void Collect(World& world, float dt, DrawList& out);

private:
    void CollectCharacters(World& world, float dt, DrawList& out);
    void CollectInterface(World& world, DrawList& out);

    struct Ground {
        glm::vec2 min, max;  // xz footprint
        float top;
    };
    void AddShadow(const glm::vec3& base, float radius, DrawList& out) const;

    CharacterFigureBinding m_binding;
    std::vector<Ground> m_ground;
    std::map<const SceneObject*, CharacterFigure> m_figures;
};

}  // namespace platform

#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gfx/PrimitiveGeometry.h"

namespace platform {

/// Everything one frame draws, gathered from the scene before any GL call: the world
/// (lit meshes, blob shadows, camera-facing sprites, labels, particles, trails) seen by
/// the camera, then the interface on top in screen pixels.
struct DrawList {
    struct View {
        glm::mat4 view{1.0f};
        glm::mat4 projection{1.0f};
        glm::vec3 position{0.0f};
        glm::vec4 clearColor{0.53f, 0.74f, 0.92f, 1.0f};
        /// Direction the light travels (from the sun towards the ground).
        glm::vec3 lightDirection = glm::normalize(glm::vec3(-0.35f, -1.0f, 0.45f));
        glm::vec3 lightColor{0.76f, 0.73f, 0.67f};
        glm::vec3 ambient{0.40f, 0.42f, 0.48f};
    };
    struct Mesh {
        PrimitiveShape shape;
        glm::mat4 model;
        glm::vec4 color;
        /// Where nearer meshes hide this one, a flat silhouette of this colour is drawn over
        /// them at its alpha; alpha 0: hidden parts stay hidden.
        glm::vec4 occluded{0.0f};
    };
    /// A soft dark disc lying on the ground at `center`.
    struct Shadow {
        glm::vec3 center;
        float radius;
        float strength;
    };
    /// A quad centred at `position`, `size` in world units along `right` and `up` (unit
    /// vectors; zero: the quad faces the camera). An empty sprite name draws a soft round
    /// dot (particles).
    struct Billboard {
        std::string sprite;
        glm::vec3 position;
        glm::vec2 size;
        glm::vec4 color;
        glm::vec3 right{0.0f};
        glm::vec3 up{0.0f};
    };
    /// Text facing the camera, centred at `position`, `height` world units per line.
    struct Label {
        std::string text;
        glm::vec3 position;
        float height;
        glm::vec4 color;
        /// Reading direction and up of the text; zero vectors face the camera.
        glm::vec3 right{0.0f};
        glm::vec3 up{0.0f};
        /// Where `position` sits in the block (0 left/bottom .. 1 right/top).
        glm::vec2 align{0.5f, 0.5f};
    };
    /// A ribbon through `points` (oldest first) facing the camera, fading towards the oldest.
    struct Strip {
        std::vector<glm::vec3> points;
        float width;
        glm::vec4 color;
    };
    /// Interface item in screen pixels (origin bottom-left, y up), drawn in list order.
    struct UiItem {
        enum class Kind { Image, Text };
        enum class Fill { Horizontal, Vertical, Radial };
        Kind kind = Kind::Image;
        /// The bounds; an image is drawn over `corners` (bottom-left, bottom-right,
        /// top-right, top-left), which may be turned.
        glm::vec2 min{0.0f}, max{0.0f};
        glm::vec2 corners[4]{};
        glm::vec4 color{1.0f};
        /// Image: sprite name, empty for a plain rectangle.
        std::string sprite;
        float fillAmount = 1.0f;
        Fill fill = Fill::Horizontal;
        bool clockwise = true;  // for a radial fill
        /// Text: what and how, aligned inside the rectangle (0 left/bottom .. 1 right/top).
        std::string text;
        float fontSize = 32.0f;
        glm::vec2 align{0.5f, 0.5f};

        void SetRect(const glm::vec2& lo, const glm::vec2& hi) {
            min = lo;
            max = hi;
            corners[0] = lo;
            corners[1] = {hi.x, lo.y};
            corners[2] = hi;
            corners[3] = {lo.x, hi.y};
        }
    };

    View view;
    std::vector<Mesh> meshes;
    std::vector<Shadow> shadows;
    std::vector<Billboard> billboards;
    std::vector<Label> labels;
    std::vector<Strip> strips;
    std::vector<UiItem> ui;

    void Clear() {
        meshes.clear();
        shadows.clear();
        billboards.clear();
        labels.clear();
        strips.clear();
        ui.clear();
    }
};

}  // namespace platform

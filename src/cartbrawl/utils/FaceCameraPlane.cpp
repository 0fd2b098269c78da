#include "cartbrawl/utils/FaceCameraPlane.h"

#include <cmath>
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace com::zarvo::cartbrawl::utils {

namespace {
// Turns within about a tenth of a degree (0.002 rad) of the last one leave the label as it
// is: a following camera's rotation wobbles in its last bits every frame, and turning every
// label again each frame costs far more than the wobble shows.
constexpr float kSameTurn = 1.0f - 5e-7f;  // the cosine of half that angle
bool SameTurn(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) >= kSameTurn; }
// Frames a label stands still before it rests: one on a carried or rolling product moves
// every frame and would only go to rest and wake again.
constexpr int kStillFramesToRest = 10;
}  // namespace

/// The resting labels of one camera. While any rest, the camera's transform calls back at
/// each of its changes (it follows the player every frame); a turn of any size wakes them all.
struct FaceCameraPlane::TurnWatch {
    platform::Ref<platform::Camera> camera;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<platform::Ref<FaceCameraPlane>> resting;
    bool armed = false;

    static std::shared_ptr<TurnWatch> Of(platform::Camera& camera) {
        static std::vector<std::weak_ptr<TurnWatch>> watches;
        std::erase_if(watches, [](const std::weak_ptr<TurnWatch>& w) { return w.expired(); });
        for (const auto& w : watches)
            if (auto watch = w.lock(); watch->camera.Get() == &camera) return watch;
        auto watch = std::make_shared<TurnWatch>();
        watch->camera = &camera;
        watches.push_back(watch);
        return watch;
    }

    static void Arm(const std::shared_ptr<TurnWatch>& self, platform::Camera& cam) {
        self->armed = true;
        cam.GetTransform().CallAtChange([weak = std::weak_ptr<TurnWatch>(self)] {
            if (auto watch = weak.lock()) CameraChanged(watch);
        });
    }

    static void Add(const std::shared_ptr<TurnWatch>& self, FaceCameraPlane& label) {
        platform::Camera* cam = self->camera.Get();
        if (!cam) return;
        self->resting.emplace_back(&label);
        if (self->armed) return;
        self->rotation = cam->GetTransform().Rotation();
        Arm(self, *cam);
    }

    static void CameraChanged(const std::shared_ptr<TurnWatch>& self) {
        self->armed = false;
        platform::Camera* cam = self->camera.Get();
        if (!cam) return;
        if (cam->GetTransform().Rotation() != self->rotation) {
            std::vector<platform::Ref<FaceCameraPlane>> woken;
            woken.swap(self->resting);
            for (const auto& r : woken)
                if (FaceCameraPlane* label = r.Get()) {
                    label->m_waitingForTurn = false;
                    label->ResumeLateUpdate();
                }
        }
        if (!self->resting.empty()) Arm(self, *cam);
    }
};

void FaceCameraPlane::Register(platform::TypeRegistry& registry) { registry.Component<FaceCameraPlane>("FaceCameraPlane"); }

void FaceCameraPlane::Start() { m_camera = platform::Camera::Main(); }

void FaceCameraPlane::LateUpdate() {
    platform::Camera* camera = m_camera.Get();
    if (!camera) return;
    const platform::Transform& view = camera->GetTransform();
    platform::Transform& own = GetTransform();
    const glm::quat rotation = view.Rotation();
    // The own stamp moves with anything that could turn this object (its parent or itself),
    // so an unchanged one needs no look at the parent, which is rarely in the cache.
    if (m_turned && own.WorldStamp() == m_ownStamp && SameTurn(rotation, m_cameraRotation)) {
        if (++m_stillFrames >= kStillFramesToRest) Rest(*camera);
        return;
    }
    m_stillFrames = 0;
    const platform::SceneObject* parent = Object().Parent();
    glm::quat parentRotation(1.0f, 0.0f, 0.0f, 0.0f);
    if (parent) {
        const platform::Transform& above = parent->GetTransform();
        parentRotation = m_turned && above.WorldStamp() == m_parentStamp ? m_parentRotation : above.Rotation();
        m_parentStamp = above.WorldStamp();
    }
    if (m_turned && SameTurn(rotation, m_cameraRotation) && SameTurn(parentRotation, m_parentRotation) && own.LocalRotation() == m_localRotation) {
        m_ownStamp = own.WorldStamp();
        return;
    }
    own.SetRotation(rotation);
    m_turned = true;
    m_cameraRotation = rotation;
    m_parentRotation = parentRotation;
    m_localRotation = own.LocalRotation();
    m_ownStamp = own.WorldStamp();
}

void FaceCameraPlane::Rest(platform::Camera& camera) {
    m_stillFrames = 0;
    PauseLateUpdate();
    if (!m_waitingForMove) {
        m_waitingForMove = true;
        GetTransform().CallAtChange([self = platform::Ref<FaceCameraPlane>(this)] {
            if (FaceCameraPlane* label = self.Get()) {
                label->m_waitingForMove = false;
                label->ResumeLateUpdate();
            }
        });
    }
    if (!m_waitingForTurn) {
        m_waitingForTurn = true;
        if (!m_watch) m_watch = TurnWatch::Of(camera);
        TurnWatch::Add(m_watch, *this);
    }
}

}  // namespace com::zarvo::cartbrawl::utils

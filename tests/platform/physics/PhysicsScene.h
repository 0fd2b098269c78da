/*
 * Builds a scene object by object, runs it one physics step at a time and keeps a log of the
 * messages that Probe components receive. PhysicsContext starts each run: its constructor empties
 * the log and resets the step number, and Steps raises the number before each step, so a Probe can
 * stamp its lines with it. Log and number are shared by the whole program, so two contexts alive
 * together would mix their lines.
 */
#pragma once
// Small scenes built in code for the physics tests.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"
#include "support/SceneTestContext.h"

namespace physics_test {

// Seconds per step; 50 steps make one second.
constexpr float kStep = 0.02f;

/// Every message a probe hears, as "<step> <receiver> <what> <other>".
inline std::vector<std::string>& Heard() {
    static std::vector<std::string> lines;
    return lines;
}
inline int& StepNumber() {
    static int n = 0;
    return n;
}

class Probe : public platform::Behaviour {
public:
    void OnTriggerEnter(platform::Collider& c) override { Note("enter", c.Object().Name()); }
    void OnTriggerStay(platform::Collider& c) override { Note("stay", c.Object().Name()); }
    void OnTriggerExit(platform::Collider& c) override { Note("exit", c.Object().Name()); }
    void OnCollisionEnter(const platform::Collision& c) override {
        Note("hit", c.collider->Object().Name());
        // A copy of the message; the collider and rigidbody pointers in it hold only while those
        // objects live.
        last = c;
        ++collisions;
    }
    platform::Collision last;
    int collisions = 0;

private:
    // A crate landing on the floor in step 20 gives "20 Crate hit Floor".
    void Note(const char* what, const std::string& other) {
        Heard().push_back(std::to_string(StepNumber()) + " " + Object().Name() + " " + what + " " + other);
    }
};

/// One frame of exactly one physics step.
class PhysicsContext : public test::SceneTestContext {
public:
    explicit PhysicsContext(platform::ProjectSettings settings = {}) : SceneTestContext(kStep, std::move(settings)) {
        Heard().clear();
        StepNumber() = 0;
    }
    void Steps(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Raised first, so messages from the first step carry 1 and not 0.
            ++StepNumber();
            Step(1);
        }
    }
    platform::PhysicsSystem& Physics() { return *platform::PhysicsSystem::Current(); }

    platform::SceneObject& Object(const std::string& name, const glm::vec3& position,
                                  platform::SceneObject* parent = nullptr) {
        platform::SceneObject& o = World().CreateObject(name, parent);
        // Set once the parent is known, and in world space, so a child's position is not an offset
        // from its parent.
        o.GetTransform().SetPosition(position);
        return o;
    }
    // The size gives full edge lengths, not half of them.
    platform::BoxCollider& Box(platform::SceneObject& o, const glm::vec3& size, bool trigger = false) {
        auto& c = o.AddComponent<platform::BoxCollider>();
        c.SetSize(size);
        c.SetIsTrigger(trigger);
        return c;
    }
    platform::SphereCollider& Sphere(platform::SceneObject& o, float radius, bool trigger = false) {
        auto& c = o.AddComponent<platform::SphereCollider>();
        c.SetRadius(radius);
        c.SetIsTrigger(trigger);
        return c;
    }
    platform::Rigidbody& Body(platform::SceneObject& o, float mass = 1.0f, bool kinematic = false) {
        auto& rb = o.AddComponent<platform::Rigidbody>();
        rb.SetMass(mass);
        rb.SetIsKinematic(kinematic);
        return rb;
    }
    /// A static floor whose top is at y = 0.
    platform::BoxCollider& Floor(float thickness = 1.0f, float size = 60.0f) {
        // The centre lies half the thickness below zero: with 0.2 it is at -0.1 and the top at 0.
        // No Rigidbody is added.
        return Box(Object("Floor", {0.0f, -thickness * 0.5f, 0.0f}), {size, thickness, size});
    }
};

}  // namespace physics_test

#include "platform/physics/PhysicsSystem.h"

#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/PhysicsSystemImpl.h"

namespace platform {

namespace {
PhysicsSystem* g_current = nullptr;

// Materials mix the way the two colliders ask for; Bullet would multiply them.
bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                    const btCollisionObjectWrapper* w1, int, int index1) {
    static const PhysicMaterial kDefault;
    const Collider* a = ColliderAt(w0->getCollisionObject(), index0);
    const Collider* b = ColliderAt(w1->getCollisionObject(), index1);
    const PhysicMaterial& ma = (a && a->SharedMaterial()) ? *a->SharedMaterial() : kDefault;
    const PhysicMaterial& mb = (b && b->SharedMaterial()) ? *b->SharedMaterial() : kDefault;
    cp.m_combinedFriction = PhysicMaterial::Combine(ma.m_DynamicFriction, ma.m_FrictionCombine, mb.m_DynamicFriction, mb.m_FrictionCombine);
    cp.m_combinedRestitution = PhysicMaterial::Combine(ma.m_Bounciness, ma.m_BounceCombine, mb.m_Bounciness, mb.m_BounceCombine);
    return true;
}
}  // namespace

PhysicsSystem::PhysicsSystem(const ProjectSettings& settings) : m_settings(settings), m_impl(std::make_unique<Impl>()) {
    g_current = this;
    gContactAddedCallback = &OnContactAdded;
}

PhysicsSystem::~PhysicsSystem() {
    m_impl.reset();
    if (g_current == this) {
        g_current = nullptr;
        gContactAddedCallback = nullptr;
    }
}

PhysicsSystem* PhysicsSystem::Current() { return g_current; }

/// One fixed step, in this order. Messages go out last, after the simulation, so a handler
/// may change or destroy anything or run a query.
void PhysicsSystem::PhysicsStep(float step) {
    Impl& m = *m_impl;
    m.TakeStepLength(step);     // drag depends on the step
    m.syncBeforeStep = true;
    m.Sync();                   // 1. the world catches up with the scene
    m.syncBeforeStep = false;
    m.ApplyForces();
    m.Simulate(step);           // 2. exactly one fixed step
    m.WriteBack();              // 3. poses and velocities back to the scene
    m.FindTriggerPairs();       // 4. pairs now, diffed against the last step
    m.FindContacts();
    m.DiffTriggers();
    m.DiffContacts();
    m.SendTriggerMessages();    // 5. enter / stay / exit, then first contacts
    m.SendCollisionMessages();
}

// --- component hooks ---

void PhysicsSystem::Attach(Collider& collider) {
    if (collider.m_state) {
        collider.m_state->parked = false;  // its pairs are found again at the next step: it enters anew
        m_impl->loudColliders.Mark(*collider.m_state);
        return;
    }
    auto s = std::make_unique<PhysicsColliderState>();
    s->collider = &collider;
    s->loud = &m_impl->loudColliders;
    m_impl->loudColliders.all = true;
    collider.m_state = s.get();
    m_impl->colliders.push_back(std::move(s));
}

void PhysicsSystem::Detach(Collider& collider, bool destroyed) {
    PhysicsColliderState* s = collider.m_state;
    // Switched off, a trigger only drops its pairs (no exit, as when it leaves): taking its
    // object out of the world and building it again costs more than all else it does.
    if (!destroyed && s && s->object && s->info.trigger) {
        m_impl->DropPairsOf(collider.Id());
        s->parked = true;
        m_impl->loudColliders.Mark(*s);
        return;
    }
    m_impl->DetachCollider(collider, destroyed);
}

void PhysicsSystem::Invalidate(Collider& collider) {
    if (!collider.m_state) return;
    collider.m_state->dirty = true;
    m_impl->loudColliders.Mark(*collider.m_state);
}

void PhysicsSystem::Attach(Rigidbody& body) {
    if (body.m_state) return;
    auto s = std::make_unique<PhysicsBodyState>();
    s->rb = &body;
    s->loud = &m_impl->loudBodies;
    body.m_state = s.get();
    body.m_velocityDirty = true;
    m_impl->loudBodies.all = true;
    m_impl->bodies.push_back(std::move(s));
    m_impl->writeOrderDirty = true;
    m_impl->ForgetOwnersUnder(body.Object());
}

void PhysicsSystem::Detach(Rigidbody& body) {
    m_impl->DetachBody(body);
}

void PhysicsSystem::Invalidate(Rigidbody& body) {
    if (!body.m_state) return;
    body.m_state->dirty = true;
    m_impl->loudBodies.Mark(*body.m_state);
}

void PhysicsSystem::Attach(ConfigurableJoint& joint) {
    if (joint.m_state) return;
    auto s = std::make_unique<PhysicsJointState>();
    s->joint = &joint;
    joint.m_state = s.get();
    m_impl->joints.push_back(std::move(s));
}

void PhysicsSystem::Detach(ConfigurableJoint& joint) {
    PhysicsJointState* s = joint.m_state;
    if (!s) return;
    m_impl->DestroyConstraint(*s);
    joint.m_state = nullptr;
    std::erase_if(m_impl->joints, [s](const auto& p) { return p.get() == s; });
}

void PhysicsSystem::Invalidate(ConfigurableJoint& joint) {
    if (joint.m_state) joint.m_state->dirty = true;
}

bool PhysicsSystem::IsSleeping(const Rigidbody& body) const {
    const PhysicsBodyState* s = body.m_state;
    return s && s->body && s->inWorld && !s->kinematic && s->body->getActivationState() == ISLAND_SLEEPING;
}

bool PhysicsSystem::IsBuilt(const ConfigurableJoint& joint) const {
    return joint.m_state && joint.m_state->constraint != nullptr;
}

void PhysicsSystem::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    Impl& m = *m_impl;
    const Impl::Key key = Impl::MakeKey(a.Id(), b.Id());
    if (ignore) {
        if (!m.ignored.insert(key).second) return;
        // An ignored pair stops touching at once; a trigger pair ends without a message.
        if (auto it = Impl::FindPair(m.triggers, key); it != m.triggers.end()) m.triggers.erase(it);
        if (auto it = std::lower_bound(m.touching.begin(), m.touching.end(), key); it != m.touching.end() && *it == key)
            m.touching.erase(it);
        m.touchingEdited = true;
    } else if (!m.ignored.erase(key)) {
        return;
    }
    m.RefreshObjectOf(a);
    m.RefreshObjectOf(b);
}

bool PhysicsSystem::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return m_impl->ignored.count(Impl::MakeKey(a.Id(), b.Id())) != 0;
}

glm::vec3 PhysicsSystem::Gravity() const { return ToGlm(m_impl->world.getGravity()); }

void PhysicsSystem::SetGravity(const glm::vec3& gravity) {
    m_impl->world.setGravity(ToBt(gravity));
    for (auto& b : m_impl->bodies)
        if (b->body && !b->kinematic) b->body->activate(true);
}

PhysicsSystem::Counts PhysicsSystem::DebugCounts() const {
    Counts c;
    for (const auto& b : m_impl->bodies)
        if (b->body) ++c.bodies;
    for (const auto& s : m_impl->colliders) {
        if (s->object) ++c.colliderObjects;
        if (s->shape) ++c.shapes;
    }
    c.constraints = static_cast<std::size_t>(m_impl->world.getNumConstraints());
    c.worldObjects = static_cast<std::size_t>(m_impl->world.getNumCollisionObjects());
    return c;
}

}  // namespace platform

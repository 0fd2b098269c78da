#include "platform/physics/ConfigurableJoint.h"

#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

ConfigurableJoint::~ConfigurableJoint() {
    if (m_state)
        if (PhysicsSystem* s = PhysicsSystem::Current()) s->Detach(*this);
}

void ConfigurableJoint::SetConnectedBody(Rigidbody* body) {
    m_ConnectedBody = body;
    Invalidate();
}

void ConfigurableJoint::Invalidate() {
    if (m_state)
        if (PhysicsSystem* s = PhysicsSystem::Current()) s->Invalidate(*this);
}

bool ConfigurableJoint::IsBuilt() const {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s && m_state && s->IsBuilt(*this);
}

void ConfigurableJoint::OnEnable() {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->Attach(*this);
}
void ConfigurableJoint::OnDisable() {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->Detach(*this);
}
void ConfigurableJoint::OnDestroy() {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->Detach(*this);
}

}  // namespace platform

#include "platform/physics/PhysicsSolver.h"

#include <cstring>

namespace platform {

namespace {

typedef float Lanes __attribute__((vector_size(16)));

// The fourth float of a vector rides along: Bullet keeps it zero and reads x, y and z only.
inline Lanes Load(const btVector3& v) {
    Lanes l;
    std::memcpy(&l, v.m_floats, sizeof l);
    return l;
}

inline void Store(btVector3& v, Lanes l) { std::memcpy(v.m_floats, &l, sizeof l); }

/// Bullet's dot product: (x + y) + z, products first.
inline float Dot(const btVector3& u, const btVector3& v) {
    const Lanes p = Load(u) * Load(v);
    return (p[0] + p[1]) + p[2];
}

/// `btSolverBody::internalApplyImpulse`: linear (component * impulse) * factor, angular
/// component * (impulse * factor); nothing for the fixed body.
inline void Apply(btSolverBody& body, const btVector3& normal, const btVector3& angularComponent, float impulse) {
    if (!body.m_originalBody) return;
    const Lanes linear = Load(normal) * Load(body.internalGetInvMass());
    Store(body.internalGetDeltaLinearVelocity(),
          Load(body.internalGetDeltaLinearVelocity()) + (linear * impulse) * Load(body.m_linearFactor));
    Store(body.internalGetDeltaAngularVelocity(),
          Load(body.internalGetDeltaAngularVelocity()) + Load(angularComponent) * (impulse * Load(body.m_angularFactor)));
}

/// The impulse the row asks for before its limits, as Bullet works it out.
inline float Unclamped(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    float delta = c.m_rhs - static_cast<btScalar>(c.m_appliedImpulse) * c.m_cfm;
    const float velA =
        Dot(c.m_contactNormal1, a.internalGetDeltaLinearVelocity()) + Dot(c.m_relpos1CrossNormal, a.internalGetDeltaAngularVelocity());
    const float velB =
        Dot(c.m_contactNormal2, b.internalGetDeltaLinearVelocity()) + Dot(c.m_relpos2CrossNormal, b.internalGetDeltaAngularVelocity());
    delta -= velA * c.m_jacDiagABInv;
    delta -= velB * c.m_jacDiagABInv;
    return delta;
}

inline btScalar Finish(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c, float delta) {
    Apply(a, c.m_contactNormal1, c.m_angularComponentA, delta);
    Apply(b, c.m_contactNormal2, c.m_angularComponentB, delta);
    // In double, as Bullet does: the residual decides when the solver may stop early.
    return static_cast<btScalar>(static_cast<double>(delta) * (1.0 / static_cast<double>(c.m_jacDiagABInv)));
}

/// One row: the impulse held within the row's limits (a contact's push has a lower one only).
template <bool kUpper>
btScalar Row(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    float delta = Unclamped(a, b, c);
    const float sum = static_cast<btScalar>(c.m_appliedImpulse) + delta;
    if (sum < c.m_lowerLimit) {
        delta = c.m_lowerLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_lowerLimit;
    } else if (kUpper && sum > c.m_upperLimit) {
        delta = c.m_upperLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_upperLimit;
    } else {
        c.m_appliedImpulse = sum;
    }
    return Finish(a, b, c, delta);
}

}  // namespace

btScalar PhysicsSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                                     int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                                     const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    setConstraintRowSolverGeneric(&PhysicsSolver::Generic);
    setConstraintRowSolverLowerLimit(&PhysicsSolver::LowerLimit);
    return result;
}

btScalar PhysicsSolver::Generic(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) { return Row<true>(a, b, c); }

btScalar PhysicsSolver::LowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) { return Row<false>(a, b, c); }

}  // namespace platform

#pragma once
// Internal to the physics .cpp files (Bullet types).
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace platform {

/// Bullet's sequential impulse solver with a faster innermost step (one constraint row),
/// which runs millions of times a match: every joint row of a carried stack up to fifty
/// times a step. The system's Bullet is built without its SIMD paths, so these rows do the
/// same sums four lanes at once, in the very same order and rounding as Bullet's reference
/// code: the results are bit for bit the same, only sooner. Where the compiler has no vector
/// unit the lanes are plain floats.
class PhysicsSolver : public btSequentialImpulseConstraintSolver {
public:
    /// Bullet puts its own rows back whenever the solver mode changes; ours follow at once.
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                          int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

    /// A row held between its two limits (joints, friction).
    static btScalar Generic(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);
    /// A row with a lower limit only (a contact's push).
    static btScalar LowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);
};

}  // namespace platform

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstring>
#include <random>

#include "platform/physics/PhysicsSolver.h"

using platform::PhysicsSolver;

namespace {

struct RowCase {
    const char* name;
    float lower, upper;  // the row's limits
    bool fixedB;         // the second body is the world (no body to move)
};

// Within both limits, pushed past the lower or the upper one, a contact's push (no upper
// limit) and a row against the world.
const RowCase kRowCases[] = {
    {"Within", -1e30f, 1e30f, false},
    {"Clamped", -0.02f, 0.02f, false},
    {"LowerOnly", 0.0f, 1e30f, false},
    {"AgainstTheWorld", -0.05f, 0.05f, true},
};

class PhysicsSolverRows : public ::testing::TestWithParam<RowCase> {};

btVector3 RandomVector(std::mt19937& rng) {
    std::uniform_real_distribution<float> d(-2.0f, 2.0f);
    return {d(rng), d(rng), d(rng)};
}

bool SameBits(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(float)) == 0; }

// Many rows solved in turn on the same two bodies, as the solver's passes do, once by
// Bullet's own reference code and once by ours: every velocity and impulse, bit for bit.
TEST_P(PhysicsSolverRows, EveryRowGivesBulletsOwnResultBitForBit) {
    const RowCase& c = GetParam();
    btSphereShape shape(0.5f);
    btRigidBody rigid(1.0f, nullptr, &shape);
    btSequentialImpulseConstraintSolver bullet;
    const btSingleConstraintRowSolver reference =
        c.lower == 0.0f ? bullet.getScalarConstraintRowSolverLowerLimit() : bullet.getScalarConstraintRowSolverGeneric();
    const btSingleConstraintRowSolver ours = c.lower == 0.0f ? &PhysicsSolver::LowerLimit : &PhysicsSolver::Generic;

    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.05f, 1.5f);
    btSolverBody bodies[2][2];  // [reference, ours][a, b]
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 2; ++k) {
            btSolverBody& s = bodies[side][k];
            std::memset(static_cast<void*>(&s), 0, sizeof s);
            s.m_originalBody = (k == 1 && c.fixedB) ? nullptr : &rigid;
            s.m_invMass = btVector3(1.0f, 1.0f, 1.0f) * (k == 0 ? 0.7f : 1.3f);
            s.m_linearFactor = btVector3(1.0f, 0.5f, 1.0f);
            s.m_angularFactor = btVector3(1.0f, 1.0f, 0.25f);
        }
    int clamped = 0;
    for (int i = 0; i < 2000; ++i) {
        if (i % 50 == 0) {  // random rows are no real system: start over before they run away
            for (auto& side : bodies)
                for (btSolverBody& s : side) {
                    s.internalGetDeltaLinearVelocity().setZero();
                    s.internalGetDeltaAngularVelocity().setZero();
                }
        }
        btSolverConstraint row;
        std::memset(static_cast<void*>(&row), 0, sizeof row);
        row.m_contactNormal1 = RandomVector(rng).normalized();
        row.m_contactNormal2 = -row.m_contactNormal1;
        row.m_relpos1CrossNormal = RandomVector(rng);
        row.m_relpos2CrossNormal = RandomVector(rng);
        row.m_angularComponentA = RandomVector(rng);
        row.m_angularComponentB = RandomVector(rng);
        row.m_jacDiagABInv = unit(rng);
        row.m_rhs = RandomVector(rng).x();
        row.m_cfm = unit(rng) * 0.01f;
        row.m_appliedImpulse = RandomVector(rng).y() * 0.01f;
        row.m_lowerLimit = c.lower;
        row.m_upperLimit = c.upper;
        btSolverConstraint mine = row;
        const btScalar r0 = reference(bodies[0][0], bodies[0][1], row);
        const btScalar r1 = ours(bodies[1][0], bodies[1][1], mine);
        ASSERT_EQ(std::memcmp(&r0, &r1, sizeof r0), 0) << "residual of row " << i;
        ASSERT_EQ(std::memcmp(&row.m_appliedImpulse, &mine.m_appliedImpulse, sizeof(float)), 0) << "impulse of row " << i;
        if (row.m_appliedImpulse == c.lower || row.m_appliedImpulse == c.upper) ++clamped;
        for (int k = 0; k < 2; ++k) {
            ASSERT_TRUE(SameBits(bodies[0][k].internalGetDeltaLinearVelocity(), bodies[1][k].internalGetDeltaLinearVelocity())) << i;
            ASSERT_TRUE(SameBits(bodies[0][k].internalGetDeltaAngularVelocity(), bodies[1][k].internalGetDeltaAngularVelocity())) << i;
        }
    }
    // The rows really moved the bodies (and the world stayed put).
    EXPECT_TRUE(std::isfinite(bodies[1][0].internalGetDeltaLinearVelocity().length()));
    EXPECT_GT(bodies[1][0].internalGetDeltaLinearVelocity().length(), 0.0f);
    EXPECT_EQ(bodies[1][1].internalGetDeltaLinearVelocity().length() == 0.0f, c.fixedB);
    if (c.upper < 1.0f) {
        EXPECT_GT(clamped, 100) << "the case meant to clamp did clamp";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicsSolverRows, ::testing::ValuesIn(kRowCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

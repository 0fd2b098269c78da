#pragma once
// The values an authored number may take, declared where its field is registered:
//   .Field("m_Bounciness", &PhysicMaterial::m_Bounciness, FieldLimit::Range(0, 1))
//   .Field("m_Center", &Collider::m_Center, FieldLimit::WorldPosition())
// Every number is already checked against its type (whole numbers within their type's
// range, floats finite); a limit narrows that further, and content that breaks it stops
// loading with the file, object, component and field named.
#include <cstddef>
#include <string>
#include <vector>

#include <glm/fwd.hpp>

#include "platform/data/LoadContext.h"

namespace platform {

class FieldLimit {
public:
    /// From `min` to `max`, both included.
    static FieldLimit Range(double min, double max);
    /// `min` or more.
    static FieldLimit AtLeast(double min);
    /// A place in the world: within ± the project's `worldBound` on every axis.
    static FieldLimit WorldPosition();
    /// A length, size or scale in the world: within ± the project's `worldBound`.
    static FieldLimit WorldExtent();

    /// Fails the load when `value` is outside; `component` names a vector's axis ("x").
    void Check(double value, LoadContext& ctx, const char* component = nullptr) const;
    /// The same for a float field, whose value is named as the float it is.
    void Check(float value, LoadContext& ctx, const char* component = nullptr) const;

    /// The project's bound of world positions and sizes, in metres.
    static double WorldBound();

private:
    void Check(double value, const std::string& shown, LoadContext& ctx, const char* component) const;
    enum class Kind { Range, AtLeast, WorldPosition, WorldExtent };
    FieldLimit(Kind kind, double min, double max) : m_kind(kind), m_min(min), m_max(max) {}
    Kind m_kind;
    double m_min;
    double m_max;
};

inline void CheckLimit(int value, const FieldLimit& limit, LoadContext& ctx) { limit.Check(static_cast<double>(value), ctx); }
inline void CheckLimit(float value, const FieldLimit& limit, LoadContext& ctx) { limit.Check(value, ctx); }
inline void CheckLimit(double value, const FieldLimit& limit, LoadContext& ctx) { limit.Check(value, ctx); }
template <int N>
void CheckLimit(const glm::vec<N, float>& value, const FieldLimit& limit, LoadContext& ctx) {
    static const char* const axes[] = {"x", "y", "z", "w"};
    for (int i = 0; i < N; ++i) limit.Check(value[i], ctx, axes[i]);
}
template <class V>
void CheckLimit(const std::vector<V>& values, const FieldLimit& limit, LoadContext& ctx) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        FieldScope scope(ctx, ElementName(i));
        CheckLimit(values[i], limit, ctx);
    }
}

}  // namespace platform

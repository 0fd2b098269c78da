/*
 * Tests a number against inclusive bounds and fails the load through the LoadContext when it lies
 * outside. The public Check overloads turn the value into text and hand both to the private one,
 * which settles the bounds, compares and picks the message. World kinds take their bound from the
 * project settings at check time, not when the limit is made.
 */
#include "platform/data/FieldLimit.h"

#include <fmt/format.h>
#include <limits>

#include "platform/scene/ProjectSettings.h"
#include "platform/scene/World.h"

namespace platform {

FieldLimit FieldLimit::Range(double min, double max) { return {Kind::Range, min, max}; }
FieldLimit FieldLimit::AtLeast(double min) { return {Kind::AtLeast, min, std::numeric_limits<double>::max()}; }
FieldLimit FieldLimit::WorldPosition() { return {Kind::WorldPosition, 0.0, 0.0}; }
FieldLimit FieldLimit::WorldExtent() { return {Kind::WorldExtent, 0.0, 0.0}; }

// While no world exists, the bound comes from default-constructed settings, built once on first
// use.
double FieldLimit::WorldBound() {
    static const ProjectSettings defaults;
    return World::Exists() ? World::Current().Settings().worldBound : defaults.worldBound;
}

void FieldLimit::Check(double value, LoadContext& ctx, const char* component) const {
    Check(value, fmt::format("{}", value), ctx, component);
}

// Formats before widening: 0.1f is named 0.1, whereas the widened double would show as
// 0.10000000149011612.
void FieldLimit::Check(float value, LoadContext& ctx, const char* component) const {
    Check(static_cast<double>(value), fmt::format("{}", value), ctx, component);
}

void FieldLimit::Check(double value, const std::string& shown, LoadContext& ctx, const char* component) const {
    double min = m_min;
    double max = m_max;
    if (m_kind == Kind::WorldPosition || m_kind == Kind::WorldExtent) {
        max = WorldBound();
        min = -max;
    }
    // NaN fails both comparisons, so it is reported too. With Range(0, 1), 1.5 on axis x gives "x
    // = 1.5 is outside the allowed range 0 to 1".
    if (value >= min && value <= max) return;
    const std::string what = component ? fmt::format("{} = {}", component, shown) : shown;
    switch (m_kind) {
        case Kind::Range: ctx.Fail(fmt::format("{} is outside the allowed range {} to {}", what, min, max)); return;
        case Kind::AtLeast: ctx.Fail(fmt::format("{} is below the allowed minimum {}", what, min)); return;
        case Kind::WorldPosition:
            ctx.Fail(fmt::format("{} is outside the world: positions lie within ±{} m (project worldBound)", what, max)); return;
        case Kind::WorldExtent:
            ctx.Fail(fmt::format("{} is outside the world: sizes lie within ±{} m (project worldBound)", what, max));
    }
}

}  // namespace platform

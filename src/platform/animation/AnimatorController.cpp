/*
 * Turns the JSON description of a state machine into one that can be played by index. The `Decode`
 * overloads fill the plain structs and refuse objects that lack required fields; `Resolve`, run by
 * `OnLoaded`, then checks the controller as a whole and turns names into ids and indices. It stops
 * at the first problem and returns its text, and an empty text means success. The indices are
 * positions in the parameter, state and transition lists, so a change to those lists needs another
 * `Resolve` before playback.
 */
#include "platform/animation/AnimatorController.h"

#include <fmt/format.h>

#include "platform/animation/Animator.h"
#include "platform/core/DataError.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/TypeRegistry.h"

namespace platform {

// Only what is written in the asset is bound here; the index tables are left out because `Resolve`
// computes them.
void AnimatorController::Register(TypeRegistry& registry) {
    registry.Asset<AnimatorController>("AnimatorController")
        .Field("m_Parameters", &AnimatorController::m_Parameters)
        .Field("m_States", &AnimatorController::m_States)
        .Field("m_Transitions", &AnimatorController::m_Transitions)
        .Field("m_DefaultState", &AnimatorController::m_DefaultState);
}

// The order matters: parameter ids come first because each later lookup by name goes through them.
// Index tables are refilled from scratch, so a second run does not add to the first.
std::string AnimatorController::Resolve() {
    for (auto& p : m_Parameters) p.id = Animator::StringToHash(p.name);
    // Compares ids, not names: two different names with the same hash are refused as well, since
    // lookups could not tell them apart.
    for (std::size_t i = 0; i < m_Parameters.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (m_Parameters[i].id == m_Parameters[j].id)
                return fmt::format("parameter \"{}\" is declared twice", m_Parameters[i].name);
    // Playback always enters a default state, so there has to be one.
    if (m_States.empty()) return "a controller needs at least one state";
    // `StateIndex` returns the first match, so a second state of the same name could never be
    // reached.
    for (std::size_t i = 0; i < m_States.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (m_States[i].name == m_States[j].name) return fmt::format("state \"{}\" is declared twice", m_States[i].name);

    // An empty name means the feature is not used: the index becomes -1 without an error, and the
    // animator tests for that before reading a value. A name that is given must belong to a float
    // parameter.
    auto floatParameter = [&](const std::string& name, const std::string& what, int& index) -> std::string {
        index = -1;
        if (name.empty()) return {};
        index = ParameterIndex(name);
        if (index < 0) return fmt::format("{}: no parameter \"{}\"", what, name);
        if (m_Parameters[static_cast<std::size_t>(index)].type != AnimatorParameterType::Float)
            return fmt::format("{}: parameter \"{}\" is not a float", what, name);
        return {};
    };
    for (auto& s : m_States) {
        const std::string what = "state \"" + s.name + "\"";
        // Written as a negated comparison so that NaN is refused along with 0 and negative
        // lengths. The animator divides by this length without a test of its own.
        if (!(s.length > 0.0f)) return what + ": the length must be positive";
        for (const auto& e : s.events) {
            if (e.function.empty()) return what + ": an event needs a \"function\"";
            // Both ends are allowed: an event at 0 can fire in the state's first frame, and one at
            // the full length fires as the pass ends.
            if (e.time < 0.0f || e.time > s.length)
                return fmt::format("{}: event \"{}\" at {} lies outside the clip (0 to {})", what, e.function, e.time, s.length);
        }
        std::string error;
        if (!(error = floatParameter(s.speedParameter, what, s.speedParameterIndex)).empty()) return error;
        if (!(error = floatParameter(s.cycleOffsetParameter, what, s.cycleOffsetParameterIndex)).empty()) return error;
        if (!(error = floatParameter(s.blendParameter, what, s.blendParameterIndex)).empty()) return error;
        // A blend parameter with no poses has nothing to weigh; motions without a parameter are
        // accepted and not blended.
        if (s.blendParameterIndex >= 0 && s.motions.empty()) return what + ": a blend needs \"motions\"";
        // Equal neighbours are refused too, because the blend divides by their difference.
        // Thresholds 0, 2, 2 fail at the third motion; a single motion passes.
        for (std::size_t i = 1; i < s.motions.size(); ++i)
            if (s.motions[i].threshold <= s.motions[i - 1].threshold)
                return what + ": blend thresholds must rise";
    }

    // Without a named default the first state in the list is used.
    m_defaultStateIndex = 0;
    if (!m_DefaultState.empty()) {
        m_defaultStateIndex = StateIndex(m_DefaultState);
        if (m_defaultStateIndex < 0) return fmt::format("default state \"{}\" does not exist", m_DefaultState);
    }

    // One list per state, in state order and emptied, so that a state index can address its list
    // directly.
    m_byState.assign(m_States.size(), {});
    m_anyState.clear();
    // Indices are appended in file order, and the animator takes the first transition that holds,
    // so the order in the file is the priority.
    for (std::size_t i = 0; i < m_Transitions.size(); ++i) {
        auto& t = m_Transitions[i];
        const std::string what = fmt::format("transition {} (\"{}\" to \"{}\")", i, t.from, t.to);
        t.toIndex = StateIndex(t.to);
        if (t.toIndex < 0) return what + ": no state \"" + t.to + "\"";
        if (t.from == c_AnyState) {
            // There is no single source state, so the transition goes into the shared list, which
            // is tried before the lists of the states.
            t.fromIndex = -1;
            m_anyState.push_back(static_cast<int>(i));
        } else {
            t.fromIndex = StateIndex(t.from);
            if (t.fromIndex < 0) return what + ": no state \"" + t.from + "\"";
            m_byState[static_cast<std::size_t>(t.fromIndex)].push_back(static_cast<int>(i));
        }
        // Such a transition would hold in each frame and leave its source state at once.
        if (t.conditions.empty() && !t.hasExitTime) return what + ": needs a condition or an exit time";
        for (auto& c : t.conditions) {
            c.parameterIndex = ParameterIndex(c.parameter);
            if (c.parameterIndex < 0) return what + ": no parameter \"" + c.parameter + "\"";
            const auto type = m_Parameters[static_cast<std::size_t>(c.parameterIndex)].type;
            // Decides which parameter types a mode may test; it is called on the spot so that the
            // switch can yield a const value.
            const bool ok = [&] {
                switch (c.mode) {
                    case AnimatorConditionMode::If: return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
                    // A trigger can be tested only for being set, not for being absent.
                    case AnimatorConditionMode::IfNot: return type == AnimatorParameterType::Bool;
                    case AnimatorConditionMode::Greater:
                    case AnimatorConditionMode::Less: return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
                    case AnimatorConditionMode::Equals:
                    // Floats are refused because the animator rounds both sides for these modes:
                    // 1.6 would count as equal to 2.
                    case AnimatorConditionMode::NotEqual: return type == AnimatorParameterType::Int;
                }
                // A mode that is none of the enumerators fits no type and is refused.
                return false;
            }();
            if (!ok) return what + ": the condition does not fit the type of parameter \"" + c.parameter + "\"";
        }
    }
    return {};
}

// A broken controller stops the load with an exception that names the asset, whereas
// `Animator::Reset` logs the same text and leaves the animator without playback.
void AnimatorController::OnLoaded() {
    const std::string error = Resolve();
    if (!error.empty()) throw DataError(fmt::format("animator controller \"{}\": {}", AssetPath(), error));
}

// Relies on the ids that `Resolve` fills in. Returns -1 for an unknown id.
int AnimatorController::ParameterIndex(int id) const {
    for (std::size_t i = 0; i < m_Parameters.size(); ++i)
        if (m_Parameters[i].id == id) return static_cast<int>(i);
    return -1;
}

// The name is hashed and never compared as text, so it follows the same rule as a lookup by id.
int AnimatorController::ParameterIndex(std::string_view name) const { return ParameterIndex(Animator::StringToHash(name)); }

// Compares the exact text, including case, and returns -1 when nothing matches.
int AnimatorController::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < m_States.size(); ++i)
        if (m_States[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::vector<int>& AnimatorController::TransitionsFrom(int stateIndex) const {
    // Static, so that the reference returned for a bad index stays valid after the call.
    static const std::vector<int> none;
    // Also covers a controller whose tables are not built yet, since `m_byState` is then empty.
    if (stateIndex < 0 || static_cast<std::size_t>(stateIndex) >= m_byState.size()) return none;
    return m_byState[static_cast<std::size_t>(stateIndex)];
}

// --- loading ------------------------------------------------------------------------

void Decode(AnimatorParameter& out, const Json& v, LoadContext& ctx) {
    const Json* name = JsonMember(v, "name", ctx);
    const Json* type = JsonMember(v, "type", ctx);
    // Must not return when a member is missing: both pointers are dereferenced below.
    if (!name || !type) ctx.Fail("a parameter needs \"name\" and \"type\"");
    // Keys are checked by hand because this type has no field codec; a misspelt "default" is
    // reported instead of being ignored.
    JsonForEachMember(v, ctx, [&](const std::string& key, const Json&) {
        if (key != "name" && key != "type" && key != "default") ctx.Fail("unknown parameter field \"" + key + "\"");
    });
    {
        FieldScope scope(ctx, "name");
        Decode(out.name, *name, ctx);
    }
    {
        // The type has to be read before the default, since it decides how the default is decoded.
        FieldScope scope(ctx, "type");
        DecodeEnum(out.type, *type, ctx,
                   {{"Float", AnimatorParameterType::Float},
                    {"Int", AnimatorParameterType::Int},
                    {"Bool", AnimatorParameterType::Bool},
                    {"Trigger", AnimatorParameterType::Trigger}});
    }
    // Optional: without it the struct's own initial values stay. With type "Int" and a default of
    // 3, only `defaultInt` is written.
    if (const Json* d = JsonMember(v, "default", ctx)) {
        FieldScope scope(ctx, "default");
        switch (out.type) {
            case AnimatorParameterType::Float: Decode(out.defaultFloat, *d, ctx); break;
            case AnimatorParameterType::Int: Decode(out.defaultInt, *d, ctx); break;
            case AnimatorParameterType::Bool: Decode(out.defaultBool, *d, ctx); break;
            // A trigger starts unset, and `Animator::Reset` writes 0 for it without reading a
            // default.
            case AnimatorParameterType::Trigger: ctx.Fail("a trigger has no default");
        }
    }
}

void Decode(AnimationEvent& out, const Json& v, LoadContext& ctx) {
    // Built on the first call and shared by later ones. The three parameter fields need custom
    // readers because they also record which kind of argument was given.
    static const auto codec = StructCodec<AnimationEvent>()
                                  .Field("time", &AnimationEvent::time)
                                  .Field("function", &AnimationEvent::function)
                                  .Custom<float>("floatParameter",
                                                 [](AnimationEvent& e, const Json& j, LoadContext& c) {
                                                     Decode(e.floatParameter, j, c);
                                                     // `FireEvents` picks the value by this mark; an
                                                     // event with no parameter field passes no argument.
                                                     e.argument = AnimationEvent::Argument::Float;
                                                 })
                                  .Custom<int>("intParameter",
                                               [](AnimationEvent& e, const Json& j, LoadContext& c) {
                                                   Decode(e.intParameter, j, c);
                                                   e.argument = AnimationEvent::Argument::Int;
                                               })
                                  .Custom<std::string>("stringParameter", [](AnimationEvent& e, const Json& j, LoadContext& c) {
                                      Decode(e.stringParameter, j, c);
                                      e.argument = AnimationEvent::Argument::String;
                                  });
    // Tested before decoding, so that an event without a time is refused rather than keeping the
    // struct's initial one.
    if (!JsonMember(v, "time", ctx) || !JsonMember(v, "function", ctx)) ctx.Fail("an event needs \"time\" and \"function\"");
    codec.Decode(out, v, ctx);
}

void Decode(BlendMotion& out, const Json& v, LoadContext& ctx) {
    static const auto codec =
        StructCodec<BlendMotion>().Field("clip", &BlendMotion::clip).Field("threshold", &BlendMotion::threshold);
    codec.Decode(out, v, ctx);
}

void Decode(AnimatorState& out, const Json& v, LoadContext& ctx) {
    static const auto codec = StructCodec<AnimatorState>()
                                  .Field("name", &AnimatorState::name)
                                  .Field("clip", &AnimatorState::clip)
                                  .Field("length", &AnimatorState::length)
                                  .Field("loop", &AnimatorState::loop)
                                  .Field("speed", &AnimatorState::speed)
                                  .Field("speedParameter", &AnimatorState::speedParameter)
                                  .Field("cycleOffsetParameter", &AnimatorState::cycleOffsetParameter)
                                  .Field("blendParameter", &AnimatorState::blendParameter)
                                  .Field("motions", &AnimatorState::motions)
                                  .Field("events", &AnimatorState::events);
    // Only the name is required here. A missing clip makes the animator use the state's name
    // instead, and the remaining values are checked by `Resolve`.
    if (!JsonMember(v, "name", ctx)) ctx.Fail("a state needs a \"name\"");
    codec.Decode(out, v, ctx);
}

void Decode(AnimatorCondition& out, const Json& v, LoadContext& ctx) {
    static const auto codec = StructCodec<AnimatorCondition>()
                                  .Field("parameter", &AnimatorCondition::parameter)
                                  .Custom<AnimatorConditionMode>("mode",
                                                                 [](AnimatorCondition& c, const Json& j, LoadContext& x) {
                                                                     // The text must be one of these six names; whether
                                                                     // the mode fits the parameter's type is known only
                                                                     // in `Resolve`, where the parameters are at hand.
                                                                     DecodeEnum(c.mode, j, x,
                                                                                {{"If", AnimatorConditionMode::If},
                                                                                 {"IfNot", AnimatorConditionMode::IfNot},
                                                                                 {"Greater", AnimatorConditionMode::Greater},
                                                                                 {"Less", AnimatorConditionMode::Less},
                                                                                 {"Equals", AnimatorConditionMode::Equals},
                                                                                 {"NotEqual", AnimatorConditionMode::NotEqual}});
                                                                 })
                                  .Field("threshold", &AnimatorCondition::threshold);
    // Mode and threshold may be left out and then keep the struct's initial values.
    if (!JsonMember(v, "parameter", ctx)) ctx.Fail("a condition needs a \"parameter\"");
    codec.Decode(out, v, ctx);
}

void Decode(AnimatorTransition& out, const Json& v, LoadContext& ctx) {
    static const auto codec = StructCodec<AnimatorTransition>()
                                  .Field("from", &AnimatorTransition::from)
                                  .Field("to", &AnimatorTransition::to)
                                  .Field("conditions", &AnimatorTransition::conditions)
                                  .Field("hasExitTime", &AnimatorTransition::hasExitTime)
                                  .Field("exitTime", &AnimatorTransition::exitTime)
                                  .Field("duration", &AnimatorTransition::duration)
                                  .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
    // Only presence is tested here. Whether both names refer to states is decided in `Resolve`, so
    // a transition may stand before its states in the file.
    if (!JsonMember(v, "from", ctx) || !JsonMember(v, "to", ctx)) ctx.Fail("a transition needs \"from\" and \"to\"");
    codec.Decode(out, v, ctx);
}

}  // namespace platform

#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/DataAsset.h"
#include "platform/data/LoadContext.h"

namespace platform {

class TypeRegistry;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int id = 0;  // Animator::StringToHash(name), filled when the controller loads
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

/// A method called by name on the animator's object when a state's clip passes `time`
/// (seconds into the clip). An optional constant goes to a method that takes one argument.
struct AnimationEvent {
    enum class Argument { None, Float, Int, String };
    float time = 0.0f;
    std::string function;
    Argument argument = Argument::None;
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;
};

/// One pose of a one-dimensional blend: full weight at `threshold` of the blend parameter.
struct BlendMotion {
    std::string clip;
    float threshold = 0.0f;
};

/// A state plays one clip: `clip` names the pose the renderer draws (the state's name when
/// empty), `length` in seconds, looping or held at its end. Its playback rate is `speed`
/// times the float parameter `speedParameter` when one is named. `cycleOffsetParameter`
/// names a float parameter read on entry as the normalised time to start from.
/// With `blendParameter` set, the state blends `motions` by that float parameter.
struct AnimatorState {
    std::string name;
    std::string clip;
    float length = 1.0f;
    bool loop = true;
    float speed = 1.0f;
    std::string speedParameter;
    std::string cycleOffsetParameter;
    std::string blendParameter;
    std::vector<BlendMotion> motions;
    std::vector<AnimationEvent> events;
    // Resolved when the controller loads (-1 for none).
    int speedParameterIndex = -1;
    int cycleOffsetParameterIndex = -1;
    int blendParameterIndex = -1;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

/// `If` / `IfNot`: a bool is true / false, or a trigger is set (`If` only).
/// `Greater` / `Less`: a float or int against `threshold`. `Equals` / `NotEqual`: an int.
struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
    int parameterIndex = -1;  // resolved on load
};

/// From `from` (a state's name, or "AnyState") to `to` when every condition holds and, with
/// `hasExitTime`, the state has played to `exitTime` (normalised). Triggers named in the
/// conditions are consumed when the transition is taken. `duration` (seconds) is the
/// cross-fade the renderer may show; the logic switches at once.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;
    /// For "AnyState" transitions: whether the target state may restart itself.
    bool canTransitionToSelf = false;
    int fromIndex = -1;  // -1 for "AnyState"
    int toIndex = -1;
};

/// The state machine an `Animator` runs: parameters, states and transitions, loaded from
/// `content/assets/animators/*.json`. Shared by every animator that names it.
class AnimatorController : public DataAsset {
public:
    static void Register(TypeRegistry& registry);
    static constexpr std::string_view c_AnyState = "AnyState";

    std::vector<AnimatorParameter> m_Parameters;
    std::vector<AnimatorState> m_States;
    std::vector<AnimatorTransition> m_Transitions;
    /// The state entered first; the first state when empty.
    std::string m_DefaultState;

    /// Resolves names to indices and ids. Returns an empty string, or what is wrong (a
    /// name that does not exist). Code that builds a controller by hand calls it once.
    std::string Resolve();
    bool IsResolved() const { return m_byState.size() == m_States.size() && !m_States.empty(); }
    /// After loading: `Resolve`, throwing `DataError` with the asset's path on a fault.
    void OnLoaded() override;

    int ParameterIndex(int id) const;
    int ParameterIndex(std::string_view name) const;
    int StateIndex(std::string_view name) const;
    int DefaultStateIndex() const { return m_defaultStateIndex; }
    /// Transitions leaving state `index` (state ones first, in file order); any-state ones apart.
    const std::vector<int>& TransitionsFrom(int stateIndex) const;
    const std::vector<int>& AnyStateTransitions() const { return m_anyState; }

private:
    int m_defaultStateIndex = 0;
    std::vector<std::vector<int>> m_byState;
    std::vector<int> m_anyState;
};

// Loading from data (see content/assets/animators/).
void Decode(AnimatorParameter& out, const Json& v, LoadContext& ctx);
void Decode(AnimationEvent& out, const Json& v, LoadContext& ctx);
void Decode(BlendMotion& out, const Json& v, LoadContext& ctx);
void Decode(AnimatorState& out, const Json& v, LoadContext& ctx);
void Decode(AnimatorCondition& out, const Json& v, LoadContext& ctx);
void Decode(AnimatorTransition& out, const Json& v, LoadContext& ctx);

}  // namespace platform

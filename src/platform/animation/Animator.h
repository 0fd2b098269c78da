#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {

class TypeRegistry;

/// What the renderer reads of the state playing now (or the one faded out of).
struct AnimatorStateInfo {
    const AnimatorState* state = nullptr;  // null when the animator plays nothing
    /// Time / length, counting loops (1.5 = half-way through the second pass). A clip that
    /// does not loop goes on counting past 1 while it holds its last pose.
    float normalizedTime = 0.0f;

    bool Valid() const { return state != nullptr; }
    bool IsName(std::string_view name) const { return state && state->name == name; }
    std::string_view Name() const { return state ? std::string_view(state->name) : std::string_view(); }
    /// The pose to draw: the clip's name, or the state's name when it has none.
    std::string_view Clip() const;
    float Length() const { return state ? state->length : 0.0f; }
    bool Loop() const { return state && state->loop; }
    /// Where in the clip the pose is, in [0, 1]: wrapped for a loop, held at 1 otherwise.
    float Phase() const;
};

/// Runs an `AnimatorController`: typed parameters set by name or id, one current state,
/// transitions and clip events. Advanced once a frame by `AnimationSystem` after the update
/// phase. A disabled animator (or one on an inactive object) neither advances nor fires
/// events. Switching it off rewinds it: it comes back in its default state with default
/// parameters, so a widget hidden mid-animation shows again from the start; values set
/// while it is off are kept.
///
/// One frame of `Advance(dt)`: the first transition whose conditions hold is taken (any-state
/// transitions first, then the current state's, in file order; triggers it names are
/// consumed), then the current state plays for dt, and every clip event whose time it passed
/// fires once per pass, in time order, also when the frame covers several loops. A state's
/// first frame includes its time 0; its cycle offset parameter is read then, so a value set
/// before the first frame (a random start time) applies to the default state too.
class Animator : public Behaviour {
public:
    static void Register(TypeRegistry& registry);
    AnimatorController* m_Controller = nullptr;
    /// Playback rate of the whole animator.
    float m_Speed = 1.0f;

    /// The id of a parameter name (stable across runs; compute it once and keep it).
    static int StringToHash(std::string_view name);

    AnimatorController* Controller() const { return m_Controller; }
    /// Swaps the controller: parameters back to their defaults, the default state entered.
    void SetController(AnimatorController* controller);

    float Speed() const { return m_Speed; }
    void SetSpeed(float speed) {
        m_Speed = speed;
        m_idle = false;
    }

    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(int id, int value);
    void SetInteger(std::string_view name, int value);
    void SetBool(int id, bool value);
    void SetBool(std::string_view name, bool value);
    /// Stays set until a transition consumes it or `ResetTrigger`.
    void SetTrigger(int id);
    void SetTrigger(std::string_view name);
    void ResetTrigger(int id);
    void ResetTrigger(std::string_view name);

    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(int id) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const;
    /// Whether a trigger is set and not yet consumed.
    bool GetTrigger(int id) const;
    bool GetTrigger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    /// Raw parameter values in the controller's order (floats, ints, bools and triggers as
    /// numbers), for the renderer and for tests.
    const std::vector<float>& ParameterValues() const { return m_values; }

    AnimatorStateInfo GetCurrentAnimatorStateInfo() const {
        // Asked by widgets every frame: here, so the common case needs no call.
        if (m_stale || m_resolved != m_Controller) EnsureController();
        if (m_state < 0 || !m_Controller || !m_ready) return {};
        const AnimatorState& s = m_Controller->m_States[static_cast<std::size_t>(m_state)];
        return {&s, static_cast<float>(m_time / s.length)};
    }
    /// Whether a cross-fade is showing (only for transitions with a duration).
    bool IsInTransition() const;
    /// The state faded out of, while `IsInTransition`.
    AnimatorStateInfo GetPreviousAnimatorStateInfo() const;
    /// 0 at the start of the fade, 1 once the new state has full weight.
    float TransitionProgress() const;
    /// Weights of the current state's poses: one pose of weight 1, or its blend.
    std::vector<std::pair<std::string_view, float>> BlendWeights() const;

    /// Jumps to `stateName` at `normalizedTime` without a transition. Logs an error for an
    /// unknown state.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);

    /// Changes whenever a state is entered (a transition taken, `Play`, a rewind): while it
    /// stays, the current state is the same one, playing on.
    unsigned StateGeneration() const { return m_generation; }
    /// `waiter` (paused in its late update) is resumed at the next state entry: for a
    /// component that only follows the state and rests in between.
    void ResumeAtStateEntry(Component& waiter);

    /// One frame of playback (called by `AnimationSystem`; does nothing while disabled).
    void Advance(float dt) {
        if (m_idle) {
            // Most animators at rest; the very sums a full frame would make, without looking
            // for transitions again (here, so the walk over them needs no call).
            m_lastFrom = m_time;
            m_time = m_time + dt * m_idleRate;
            return;
        }
        AdvancePlaying(dt);
    }

    void Awake() override;
    void OnDisable() override;

private:
    /// The parameter's index, or -1 after logging why (once per animator and parameter).
    int Find(int id, AnimatorParameterType type, std::string_view name) const;
    void EnsureController() const;
    void Set(int id, AnimatorParameterType type, std::string_view name, float value);
    float Get(int id, AnimatorParameterType type, std::string_view name) const;
    void Reset();
    void Enter(int stateIndex, float normalizedTime, bool useCycleOffset);
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(const AnimatorTransition& t) const;
    void Take(const AnimatorTransition& t);
    void FireEvents(const AnimatorState& s, double fromTime, double toTime, bool includeStart);
    double RateOf(const AnimatorState& s) const;
    bool CouldLeave() const;
    /// `Advance` for a frame that may do more than move the clock.
    void AdvancePlaying(float dt);
    void ReportOnce(const std::string& message) const;

    const AnimatorController* m_resolved = nullptr;
    bool m_stale = true;  // rebuilt from the controller on the next use
    bool m_ready = false;  // the controller resolved and its defaults are in place
    std::vector<float> m_values;
    int m_state = -1;
    double m_time = 0.0;  // seconds into the current state, counting loops
    bool m_fresh = true;  // the current state has not played a frame yet
    bool m_offsetPending = false;  // read the state's cycle offset when it first plays
    int m_previous = -1;
    double m_previousTime = 0.0;
    float m_fadeDuration = 0.0f;
    float m_fadeElapsed = 0.0f;
    double m_lastFrom = 0.0;  // where the last frame's playback started
    unsigned m_generation = 0;  // bumped on every state entry
    std::vector<Ref<Component>> m_entryWaiters;
    // Nothing but the clock moves: no fade, no clip events, no transition whose conditions
    // hold. Such a frame only adds dt * `m_idleRate` to the time; anything that could change
    // that (a parameter, the speed, a state entry, switching off) ends it.
    bool m_idle = false;
    double m_idleRate = 0.0;
    mutable std::vector<std::size_t> m_reported;
};

}  // namespace platform

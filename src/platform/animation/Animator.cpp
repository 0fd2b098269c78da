/*
 * Plays a controller's state machine for one component: parameter writes land in an array of
 * floats, and a full frame tests transitions against it, moves a clock in seconds and fires the
 * events passed. The array and the state indices belong to one controller, so parameter access,
 * `Play` and the frame step first call `EnsureController`, which rebuilds them through `Reset`.
 * `Enter` is the one way into a state; it bumps `m_generation`, by which event dispatch notices
 * that a handler changed the state. When only the clock can move, `AdvancePlaying` sets `m_idle`
 * and later frames skip it until something clears the flag.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <cstring>
#include <functional>
#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfo.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"

namespace platform {

namespace {
// The article is part of the text because `Find` builds "is a float, not an int" from two of
// these.
const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "a float";
        case AnimatorParameterType::Int: return "an int";
        case AnimatorParameterType::Bool: return "a bool";
        case AnimatorParameterType::Trigger: return "a trigger";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}
// Events a single frame may fire: a guard against a tiny clip under a huge speed.
constexpr int kMaxEventsPerFrame = 256;
}  // namespace

// Only the two data fields are bound to names; the playback state is left out because `Reset`
// derives it from the controller.
void Animator::Register(TypeRegistry& registry) {
    registry.Component<Animator>("Animator")
        .Field("m_Controller", &Animator::m_Controller)
        .Field("m_Speed", &Animator::m_Speed);
}

// The view points into the state's own string, so it must not outlive the controller's states.
std::string_view AnimatorStateInfo::Clip() const {
    if (!state) return {};
    return state->clip.empty() ? std::string_view(state->name) : std::string_view(state->clip);
}

// At normalized time 1.25 a loop gives 0.25 and a clip that does not loop gives 1; a loop at
// exactly 2.0 is back at 0.
float AnimatorStateInfo::Phase() const {
    if (!state) return 0.0f;
    if (!state->loop) return std::clamp(normalizedTime, 0.0f, 1.0f);
    const float f = normalizedTime - std::floor(normalizedTime);
    return std::clamp(f, 0.0f, 1.0f);
}

int Animator::StringToHash(std::string_view name) {
    // FNV-1a: cheap, stable across runs and platforms.
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        // Without the cast, bytes above 127 would be sign-extended where `char` is signed, and the
        // ids would differ between platforms.
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    // The top bit may be set, so a negative id is as valid as a positive one and must not be used
    // as a "not found" mark.
    return static_cast<int>(h);
}

// Does nothing if a parameter was already set or read before this call, so values set that early
// are kept.
void Animator::Awake() { EnsureController(); }

void Animator::OnDisable() {
    // Rewound lazily, on the next use, so values set while switched off survive.
    m_stale = true;
    // `Advance` does not look at the enabled state while idle, so a leftover flag would keep the
    // clock of a disabled animator running.
    m_idle = false;
}

void Animator::SetController(AnimatorController* controller) {
    m_Controller = controller;
    // Set even when the pointer is the same one, which makes passing the present controller a full
    // rewind.
    m_stale = true;
    EnsureController();
}

// Const because the getters need it too. Comparing with `m_resolved` also catches a direct write
// to the public `m_Controller`. The cast is valid only as long as no animator object is itself
// declared const.
void Animator::EnsureController() const {
    if (!m_stale && m_resolved == m_Controller) return;
    const_cast<Animator*>(this)->Reset();
}

void Animator::Reset() {
    m_idle = false;
    // Both marks are set before anything can fail: without a controller, or with one that does not
    // resolve, later calls return at once instead of trying and logging again on each use.
    m_resolved = m_Controller;
    m_stale = false;
    m_ready = false;
    m_values.clear();
    m_state = -1;
    m_previous = -1;
    m_time = m_lastFrom = 0.0;
    if (!m_Controller) return;
    // On an error `m_ready` stays false and `m_state` stays -1, which is what makes the other
    // methods treat the animator as having no controller.
    if (!m_Controller->IsResolved()) {
        const std::string error = m_Controller->Resolve();
        if (!error.empty()) {
            Log::Error(fmt::format("Animator on \"{}\": controller \"{}\": {}", Object().Name(), m_Controller->AssetPath(), error));
            return;
        }
    }
    // One value per parameter in declaration order, so an index resolved by the controller fits
    // both `m_Parameters` and `m_values`.
    for (const auto& p : m_Controller->m_Parameters) {
        switch (p.type) {
            case AnimatorParameterType::Float: m_values.push_back(p.defaultFloat); break;
            // Whole numbers are exact in a float up to 16777216; beyond that neighbouring ints can
            // share one value.
            case AnimatorParameterType::Int: m_values.push_back(static_cast<float>(p.defaultInt)); break;
            case AnimatorParameterType::Bool: m_values.push_back(p.defaultBool ? 1.0f : 0.0f); break;
            case AnimatorParameterType::Trigger: m_values.push_back(0.0f); break;
        }
    }
    m_ready = true;
    // Comes last because entering a state may read its cycle offset from the values just filled
    // in.
    Enter(m_Controller->DefaultStateIndex(), 0.0f, true);
}

// The key is a hash of the whole text, so the same parameter refused for another reason is
// reported separately. `Reset` does not clear the list: a message logged before a rewind stays
// silent after it.
void Animator::ReportOnce(const std::string& message) const {
    const std::size_t key = std::hash<std::string>{}(message);
    if (std::find(m_reported.begin(), m_reported.end(), key) != m_reported.end()) return;
    m_reported.push_back(key);
    Log::Error(message);
}

// The id alone decides the lookup; the name serves only the message.
int Animator::Find(int id, AnimatorParameterType type, std::string_view name) const {
    EnsureController();
    // Only a refused parameter is named: a found one is the every-frame case.
    auto label = [&] { return name.empty() ? fmt::format("with id {}", id) : fmt::format("\"{}\"", name); };
    // Covers a controller that failed to resolve as well as a null one.
    if (!m_Controller || !m_ready) {
        ReportOnce(fmt::format("Animator on \"{}\" has no controller: parameter {} is ignored", Object().Name(), label()));
        return -1;
    }
    const int index = m_Controller->ParameterIndex(id);
    if (index < 0) {
        ReportOnce(fmt::format("Animator on \"{}\": parameter {} does not exist", Object().Name(), label()));
        return -1;
    }
    const auto actual = m_Controller->m_Parameters[static_cast<std::size_t>(index)].type;
    // Types must match exactly: an int written to a float parameter is refused, not converted.
    if (actual != type) {
        ReportOnce(fmt::format("Animator on \"{}\": parameter {} is {}, not {}", Object().Name(), label(), TypeName(actual), TypeName(type)));
        return -1;
    }
    return index;
}

void Animator::Set(int id, AnimatorParameterType type, std::string_view name, float value) {
    // The comparison below is of bits, not numbers: a NaN written again counts as unchanged, while
    // -0.0 over 0.0 counts as a change.
    const int i = Find(id, type, name);
    // The same value again (game code sets its parameters every frame) changes no condition
    // and no rate: an animator at rest stays at rest.
    if (i >= 0 && std::memcmp(&m_values[static_cast<std::size_t>(i)], &value, sizeof value) == 0) return;
    // A refused parameter gets here too; that costs one full frame, after which the animator can
    // go idle again.
    m_idle = false;
    if (i >= 0) m_values[static_cast<std::size_t>(i)] = value;
}

// A refused parameter reads as 0, just like one that holds 0, and so as false through the bool and
// trigger getters.
float Animator::Get(int id, AnimatorParameterType type, std::string_view name) const {
    const int i = Find(id, type, name);
    return i >= 0 ? m_values[static_cast<std::size_t>(i)] : 0.0f;
}

// In this group the id overloads pass an empty name, so a refusal is reported by number; the name
// overloads hash the text on each call.
void Animator::SetFloat(int id, float value) { Set(id, AnimatorParameterType::Float, {}, value); }
void Animator::SetFloat(std::string_view name, float value) { Set(StringToHash(name), AnimatorParameterType::Float, name, value); }
void Animator::SetInteger(int id, int value) { Set(id, AnimatorParameterType::Int, {}, static_cast<float>(value)); }
void Animator::SetInteger(std::string_view name, int value) {
    Set(StringToHash(name), AnimatorParameterType::Int, name, static_cast<float>(value));
}
void Animator::SetBool(int id, bool value) { Set(id, AnimatorParameterType::Bool, {}, value ? 1.0f : 0.0f); }
void Animator::SetBool(std::string_view name, bool value) { Set(StringToHash(name), AnimatorParameterType::Bool, name, value ? 1.0f : 0.0f); }
void Animator::SetTrigger(int id) { Set(id, AnimatorParameterType::Trigger, {}, 1.0f); }
void Animator::SetTrigger(std::string_view name) { Set(StringToHash(name), AnimatorParameterType::Trigger, name, 1.0f); }
void Animator::ResetTrigger(int id) { Set(id, AnimatorParameterType::Trigger, {}, 0.0f); }
void Animator::ResetTrigger(std::string_view name) { Set(StringToHash(name), AnimatorParameterType::Trigger, name, 0.0f); }

float Animator::GetFloat(int id) const { return Get(id, AnimatorParameterType::Float, {}); }
float Animator::GetFloat(std::string_view name) const { return Get(StringToHash(name), AnimatorParameterType::Float, name); }
int Animator::GetInteger(int id) const { return static_cast<int>(std::lround(Get(id, AnimatorParameterType::Int, {}))); }
int Animator::GetInteger(std::string_view name) const {
    return static_cast<int>(std::lround(Get(StringToHash(name), AnimatorParameterType::Int, name)));
}
bool Animator::GetBool(int id) const { return Get(id, AnimatorParameterType::Bool, {}) != 0.0f; }
bool Animator::GetBool(std::string_view name) const { return Get(StringToHash(name), AnimatorParameterType::Bool, name) != 0.0f; }
// Reading leaves the trigger set; only `Take` and `ResetTrigger` put it back to 0, apart from a
// rewind.
bool Animator::GetTrigger(int id) const { return Get(id, AnimatorParameterType::Trigger, {}) != 0.0f; }
bool Animator::GetTrigger(std::string_view name) const {
    return Get(StringToHash(name), AnimatorParameterType::Trigger, name) != 0.0f;
}

// Unlike the getters this logs nothing for an unknown name, and it does not look at the
// parameter's type.
bool Animator::HasParameter(std::string_view name) const {
    EnsureController();
    return m_Controller && m_ready && m_Controller->ParameterIndex(name) >= 0;
}

// `m_previous` is set only by `Take`, and only for a duration above 0, which is what lets
// `TransitionProgress` divide by it.
bool Animator::IsInTransition() const { return m_previous >= 0 && m_fadeElapsed < m_fadeDuration; }

AnimatorStateInfo Animator::GetPreviousAnimatorStateInfo() const {
    if (!IsInTransition() || !m_Controller) return {};
    const AnimatorState& s = m_Controller->m_States[static_cast<std::size_t>(m_previous)];
    // The outgoing state's clock keeps running during the fade, so its pose goes on moving rather
    // than freezing.
    return {&s, static_cast<float>(m_previousTime / s.length)};
}

float Animator::TransitionProgress() const {
    if (!IsInTransition()) return 1.0f;
    // With a fade of 0.4 s, 0.1 s in gives 0.25.
    return std::clamp(m_fadeElapsed / m_fadeDuration, 0.0f, 1.0f);
}

// The views in the result point into the controller's strings. With thresholds 0, 2 and 6 and a
// parameter of 3, the pair 2 and 6 is found, w is (3 - 2) / (6 - 2) = 0.25, and the weights are
// 0.75 and 0.25.
std::vector<std::pair<std::string_view, float>> Animator::BlendWeights() const {
    const AnimatorStateInfo info = GetCurrentAnimatorStateInfo();
    if (!info.Valid()) return {};
    const AnimatorState& s = *info.state;
    if (s.blendParameterIndex < 0 || s.motions.empty()) return {{info.Clip(), 1.0f}};
    const float p = m_values[static_cast<std::size_t>(s.blendParameterIndex)];
    // Outside the range the nearest end pose gets full weight. A blend with a single motion is
    // also settled by these two tests.
    if (p <= s.motions.front().threshold) return {{s.motions.front().clip, 1.0f}};
    if (p >= s.motions.back().threshold) return {{s.motions.back().clip, 1.0f}};
    for (std::size_t i = 0; i + 1 < s.motions.size(); ++i) {
        const BlendMotion& a = s.motions[i];
        const BlendMotion& b = s.motions[i + 1];
        if (p <= b.threshold) {
            // The divisor is above 0 because `Resolve` demands thresholds that strictly rise.
            const float w = (p - a.threshold) / (b.threshold - a.threshold);
            return {{a.clip, 1.0f - w}, {b.clip, w}};
        }
    }
    // A NaN parameter fails each comparison above and ends here.
    return {{s.motions.back().clip, 1.0f}};
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    EnsureController();
    const int index = m_Controller ? m_Controller->StateIndex(stateName) : -1;
    // The `m_ready` test matters on its own: a controller that failed to resolve may still know
    // the state's name.
    if (index < 0 || !m_ready) {
        Log::Error(fmt::format("Animator on \"{}\": no state \"{}\" to play", Object().Name(), stateName));
        return;
    }
    // Drops a running fade, so the jump shows at once.
    m_previous = -1;
    // The flag is false so that the time asked for by the caller wins over the state's cycle
    // offset parameter.
    Enter(index, normalizedTime, false);
}

// Needs a resolved controller, filled values and an index within `m_States`; none of these is
// tested here.
void Animator::Enter(int stateIndex, float normalizedTime, bool useCycleOffset) {
    const AnimatorState& s = m_Controller->m_States[static_cast<std::size_t>(stateIndex)];
    if (useCycleOffset && s.cycleOffsetParameterIndex >= 0)
        normalizedTime = m_values[static_cast<std::size_t>(s.cycleOffsetParameterIndex)];
    m_idle = false;
    m_state = stateIndex;
    // Normalized time becomes seconds: 0.25 of a 2 s state starts at 0.5, and a negative start
    // becomes 0. Setting `m_lastFrom` to the same value tells `ExitTimeReached` that this state
    // has not played yet.
    m_time = m_lastFrom = std::max(0.0, static_cast<double>(normalizedTime) * s.length);
    m_fresh = true;
    m_offsetPending = useCycleOffset && s.cycleOffsetParameterIndex >= 0;
    ++m_generation;
    // Each waiter is woken for one entry and then forgotten; those destroyed in the meantime read
    // as null.
    if (!m_entryWaiters.empty()) {
        std::vector<Ref<Component>> waiters;
        waiters.swap(m_entryWaiters);  // a woken one may wait again at once
        for (const Ref<Component>& w : waiters)
            if (Component* c = w.Get()) c->ResumeLateUpdate();
    }
}

void Animator::ResumeAtStateEntry(Component& waiter) {
    // A component that asks again before the next entry is kept once, so it is not resumed twice.
    for (const Ref<Component>& w : m_entryWaiters)
        if (w == &waiter) return;
    m_entryWaiters.emplace_back(&waiter);
}

// All conditions must hold. An empty list holds, which leaves the decision to the exit time that
// `Resolve` demands in that case.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const float v = m_values[static_cast<std::size_t>(c.parameterIndex)];
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v != 0.0f; break;
            case AnimatorConditionMode::IfNot: ok = v == 0.0f; break;
            // Strict on both sides: a value equal to the threshold satisfies neither Greater nor
            // Less.
            case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
            case AnimatorConditionMode::Less: ok = v < c.threshold; break;
            // The threshold is stored as a float, so both sides are rounded: a threshold of 2.4
            // matches the int 2.
            case AnimatorConditionMode::Equals: ok = std::lround(v) == std::lround(c.threshold); break;
            case AnimatorConditionMode::NotEqual: ok = std::lround(v) != std::lround(c.threshold); break;
        }
        if (!ok) return false;
    }
    return true;
}

// Judges the frame before this one, since transitions are tested before the clock moves:
// `m_lastFrom` to `m_time` is the stretch played last.
bool Animator::ExitTimeReached(const AnimatorTransition& t) const {
    if (!t.hasExitTime) return true;
    const AnimatorState& s = m_Controller->m_States[static_cast<std::size_t>(m_state)];
    const double now = m_time / s.length;
    if (s.loop && t.exitTime < 1.0f) {
        // A looping state offers the exit once per pass, in the frame that passed it.
        const double from = m_lastFrom / s.length;
        // Nothing was played, either because the state was just entered or because its rate is 0,
        // so no exit was passed.
        if (now <= from) return false;
        // Finds the first exit after `from`. For exit time 0.75, from 1.5 and now 1.8: k is
        // ceil(0.75) = 1, first is 1.75, and the exit is offered. In the next frame from is 1.8,
        // first becomes 2.75, and it is not offered until the clock gets there.
        const double k = std::ceil(from - t.exitTime);
        double first = t.exitTime + std::max(0.0, k);
        // A frame that began exactly on the exit had it offered already, so the next pass counts.
        if (first <= from) first += 1.0;
        return first <= now;
    }
    // Once reached this stays true, so a condition that turns true later can still use the exit.
    return now >= t.exitTime;
}

void Animator::Take(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (m_Controller->m_Parameters[static_cast<std::size_t>(c.parameterIndex)].type == AnimatorParameterType::Trigger)
            m_values[static_cast<std::size_t>(c.parameterIndex)] = 0.0f;
    // Saved before `Enter` overwrites the state and its time. A fade already running is replaced:
    // its outgoing state is dropped and the new fade starts at 0 from the current state.
    if (t.duration > 0.0f) {
        m_previous = m_state;
        m_previousTime = m_time;
        m_fadeDuration = t.duration;
        m_fadeElapsed = 0.0f;
    } else {
        // A transition without duration is a cut and also ends a fade in progress.
        m_previous = -1;
    }
    Enter(t.toIndex, 0.0f, true);
}

// State speed 2, animator speed 0.5 and a parameter of 3 give a rate of 3. A negative product
// becomes 0, so the state stands still and never plays backwards.
double Animator::RateOf(const AnimatorState& s) const {
    double rate = static_cast<double>(s.speed) * m_Speed;
    if (s.speedParameterIndex >= 0) rate *= m_values[static_cast<std::size_t>(s.speedParameterIndex)];
    return std::max(0.0, rate);
}

// Exit times are left out on purpose: when only the exit time is missing, the moving clock alone
// can make the transition due, so full frames must go on.
bool Animator::CouldLeave() const {
    for (int i : m_Controller->AnyStateTransitions()) {
        const AnimatorTransition& t = m_Controller->m_Transitions[static_cast<std::size_t>(i)];
        if (t.toIndex == m_state && !t.canTransitionToSelf) continue;
        if (ConditionsHold(t)) return true;
    }
    for (int i : m_Controller->TransitionsFrom(m_state))
        if (ConditionsHold(m_Controller->m_Transitions[static_cast<std::size_t>(i)])) return true;
    return false;
}

void Animator::AdvancePlaying(float dt) {
    if (!IsActiveAndEnabled()) return;
    EnsureController();
    if (!m_Controller || !m_ready || m_state < 0) return;

    // 1. At most one transition a frame: any-state ones first, then the current state's.
    const AnimatorTransition* taken = nullptr;
    for (int i : m_Controller->AnyStateTransitions()) {
        const AnimatorTransition& t = m_Controller->m_Transitions[static_cast<std::size_t>(i)];
        // Without this an any-state transition whose condition stays true would restart its own
        // target each frame.
        if (t.toIndex == m_state && !t.canTransitionToSelf) continue;
        if (ConditionsHold(t) && ExitTimeReached(t)) {
            taken = &t;
            break;
        }
    }
    if (!taken)
        for (int i : m_Controller->TransitionsFrom(m_state)) {
            const AnimatorTransition& t = m_Controller->m_Transitions[static_cast<std::size_t>(i)];
            if (ConditionsHold(t) && ExitTimeReached(t)) {
                taken = &t;
                break;
            }
        }
    if (taken) Take(*taken);

    // 2. Play the current state (and the one fading out) for dt.
    if (m_previous >= 0) {
        // A fade begun in this very frame already gets dt: 0.4 s long with dt 0.1, it shows a
        // progress of 0.25 at once.
        m_fadeElapsed += dt;
        m_previousTime += dt * RateOf(m_Controller->m_States[static_cast<std::size_t>(m_previous)]);
        if (m_fadeElapsed >= m_fadeDuration) m_previous = -1;
    }
    // Looked up only now because `Take` may have changed `m_state`.
    const AnimatorState& s = m_Controller->m_States[static_cast<std::size_t>(m_state)];
    if (m_offsetPending) {
        m_offsetPending = false;
        // Replaces the start time set by `Enter`, so an offset written between the entry and this
        // first frame counts.
        m_time = std::max(0.0, static_cast<double>(m_values[static_cast<std::size_t>(s.cycleOffsetParameterIndex)]) * s.length);
    }
    const double from = m_time;
    const double to = from + dt * RateOf(s);
    const bool includeStart = m_fresh;
    m_fresh = false;
    m_lastFrom = from;
    // Stored before the events fire: handlers see the new time, and one that calls `Play` does not
    // have its start time overwritten.
    m_time = to;

    // 3. Clip events passed on the way.
    const unsigned generation = m_generation;
    FireEvents(s, from, to, includeStart);

    // 4. Whether the next frames can do more than move the clock.
    if (generation == m_generation && m_state >= 0 && m_previous < 0 && !m_offsetPending && s.events.empty() &&
        IsActiveAndEnabled() && !CouldLeave()) {
        // A handler that entered another state fails the generation test above, and one that
        // removed the controller leaves `m_state` at -1, so neither is taken for a state at rest.
        m_idle = true;
        // The rate can be kept because `Set` and `SetSpeed` both end the idle phase.
        m_idleRate = RateOf(s);
    }
}

void Animator::FireEvents(const AnimatorState& s, double from, double to, bool includeStart) {
    if (s.events.empty()) return;
    // With no time passed, only a state's first frame can have something to fire, namely events
    // exactly at its start.
    if (to <= from && !includeStart) return;
    const double length = s.length;
    struct Due {
        double at;
        double pass;
        std::size_t index;
    };
    std::vector<Due> due;
    // The window is open at its start and closed at its end, so an event on a frame boundary fires
    // once: at 0.6 it belongs to the frame ending there, not to the one beginning there.
    const auto inWindow = [&](double at) { return (at > from || (includeStart && at >= from)) && at <= to; };
    for (std::size_t i = 0; i < s.events.size(); ++i) {
        const double te = s.events[i].time;
        if (!s.loop) {
            // The clock runs on past the length of such a clip, so the event is passed once and
            // does not come back.
            if (inWindow(te)) due.push_back({te, 0.0, i});
            continue;
        }
        // Every pass k puts the event at te + k * length.
        double k = std::floor((from - te) / length);
        // For length 2, an event at 0.5 and a frame from 3 to 7, k starts at floor(1.25) = 1: 2.5
        // lies before the window, 4.5 and 6.5 are due, and 8.5 ends the loop.
        if (k < 0) k = 0;
        for (int n = 0; n < kMaxEventsPerFrame; ++n, k += 1.0) {
            const double at = te + k * length;
            if (at > to) break;
            if (inWindow(at)) due.push_back({at, k, i});
        }
    }
    if (due.empty()) return;
    // Equal times: the end of one pass comes before the start of the next.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at != b.at ? a.at < b.at : a.pass < b.pass; });
    // The loop above limits each event separately; this limits them together. After sorting, the
    // latest ones are cut.
    if (due.size() > static_cast<std::size_t>(kMaxEventsPerFrame)) due.resize(kMaxEventsPerFrame);

    const unsigned generation = m_generation;
    const AnimatorController* controller = m_Controller;
    for (const Due& d : due) {
        const AnimationEvent& e = s.events[d.index];
        // Handles are gathered before the first call because a handler may add or destroy
        // components while the event is being delivered.
        std::vector<Ref<Component>> receivers;
        for (const auto& c : Object().Components())
            if (!c->IsDestroyed()) receivers.emplace_back(c.get());
        int received = 0;
        for (const Ref<Component>& r : receivers) {
            Component* c = r.Get();
            // An earlier receiver of this same event may have destroyed this one.
            if (!c || c->IsDestroyed() || !c->Type()) continue;
            const MethodInfo* m = c->Type()->FindMethod(e.function);
            if (!m) continue;
            ++received;
            // A method without parameters is called whatever argument the event carries.
            if (m->arity == 0) {
                m->invoke(*c, nullptr);
                continue;
            }
            std::any arg;
            switch (e.argument) {
                case AnimationEvent::Argument::Float: arg = e.floatParameter; break;
                case AnimationEvent::Argument::Int: arg = e.intParameter; break;
                case AnimationEvent::Argument::String: arg = e.stringParameter; break;
                case AnimationEvent::Argument::None: break;
            }
            // The method wants an argument and the event names none. It was counted as a receiver
            // already, so only this message appears.
            if (!arg.has_value()) {
                ReportOnce(fmt::format("AnimationEvent \"{}\" of state \"{}\": the method needs an argument", e.function, s.name));
                continue;
            }
            m->invoke(*c, &arg);
        }
        // All receivers of one event are served even if one of them switches the state; the test
        // after this holds back only the later events.
        if (received == 0)
            ReportOnce(fmt::format("AnimationEvent \"{}\" of state \"{}\" on \"{}\" has no receiver", e.function, s.name,
                                   Object().Name()));
        // A handler that switched the state, the controller, or this animator off ends the
        // old state's events for this frame.
        if (generation != m_generation || controller != m_Controller || !IsActiveAndEnabled()) return;
    }
}

}  // namespace platform

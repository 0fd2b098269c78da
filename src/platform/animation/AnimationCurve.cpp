/*
 * Stores keyframes and reads a value between them by cubic Hermite interpolation. The constructor,
 * SetKeys and AddKey all end in Sort, because Evaluate finds its segment by binary search and
 * needs the keys in time order. Decode fills a curve from JSON through SetKeys, so authored keys
 * may come in any order.
 */
#include "platform/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "platform/data/FieldCodec.h"

namespace platform {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) { Sort(); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    m_keys = std::move(keys);
    Sort();
}

void AnimationCurve::AddKey(const Keyframe& key) {
    m_keys.push_back(key);
    Sort();
}

void AnimationCurve::Sort() {
    // The stable sort keeps keys of equal time in the order given, so two keys at one time form a
    // jump from the first value to the second.
    std::stable_sort(m_keys.begin(), m_keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) return 0.0f;
    // NaN fails both comparisons below and would make the search return the end iterator, which
    // must not be dereferenced.
    if (std::isnan(time)) return m_keys.front().value;
    if (time <= m_keys.front().time) return m_keys.front().value;
    if (time >= m_keys.back().time) return m_keys.back().value;
    // First key strictly after `time`; the segment is [k0, k1).
    const auto it = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
    // The early returns leave only times strictly between the first and last key, so the search
    // finds a key that has another before it.
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    const float span = k1.time - k0.time;
    if (span <= 0.0f) return k1.value;
    // A stepped key (infinite tangent) holds its value until the next one.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    const float s = (time - k0.time) / span;
    // The h00 and h01 weights blend the two values, h10 and h11 the slopes, which are scaled by
    // span because s runs from 0 to 1. With flat keys (0, 0) and (2, 10), time 0.5 gives s = 0.25,
    // h01 = 0.15625 and a result of 1.5625.
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Tangents equal to the slope between the keys reduce the cubic to a straight line: (0, 0) to
    // (2, 10) uses 5. Equal times would divide by zero, so they take a slope of 0.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

void Decode(AnimationCurve& out, const Json& v, LoadContext& ctx) {
    static const StructCodec<Keyframe> keyCodec = StructCodec<Keyframe>()
                                                      .Field("time", &Keyframe::time)
                                                      .Field("value", &Keyframe::value)
                                                      .Field("inTangent", &Keyframe::inTangent)
                                                      .Field("outTangent", &Keyframe::outTangent);
    // Collected apart from the curve and handed over at the end; an object without "keys" gives an
    // empty curve.
    std::vector<Keyframe> keys;
    JsonForEachMember(v, ctx, [&](const std::string& name, const Json& value) {
        FieldScope scope(ctx, name);
        if (name != "keys") ctx.Fail("unknown field \"" + name + "\" (a curve has \"keys\")");
        const std::size_t n = JsonArraySize(value, ctx);
        keys.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            FieldScope item(ctx, ElementName(i));
            const Json& key = JsonArrayAt(value, i);
            if (!JsonMember(key, "time", ctx) || !JsonMember(key, "value", ctx))
                ctx.Fail("a key needs \"time\" and \"value\"");
            keyCodec.Decode(keys[i], key, ctx);
        }
    });
    out.SetKeys(std::move(keys));
}

}  // namespace platform

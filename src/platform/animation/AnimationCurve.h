#pragma once
#include <vector>

#include "platform/data/LoadContext.h"

namespace platform {

/// One key of a curve: the value at `time` and the slopes arriving at (`inTangent`) and
/// leaving (`outTangent`) it. An infinite out tangent holds the key's value until the next key.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

/// A value over time through keyframes, cubic Hermite between neighbouring keys and held
/// at the end values before the first and after the last key. An empty curve reads 0.
class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys are kept sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return m_keys; }
    void SetKeys(std::vector<Keyframe> keys);
    void AddKey(const Keyframe& key);
    std::size_t Length() const { return m_keys.size(); }
    bool Empty() const { return m_keys.empty(); }

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// Flat at both ends, an S between them.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    /// The same value from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float value);

private:
    void Sort();
    std::vector<Keyframe> m_keys;
};

/// `{"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 1}, ...]}`.
void Decode(AnimationCurve& out, const Json& v, LoadContext& ctx);

}  // namespace platform

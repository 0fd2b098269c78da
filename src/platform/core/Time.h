#pragma once

namespace platform {

/// Game time of the running engine. During a physics step, `time` and `deltaTime`
/// read the step's values; elsewhere the frame's.
class Time {
public:
    static float time() { return static_cast<float>(s_time); }
    static double timeAsDouble() { return s_time; }
    static float deltaTime() { return s_deltaTime; }
    static float fixedDeltaTime() { return s_fixedDeltaTime; }
    static int frameCount() { return s_frameCount; }
    /// The frame's real time, which runs on while the application is paused.
    static float unscaledDeltaTime() { return s_unscaledDeltaTime; }

private:
    friend class Engine;
    static inline double s_time = 0.0;
    static inline float s_deltaTime = 0.0f;
    static inline float s_fixedDeltaTime = 0.02f;
    static inline int s_frameCount = 0;
    static inline float s_unscaledDeltaTime = 0.0f;
};

}  // namespace platform

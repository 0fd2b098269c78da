#pragma once
#include <memory>
#include <vector>

namespace platform {

/// The device's vibrator. The window build installs an SDL rumble backend where a device
/// has one; otherwise (headless, tests) vibrations are only recorded.
class HapticBackend {
public:
    virtual ~HapticBackend() = default;
    virtual bool HasVibrator() const = 0;
    virtual void Vibrate(int milliseconds) = 0;
};

/// Records every vibration; `hasVibrator` decides what `CanVibrate` answers.
class RecordingHaptics : public HapticBackend {
public:
    explicit RecordingHaptics(bool hasVibrator = true) : m_hasVibrator(hasVibrator) {}
    bool HasVibrator() const override { return m_hasVibrator; }
    void Vibrate(int milliseconds) override { m_played.push_back(milliseconds); }
    const std::vector<int>& Played() const { return m_played; }

private:
    bool m_hasVibrator;
    std::vector<int> m_played;
};

/// The haptic service the game talks to: initialisation, whether the device can vibrate,
/// and two vibrations, the pop (50 ms) and the peek (100 ms).
class Haptics {
public:
    static constexpr int c_PopMilliseconds = 50;
    static constexpr int c_PeekMilliseconds = 100;

    static void Initialize();
    static bool IsInitialized();
    static bool CanVibrate();
    static void Pop();
    static void Peek();

    /// Replaces the backend (null restores a recording one with a vibrator); returns the
    /// one installed.
    static HapticBackend& SetBackend(std::unique_ptr<HapticBackend> backend);
    static HapticBackend& Backend();
};

}  // namespace platform

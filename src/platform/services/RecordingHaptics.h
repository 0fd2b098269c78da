/*
 * Stores vibration lengths in call order, so a test can read them back; they are recorded even
 * when the object reports no vibrator, because the flag never gates `Vibrate`.
 */
#pragma once
#include <vector>

#include "platform/services/HapticBackend.h"

namespace platform {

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

}  // namespace platform

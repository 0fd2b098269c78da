#pragma once
#include <memory>

#include "platform/services/HapticBackend.h"
#include "platform/services/RecordingHaptics.h"

namespace platform {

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

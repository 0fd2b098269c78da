#pragma once

namespace platform {

/// The device's vibrator. The window build installs an SDL rumble backend where a device
/// has one; otherwise (headless, tests) vibrations are only recorded.
class HapticBackend {
public:
    virtual ~HapticBackend() = default;
    virtual bool HasVibrator() const = 0;
    virtual void Vibrate(int milliseconds) = 0;
};

}  // namespace platform

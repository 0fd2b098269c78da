#pragma once
#include <memory>

#include "platform/services/Haptics.h"

namespace platform {

/// Vibrates through SDL's rumble on the first haptic device, when the machine has one.
class SdlHaptics : public HapticBackend {
public:
    /// A backend for the first rumble-capable device, or null when there is none.
    static std::unique_ptr<SdlHaptics> OpenFirst();
    ~SdlHaptics() override;

    bool HasVibrator() const override { return true; }
    void Vibrate(int milliseconds) override;

private:
    explicit SdlHaptics(void* device) : m_device(device) {}
    void* m_device;  // SDL_Haptic*
};

}  // namespace platform

/*
 * Sends the two vibrations to a single installed backend, a recording one at first. The slot is
 * never left null, because SetBackend replaces null with a new recorder, so the other methods use
 * it unchecked.
 */
#include "platform/services/Haptics.h"

namespace platform {
namespace {
std::unique_ptr<HapticBackend>& Slot() {
    static std::unique_ptr<HapticBackend> backend = std::make_unique<RecordingHaptics>();
    return backend;
}
bool g_initialized = false;
}  // namespace

void Haptics::Initialize() { g_initialized = true; }
bool Haptics::IsInitialized() { return g_initialized; }
bool Haptics::CanVibrate() { return Slot()->HasVibrator(); }
void Haptics::Pop() {
    if (CanVibrate()) Slot()->Vibrate(c_PopMilliseconds);
}
void Haptics::Peek() {
    if (CanVibrate()) Slot()->Vibrate(c_PeekMilliseconds);
}

HapticBackend& Haptics::SetBackend(std::unique_ptr<HapticBackend> backend) {
    // The assignment destroys the previous backend, so references to it end here.
    Slot() = backend ? std::move(backend) : std::make_unique<RecordingHaptics>();
    return *Slot();
}
HapticBackend& Haptics::Backend() { return *Slot(); }

}  // namespace platform

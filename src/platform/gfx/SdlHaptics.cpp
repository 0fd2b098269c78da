/*
 * Finds the first haptic device that can rumble, keeps it open for the object's life and plays
 * timed rumbles on it.
 */
#include "platform/gfx/SdlHaptics.h"

#include <SDL.h>

namespace platform {

std::unique_ptr<SdlHaptics> SdlHaptics::OpenFirst() {
    if (!(SDL_WasInit(SDL_INIT_HAPTIC) & SDL_INIT_HAPTIC) && SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* device = SDL_HapticOpen(i);
        if (!device) continue;
        // Rumble must be initialised before it can be played.
        if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0)
            return std::unique_ptr<SdlHaptics>(new SdlHaptics(device));
        // Closed before trying the next, since no object will own it.
        SDL_HapticClose(device);
    }
    return nullptr;
}

SdlHaptics::~SdlHaptics() { SDL_HapticClose(static_cast<SDL_Haptic*>(m_device)); }

void SdlHaptics::Vibrate(int milliseconds) {
    // Strength is on a scale from 0 to 1.
    SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(m_device), 0.75f, static_cast<Uint32>(milliseconds));
}

}  // namespace platform

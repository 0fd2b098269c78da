#pragma once
#include <functional>
#include <string>

namespace platform {

/// The social-network service, realised locally: initialisation and app activations are
/// recorded in memory and appended as JSON lines to a file when one is set.
class SocialService {
public:
    static bool IsInitialized();
    /// Initialises; `onInitialized` runs when done (at once here, unless completion is held).
    static void Init(std::function<void()> onInitialized);
    static void ActivateApp();
    static int Activations();
    static int Initializations();

    /// Tests: hold completion of the next initialisations (a network that never answers).
    static void SetHoldCompletion(bool hold);
    static void SetOutputFile(std::string path);
    static void Reset();
};

}  // namespace platform

#pragma once
#include "platform/scene/Component.h"

/// Asks for tracking permission on platforms that require it; on Android there is nothing
/// to ask, so it does nothing.
class AppTrackingTransparencyHelper : public platform::Behaviour {};

#pragma once
#include <string>

#include "platform/core/LocalClock.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

/// Re-engagement reminders: at every start the three notifications that fire one, two and
/// three days later are replaced, so a player who keeps coming back never sees one.
class LocalNotificationHelper : public platform::Behaviour {
public:
    enum class NotificationID { D1 = 0, D2 = 1, D3 = 2 };

    static constexpr const char* c_ChannelId = "default_id";
    static constexpr const char* c_SmallIcon = "icon_0";
    static constexpr const char* c_Title = "Cartbrawl battle is ON!";
    static constexpr const char* c_Text = "The mall is full of products! Come fight for the best offers!";

    static void Register(platform::TypeRegistry& registry);
    /// The start-up creator: a new object "LocalNotificationHelper" carrying this component.
    static void Create();

    /// Registers the channel, then schedules the notification under `id` on it.
    static void SendNotification(int id, platform::LocalClock::TimePoint fireTime, const std::string& title,
                                 const std::string& text);
    static void CancelNotification(int id);
    /// Cancels D1, D2 and D3, each only while it is still scheduled.
    static void CancelAllScheduledNotifications();

    void Start() override;
};

/*
 * Schedules reminders counted from the current start of the app. A start-up creator makes the
 * component, and its Start replaces the reminders left by the previous run. The numeric values of
 * NotificationID are the ids used in that loop, so the two have to stay in step.
 */
#include "cartbrawl/services/LocalNotificationHelper.h"

#include "platform/core/LocalTime.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/services/NotificationService.h"

void LocalNotificationHelper::Register(platform::TypeRegistry& registry) {
    registry.Component<LocalNotificationHelper>("LocalNotificationHelper");
    platform::SceneManager::AddStaticCreator("LocalNotificationHelper", &LocalNotificationHelper::Create);
}

void LocalNotificationHelper::Create() {
    platform::World::Current().CreateObject("LocalNotificationHelper").AddComponent<LocalNotificationHelper>();
}

void LocalNotificationHelper::Start() {
    // Day 1 uses id 0, which is D1, and day 3 uses id 2, which is D3. A start on Monday sets
    // reminders for Tuesday, Wednesday and Thursday.
    for (int day = 1; day <= 3; ++day) {
        const int id = day - 1;
        // Cancelling first removes the reminder an earlier start left under this id, which would
        // otherwise still carry its old time.
        CancelNotification(id);
        const auto fireTime = platform::LocalTime::AddDays(platform::LocalClock::Now(), day);
        SendNotification(id, fireTime, c_Title, c_Text);
    }
}

void LocalNotificationHelper::SendNotification(int id, platform::LocalClock::TimePoint fireTime, const std::string& title,
                                               const std::string& text) {
    // Android 8 and later do not show a notification whose channel does not exist, so the channel
    // is registered before anything is sent on it.
    platform::NotificationChannel channel;
    channel.id = c_ChannelId;
    channel.name = "default";
    channel.description = "default channel";
    channel.importance = platform::NotificationImportance::Default;
    channel.canShowBadge = true;
    channel.enableLights = true;
    channel.enableVibration = true;
    channel.lockScreenVisibility = platform::LockScreenVisibility::Public;
    channel.canBypassDnd = false;
    platform::NotificationService::RegisterChannel(channel);

    platform::LocalNotification notification;
    // Has to be the id of the channel registered above, which is why both come from one constant.
    notification.channel = c_ChannelId;
    notification.id = id;
    notification.title = title;
    notification.text = text;
    notification.smallIcon = c_SmallIcon;
    notification.fireTime = fireTime;
    // Removes the notification once the player taps it.
    notification.autoCancel = true;
    platform::NotificationService::Send(notification);
}

void LocalNotificationHelper::CancelNotification(int id) { platform::NotificationService::Cancel(id); }

void LocalNotificationHelper::CancelAllScheduledNotifications() {
    // Start cancels without asking for the status, while this loop leaves an id in any other state
    // untouched.
    for (NotificationID id : {NotificationID::D1, NotificationID::D2, NotificationID::D3})
        if (platform::NotificationService::Status(static_cast<int>(id)) == platform::NotificationStatus::Scheduled)
            CancelNotification(static_cast<int>(id));
}

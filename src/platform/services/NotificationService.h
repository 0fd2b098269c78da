#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/LocalClock.h"

namespace platform {

enum class NotificationImportance { None, Min, Low, Default, High };
enum class LockScreenVisibility { Secret, Private, Public };
enum class NotificationStatus { Unknown, Scheduled, Delivered };

/// A channel notifications are sent on, with how the device presents them.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    bool canShowBadge = true;
    bool enableLights = false;
    bool enableVibration = false;
    LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Public;
    bool canBypassDnd = false;
    /// Empty: the service's own vibration pattern.
    std::vector<long> vibrationPattern;
};

/// One notification, scheduled or delivered.
struct LocalNotification {
    std::string channel;
    int id = 0;
    std::string title;
    std::string text;
    std::string smallIcon;
    LocalClock::TimePoint fireTime{};
    bool autoCancel = true;
    /// When it was delivered; unset while it is scheduled.
    LocalClock::TimePoint deliveredAt{};
};

/// The device's local notification service, realised as a schedule persisted in the data
/// folder (`notifications.json`). Every change is written at once, to a temporary file that
/// is flushed and renamed over the old one, so a kill never leaves half a schedule. Fire
/// times are stored as local ISO 8601 texts with their UTC offset. A notification whose fire
/// time has passed is delivered when the service opens at the next start: moved from the
/// schedule to the delivered list and written to the log. A file that cannot be read is
/// reported, moved aside as `notifications.json.damaged-<UTC time>` and replaced by an empty
/// schedule; no other file of the folder is touched.
class NotificationService {
public:
    static constexpr const char* kFileName = "notifications.json";

    /// Opens the schedule of `folder` (which must exist) and delivers what is due.
    static void Open(const std::filesystem::path& folder);
    /// Loads the schedule of `folder` without delivering or writing anything (to show it).
    static void OpenReadOnly(const std::filesystem::path& folder);
    /// Back to an empty schedule kept in memory only.
    static void Close();

    static void RegisterChannel(const NotificationChannel& channel);
    /// Schedules `notification` under its id, replacing a scheduled one with the same id.
    /// A channel that was never registered is refused (logged).
    static void Send(const LocalNotification& notification);
    /// Cancels the scheduled notification with that id; delivered ones stay in the history.
    static void Cancel(int id);
    static NotificationStatus Status(int id);
    /// Delivers every scheduled notification whose fire time is not after the local clock's
    /// now; returns how many.
    static int DeliverDue();

    static const std::vector<NotificationChannel>& Channels();
    /// Scheduled notifications, by fire time.
    static const std::vector<LocalNotification>& Scheduled();
    static const std::vector<LocalNotification>& Delivered();
    /// The schedule as lines of text, for `cartbrawl --notifications`.
    static std::string Describe();
    static const std::filesystem::path& FilePath();
    /// Where a damaged file was moved on opening; empty when none was.
    static const std::filesystem::path& DamagedCopy();
};

}  // namespace platform

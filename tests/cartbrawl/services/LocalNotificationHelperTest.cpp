/*
 * Tests the daily reminders by acting out app starts at chosen times against a schedule kept in a
 * temporary folder. Each start sets a fake clock, opens the service on the folder, which delivers
 * what is due, and then runs the helper for a frame, which replaces the schedule with three new
 * reminders. The folder lasts for the whole test, so one start finds what the previous one left in
 * notifications.json. The last test stands apart and checks the ISO time texts that the schedule
 * is written in.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cartbrawl/services/LocalNotificationHelper.h"
#include "platform/core/LocalClock.h"
#include "platform/core/LocalTime.h"
#include "platform/services/NotificationService.h"
#include "support/SceneTestContext.h"

namespace fs = std::filesystem;
using platform::LocalTime;
using platform::NotificationService;
using TimePoint = platform::LocalClock::TimePoint;

namespace {

/// A local date and time on the machine's own zone.
TimePoint Local(int year, int month, int day, int hour, int minute) {
    std::tm parts{};
    // std::tm counts years from 1900 and months from 0, so March 2026 becomes 126 and 2.
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    // -1 leaves it to mktime to work out whether summer time applies on that date; a fixed 0 would
    // put summer dates an hour off in zones that use it.
    parts.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&parts));
}

// Returns the whole file as text, or an empty string when it can't be opened.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LocalNotificationHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the six X characters, so it needs a writable buffer.
        // The result points into `pattern` and is copied into `folder` before `pattern` goes away.
        std::string pattern = (fs::temp_directory_path() / "notifications-test-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        NotificationService::Open(folder);
    }
    void TearDown() override {
        NotificationService::Close();
        // The clock function installed by SetClock captures this fixture, so it has to be taken
        // out before the fixture is destroyed.
        platform::LocalClock::Set({});
        fs::remove_all(folder);
    }
    void SetClock(TimePoint now) {
        clock = now;
        // Reads the member at each call instead of a copied value, so the service sees whatever
        // `clock` holds at that moment.
        platform::LocalClock::Set([this] { return clock; });
    }
    /// One app start at `now`: the service opens (delivering what is due), then the helper
    /// made by the start-up creator runs before its first frame.
    void StartApp(TimePoint now) {
        // The clock comes first because opening the service uses it to decide which reminders are
        // due.
        SetClock(now);
        NotificationService::Open(folder);
        // The context ends with this function, as an app's objects do when it closes; only the
        // service and its folder carry the schedule on to the next start.
        test::SceneTestContext ctx;
        ctx.World().CreateObject("LocalNotificationHelper").AddComponent<LocalNotificationHelper>();
        ctx.Step();
    }
    std::vector<std::string> FireTimes() const {
        std::vector<std::string> out;
        // The first 19 characters are the date and time down to the second. Cutting off the UTC
        // offset keeps the expected texts the same in every time zone.
        for (const auto& n : NotificationService::Scheduled()) out.push_back(LocalTime::FormatIso(n.fireTime).substr(0, 19));
        return out;
    }

    fs::path folder;
    TimePoint clock{};
};

TEST_F(LocalNotificationHelperTest, AStartAtHalfPastNineSchedulesHalfPastNineOnEachOfTheNextThreeDays) {
    StartApp(Local(2026, 3, 10, 21, 30));
    EXPECT_EQ(FireTimes(), (std::vector<std::string>{"2026-03-11T21:30:00", "2026-03-12T21:30:00", "2026-03-13T21:30:00"}));
    // Ids run 0, 1, 2 in the order of firing; the later tests rely on this when they ask for a
    // reminder by id.
    int expectedId = 0;
    for (const auto& n : NotificationService::Scheduled()) {
        EXPECT_EQ(n.id, expectedId++);
        EXPECT_EQ(n.channel, "default_id");
        EXPECT_EQ(n.smallIcon, "icon_0");
        EXPECT_EQ(n.title, "Cartbrawl battle is ON!");
        EXPECT_EQ(n.text, "The mall is full of products! Come fight for the best offers!");
        EXPECT_TRUE(n.autoCancel);
    }
    ASSERT_EQ(NotificationService::Channels().size(), 1u);
    const platform::NotificationChannel& channel = NotificationService::Channels().front();
    EXPECT_EQ(channel.id, "default_id");
    EXPECT_EQ(channel.name, "default");
    EXPECT_EQ(channel.description, "default channel");
    EXPECT_EQ(channel.importance, platform::NotificationImportance::Default);
    EXPECT_TRUE(channel.canShowBadge);
    EXPECT_TRUE(channel.enableLights);
    EXPECT_TRUE(channel.enableVibration);
    EXPECT_EQ(channel.lockScreenVisibility, platform::LockScreenVisibility::Public);
    EXPECT_FALSE(channel.canBypassDnd);
    EXPECT_TRUE(channel.vibrationPattern.empty());

    // What the file holds is what the next start reads back.
    const std::string text = Read(folder / "notifications.json");
    EXPECT_NE(text.find("\"fireTime\": \"2026-03-11T21:30:00"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(folder / "notifications.json.tmp"));
    // Closing and opening again makes sure the three reminders counted below come from the file
    // and not from memory.
    NotificationService::Close();
    NotificationService::OpenReadOnly(folder);
    EXPECT_EQ(FireTimes().size(), 3u);
}

TEST_F(LocalNotificationHelperTest, TwoStartsOnOneDayLeaveThreeTimedFromTheSecond) {
    StartApp(Local(2026, 5, 4, 9, 0));
    // The first start planned 09:00 on 5, 6 and 7 May. None of these is due yet at 18:15 on 4 May,
    // so they must be cancelled, not delivered; if they were kept, six would be listed.
    StartApp(Local(2026, 5, 4, 18, 15));
    EXPECT_EQ(FireTimes(), (std::vector<std::string>{"2026-05-05T18:15:00", "2026-05-06T18:15:00", "2026-05-07T18:15:00"}));
    EXPECT_TRUE(NotificationService::Delivered().empty());
}

TEST_F(LocalNotificationHelperTest, StartsWithinADayOfEachOtherNeverDeliverOne) {
    TimePoint t = Local(2026, 6, 1, 12, 0);
    for (int start = 0; start < 5; ++start) {
        StartApp(t);
        // Each start comes an hour before the earliest reminder of the one before: a start on 1
        // June at 12:00 plans 2 June at 12:00, and the next start is on 2 June at 11:00.
        t += std::chrono::hours(23);
    }
    EXPECT_TRUE(NotificationService::Delivered().empty());
    EXPECT_EQ(NotificationService::Scheduled().size(), 3u);
}

TEST_F(LocalNotificationHelperTest, RemindersThatCameDueWhileClosedAreDeliveredAndLoggedAtTheNextStart) {
    StartApp(Local(2026, 7, 1, 10, 0));
    // Capturing begins after the first start, so the delivery lines found below belong to the
    // second. The first planned 10:00 on 2, 3 and 4 July; by 11:00 on 3 July ids 0 and 1 are past,
    // while id 2 is still ahead and gets replaced.
    platform::LogCapture log;
    StartApp(Local(2026, 7, 3, 11, 0));  // the first two have fired meanwhile
    ASSERT_EQ(NotificationService::Delivered().size(), 2u);
    EXPECT_EQ(NotificationService::Delivered()[0].id, 0);
    EXPECT_EQ(NotificationService::Delivered()[1].id, 1);
    EXPECT_TRUE(log.Contains("[Notifications] delivered 0"));
    EXPECT_TRUE(log.Contains("[Notifications] delivered 1"));
    // ... and the start-up then put all three ahead again.
    EXPECT_EQ(FireTimes(), (std::vector<std::string>{"2026-07-04T11:00:00", "2026-07-05T11:00:00", "2026-07-06T11:00:00"}));
}

TEST_F(LocalNotificationHelperTest, CancellingAllLeavesADeliveredNotificationAlone) {
    StartApp(Local(2026, 8, 1, 8, 0));
    // The first reminder was due at 08:00 on this day and the next is due a day later, so exactly
    // one is delivered.
    SetClock(Local(2026, 8, 2, 8, 30));
    ASSERT_EQ(NotificationService::DeliverDue(), 1);
    LocalNotificationHelper::CancelAllScheduledNotifications();
    EXPECT_TRUE(NotificationService::Scheduled().empty());
    ASSERT_EQ(NotificationService::Delivered().size(), 1u);
    EXPECT_EQ(NotificationService::Status(0), platform::NotificationStatus::Delivered);
    // A cancelled reminder leaves no status of its own behind: its id reads as one the service
    // doesn't know.
    EXPECT_EQ(NotificationService::Status(1), platform::NotificationStatus::Unknown);
}

TEST_F(LocalNotificationHelperTest, ADamagedScheduleIsKeptAsideAndReplacedAndTheProgressFileIsUntouched) {
    const std::string prefs = R"({"version": 1, "ints": {"GAMES_PLAYED": 4}})";
    std::ofstream(folder / "prefs.json") << prefs;
    // Three kinds of damage: text that breaks off and can't be parsed, valid JSON that is a list
    // instead of an object, and the right outline with a text where an id belongs.
    for (const char* damaged : {"{\"channels\": [", "[1, 2]", R"({"channels": [], "scheduled": [{"id": "x"}], "delivered": []})"}) {
        SCOPED_TRACE(damaged);
        // Truncating replaces the good schedule that the round before has written, so each round
        // starts from damage.
        std::ofstream(folder / "notifications.json", std::ios::trunc) << damaged;
        platform::LogCapture log;
        StartApp(Local(2026, 9, 1, 20, 0));
        ASSERT_FALSE(NotificationService::DamagedCopy().empty());
        EXPECT_EQ(Read(NotificationService::DamagedCopy()), damaged);
        EXPECT_TRUE(log.Contains("is damaged"));
        EXPECT_EQ(FireTimes().size(), 3u);
        EXPECT_EQ(Read(folder / "prefs.json"), prefs);
        fs::remove(NotificationService::DamagedCopy());
    }
}

TEST(LocalTime, IsoTextsCarryTheOffsetAndReadBackToTheSameMoment) {
    // timegm reads the parts as UTC, unlike mktime in Local, so the expected moments don't depend
    // on the machine's zone.
    const auto utc = [](int h, int m) {
        std::tm parts{};
        parts.tm_year = 126;
        parts.tm_mon = 11;
        parts.tm_mday = 25;
        parts.tm_hour = h;
        parts.tm_min = m;
        return std::chrono::system_clock::from_time_t(timegm(&parts));
    };
    // The offset is subtracted to reach UTC: 21:30 at +01:00 is 20:30, and 21:30 at -05:30 is
    // 03:00 on the following day.
    const std::pair<const char*, TimePoint> cases[] = {
        {"2026-12-25T21:30:00+01:00", utc(20, 30)},
        {"2026-12-25T21:30:00-05:30", utc(21, 30) + std::chrono::minutes(5 * 60 + 30)},
        {"2026-12-25T21:30:00Z", utc(21, 30)}};
    for (const auto& [text, moment] : cases) EXPECT_EQ(*LocalTime::ParseIso(text), moment) << text;
    // An empty text, a date without a time, a month 13, an offset cut short and a plain word each
    // give an empty result.
    for (const char* bad : {"", "2026-12-25", "2026-13-01T00:00:00", "2026-12-25T21:30:00+1", "soon"})
        EXPECT_FALSE(LocalTime::ParseIso(bad).has_value()) << bad;
    const TimePoint now = Local(2026, 12, 25, 21, 30);
    EXPECT_EQ(*LocalTime::ParseIso(LocalTime::FormatIso(now)), now);
    EXPECT_EQ(LocalTime::FormatIso(now).substr(0, 19), "2026-12-25T21:30:00");
}

}  // namespace

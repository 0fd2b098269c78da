/*
 * Keeps notification channels, the pending schedule and the delivered list in one static state,
 * mirrored in a JSON file. Opening a folder resets the state and loads the file; after that, each
 * change made through the service rewrites the whole file. Notifications move from scheduled to
 * delivered only when DeliverDue runs, at Open or when called. A channel has to be registered
 * before anything can be sent on it.
 */
#include "platform/services/NotificationService.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/LocalTime.h"
#include "platform/core/Log.h"
#include "platform/services/AtomicFile.h"

namespace platform {
namespace {
using nlohmann::json;

// An empty file path or the readOnly flag turns saving off, and the lists then live in memory
// only. The damagedCopy path is set only when a broken file was moved aside by the latest open.
struct State {
    std::filesystem::path file;
    std::filesystem::path damagedCopy;
    bool readOnly = false;
    std::vector<NotificationChannel> channels;
    std::vector<LocalNotification> scheduled;
    std::vector<LocalNotification> delivered;
};

State& S() {
    static State state;
    return state;
}

// Both tables serve writing and reading, so changing a name makes files that hold the old one fail
// to load. The first entry is also the fallback of NameOf.
const std::vector<std::pair<std::string, NotificationImportance>> kImportance{
    {"none", NotificationImportance::None}, {"min", NotificationImportance::Min},
    {"low", NotificationImportance::Low},   {"default", NotificationImportance::Default},
    {"high", NotificationImportance::High}};
const std::vector<std::pair<std::string, LockScreenVisibility>> kVisibility{
    {"secret", LockScreenVisibility::Secret},
    {"private", LockScreenVisibility::Private},
    {"public", LockScreenVisibility::Public}};

template <class E>
std::string NameOf(const std::vector<std::pair<std::string, E>>& names, E value) {
    for (const auto& [name, v] : names)
        if (v == value) return name;
    // A value missing from the table is written as the first name, "none" or "secret" here, so
    // that saving still yields a file Load accepts.
    return names.front().first;
}
template <class E>
E ValueOf(const std::vector<std::pair<std::string, E>>& names, const std::string& name) {
    for (const auto& [n, v] : names)
        if (n == name) return v;
    // Reading is stricter than writing: the exception ends up in Load, which then treats the whole
    // file as damaged.
    throw std::runtime_error("unknown value \"" + name + "\"");
}

// The keys must match those ChannelFrom asks for, since it requires each of them.
json ToJson(const NotificationChannel& c) {
    return {{"id", c.id},
            {"name", c.name},
            {"description", c.description},
            {"importance", NameOf(kImportance, c.importance)},
            {"showBadge", c.canShowBadge},
            {"lights", c.enableLights},
            {"vibration", c.enableVibration},
            {"lockScreenVisibility", NameOf(kVisibility, c.lockScreenVisibility)},
            {"bypassDnd", c.canBypassDnd},
            {"vibrationPattern", c.vibrationPattern}};
}

json ToJson(const LocalNotification& n, bool delivered) {
    json j = {{"channel", n.channel},     {"id", n.id},
              {"title", n.title},         {"text", n.text},
              {"icon", n.smallIcon},      {"fireTime", LocalTime::FormatIso(n.fireTime)},
              {"autoCancel", n.autoCancel}};
    // Written only for the delivered list; NotificationFrom requires the key when given the same
    // flag.
    if (delivered) j["deliveredAt"] = LocalTime::FormatIso(n.deliveredAt);
    return j;
}

LocalClock::TimePoint TimeOf(const json& j, const char* key) {
    const std::optional<LocalClock::TimePoint> t = LocalTime::ParseIso(j.at(key).get<std::string>());
    if (!t) throw std::runtime_error(fmt::format("\"{}\" is not an ISO 8601 time", key));
    return *t;
}

NotificationChannel ChannelFrom(const json& j) {
    // A missing key makes at() throw, and a value of the wrong type, such as text for a flag,
    // makes get() throw. One incomplete entry therefore rejects the whole file. A new required key
    // would do the same to files written before it.
    NotificationChannel c;
    c.id = j.at("id").get<std::string>();
    c.name = j.at("name").get<std::string>();
    c.description = j.at("description").get<std::string>();
    c.importance = ValueOf(kImportance, j.at("importance").get<std::string>());
    c.canShowBadge = j.at("showBadge").get<bool>();
    c.enableLights = j.at("lights").get<bool>();
    c.enableVibration = j.at("vibration").get<bool>();
    c.lockScreenVisibility = ValueOf(kVisibility, j.at("lockScreenVisibility").get<std::string>());
    c.canBypassDnd = j.at("bypassDnd").get<bool>();
    c.vibrationPattern = j.at("vibrationPattern").get<std::vector<long>>();
    return c;
}

LocalNotification NotificationFrom(const json& j, bool delivered) {
    LocalNotification n;
    n.channel = j.at("channel").get<std::string>();
    n.id = j.at("id").get<int>();
    n.title = j.at("title").get<std::string>();
    n.text = j.at("text").get<std::string>();
    n.smallIcon = j.at("icon").get<std::string>();
    n.fireTime = TimeOf(j, "fireTime");
    n.autoCancel = j.at("autoCancel").get<bool>();
    if (delivered) n.deliveredAt = TimeOf(j, "deliveredAt");
    return n;
}

void SortSchedule() {
    // The stable sort keeps notifications with the same fire time in the order they were added.
    std::stable_sort(S().scheduled.begin(), S().scheduled.end(),
                     [](const LocalNotification& a, const LocalNotification& b) { return a.fireTime < b.fireTime; });
}

void Save() {
    State& s = S();
    if (s.file.empty() || s.readOnly) return;
    json doc = {{"version", 1}, {"channels", json::array()}, {"scheduled", json::array()}, {"delivered", json::array()}};
    for (const auto& c : s.channels) doc["channels"].push_back(ToJson(c));
    for (const auto& n : s.scheduled) doc["scheduled"].push_back(ToJson(n, false));
    for (const auto& n : s.delivered) doc["delivered"].push_back(ToJson(n, true));
    // A failed write is only logged. The lists in memory keep the change, and the next Save tries
    // again with everything.
    if (std::string error = AtomicFile::Write(s.file, doc.dump(2) + "\n"); !error.empty())
        Log::Error(fmt::format("[Notifications] schedule not saved to \"{}\": {}", s.file.string(), error));
}

/// Reads the file into the state; false (the state left empty) when it is damaged.
bool Load(std::string& why) {
    State& s = S();
    int error = 0;
    const std::optional<std::string> text = AtomicFile::Read(s.file, error);
    if (!text) {
        // A file that does not exist counts as a good, empty schedule, so a first start does not
        // go down the damaged path.
        if (error == ENOENT) return true;  // nothing scheduled yet
        why = std::string("cannot be read: ") + std::strerror(error);
        return false;
    }
    try {
        const json doc = json::parse(*text);
        if (!doc.is_object()) throw std::runtime_error("the top level is not an object");
        // Everything is parsed into a separate object first, so an exception halfway leaves the
        // real lists untouched. Only the three lists are moved over, because the file path and the
        // readOnly flag in the real state are already set.
        State loaded;
        for (const json& c : doc.at("channels")) loaded.channels.push_back(ChannelFrom(c));
        for (const json& n : doc.at("scheduled")) loaded.scheduled.push_back(NotificationFrom(n, false));
        for (const json& n : doc.at("delivered")) loaded.delivered.push_back(NotificationFrom(n, true));
        s.channels = std::move(loaded.channels);
        s.scheduled = std::move(loaded.scheduled);
        s.delivered = std::move(loaded.delivered);
        // The order in the file is not relied on.
        SortSchedule();
        return true;
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
}

void OpenAt(const std::filesystem::path& folder, bool readOnly) {
    // Clears the lists and paths of an earlier open first, so two folders never mix. It has to
    // come before the new path is set, as it resets the whole state.
    NotificationService::Close();
    State& s = S();
    s.file = folder / NotificationService::kFileName;
    s.readOnly = readOnly;
    std::string why;
    if (Load(why)) return;
    // In read-only mode the damaged file stays where it is, and the lists are empty.
    if (readOnly) {
        Log::Error(fmt::format("[Notifications] \"{}\" is damaged: {}", s.file.string(), why));
        return;
    }
    int error = 0;
    if (const auto aside = AtomicFile::SetAside(s.file, error)) {
        s.damagedCopy = *aside;
        Log::Error(fmt::format("[Notifications] \"{}\" is damaged ({}); kept as \"{}\", the schedule starts empty",
                               s.file.string(), why, aside->string()));
    } else {
        // It cannot be moved: leave it as it is and keep this run's schedule in memory.
        Log::Error(fmt::format("[Notifications] \"{}\" is damaged ({}) and could not be moved aside ({}); "
                               "notifications are kept in memory only",
                               s.file.string(), why, std::strerror(error)));
        // With no path, Save returns early, so the damaged file is not overwritten by the new
        // schedule.
        s.file.clear();
    }
}

}  // namespace

void NotificationService::Open(const std::filesystem::path& folder) {
    OpenAt(folder, false);
    // Delivers at once what fell due while the game was not running.
    DeliverDue();
}

// Nothing is delivered here, so overdue notifications still show as scheduled.
void NotificationService::OpenReadOnly(const std::filesystem::path& folder) { OpenAt(folder, true); }

// Drops the state without saving, since the methods that change it save as they go.
void NotificationService::Close() { S() = State{}; }

void NotificationService::RegisterChannel(const NotificationChannel& channel) {
    auto& channels = S().channels;
    auto it = std::find_if(channels.begin(), channels.end(), [&](const auto& c) { return c.id == channel.id; });
    // Registering a known id again replaces the channel in place, keeping its position in the
    // list.
    if (it != channels.end()) *it = channel;
    else channels.push_back(channel);
    Save();
}

void NotificationService::Send(const LocalNotification& notification) {
    State& s = S();
    if (std::none_of(s.channels.begin(), s.channels.end(), [&](const auto& c) { return c.id == notification.channel; })) {
        Log::Error(fmt::format("[Notifications] notification {} refused: no channel \"{}\"", notification.id,
                               notification.channel));
        return;
    }
    // Sending an id that is still pending replaces the old notification. Entries with that id in
    // the delivered list stay as history.
    std::erase_if(s.scheduled, [&](const LocalNotification& n) { return n.id == notification.id; });
    LocalNotification n = notification;
    // Clears any delivery time left over from the caller's copy. A fire time in the past is
    // accepted too: the notification waits in the schedule until the next DeliverDue.
    n.deliveredAt = {};
    s.scheduled.push_back(std::move(n));
    SortSchedule();
    Save();
}

void NotificationService::Cancel(int id) {
    // Only pending notifications can be cancelled, and an unknown id costs no file write.
    if (std::erase_if(S().scheduled, [id](const LocalNotification& n) { return n.id == id; }) > 0) Save();
}

NotificationStatus NotificationService::Status(int id) {
    const State& s = S();
    auto has = [id](const std::vector<LocalNotification>& list) {
        return std::any_of(list.begin(), list.end(), [id](const LocalNotification& n) { return n.id == id; });
    };
    // The schedule is checked first, so an id that was delivered once and then sent again reports
    // Scheduled.
    if (has(s.scheduled)) return NotificationStatus::Scheduled;
    if (has(s.delivered)) return NotificationStatus::Delivered;
    return NotificationStatus::Unknown;
}

int NotificationService::DeliverDue() {
    State& s = S();
    // Read once, so one pass uses a single cutoff and gives its notifications the same delivery
    // time.
    const LocalClock::TimePoint now = LocalClock::Now();
    int count = 0;
    for (auto it = s.scheduled.begin(); it != s.scheduled.end();) {
        // A notification due exactly now is delivered: at 12:00, those for 11:59 and 12:00 go out
        // and 12:01 stays.
        if (it->fireTime > now) {
            ++it;
            continue;
        }
        // Moved out before the erase, which destroys the element and returns the iterator to the
        // next one. As the schedule is sorted, deliveries follow fire time.
        LocalNotification n = std::move(*it);
        it = s.scheduled.erase(it);
        n.deliveredAt = now;
        Log::Info(fmt::format("[Notifications] delivered {} on \"{}\" (due {}): \"{}\" - \"{}\"", n.id, n.channel,
                              LocalTime::FormatIso(n.fireTime), n.title, n.text));
        s.delivered.push_back(std::move(n));
        ++count;
    }
    // One write covers the whole pass, and a pass that delivers nothing leaves the file alone.
    if (count > 0) Save();
    return count;
}

// These accessors return references to the live state, so later calls such as Send, DeliverDue or
// Close change what the caller sees.
const std::vector<NotificationChannel>& NotificationService::Channels() { return S().channels; }
const std::vector<LocalNotification>& NotificationService::Scheduled() { return S().scheduled; }
const std::vector<LocalNotification>& NotificationService::Delivered() { return S().delivered; }
const std::filesystem::path& NotificationService::FilePath() { return S().file; }
const std::filesystem::path& NotificationService::DamagedCopy() { return S().damagedCopy; }

// Builds a readable report with a count line before each list, "0 scheduled" when empty. Delivered
// entries show both the delivery time and the due time, so a late delivery can be seen.
std::string NotificationService::Describe() {
    const State& s = S();
    std::string out = fmt::format("{} scheduled\n", s.scheduled.size());
    for (const auto& n : s.scheduled)
        out += fmt::format("  id {} at {} on \"{}\" icon \"{}\": \"{}\" - \"{}\"\n", n.id, LocalTime::FormatIso(n.fireTime),
                           n.channel, n.smallIcon, n.title, n.text);
    out += fmt::format("{} delivered\n", s.delivered.size());
    for (const auto& n : s.delivered)
        out += fmt::format("  id {} at {} (due {}) on \"{}\": \"{}\"\n", n.id, LocalTime::FormatIso(n.deliveredAt),
                           LocalTime::FormatIso(n.fireTime), n.channel, n.title);
    return out;
}

}  // namespace platform

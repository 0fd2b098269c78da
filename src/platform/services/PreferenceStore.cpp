#include "platform/services/PreferenceStore.h"
#include "platform/services/PersistentStorage.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/LocalClock.h"
#include "platform/core/Log.h"

namespace platform {
namespace {
using nlohmann::json;

std::unique_ptr<PreferenceStore>& InstanceSlot() {
    static std::unique_ptr<PreferenceStore> instance;
    return instance;
}

std::string ErrnoText(int error) { return std::strerror(error); }

/// Reads a whole file. nullopt with `error` set when it is missing (ENOENT) or unreadable.
std::optional<std::string> ReadWhole(const std::filesystem::path& file, int& error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return std::nullopt;
    }
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

bool WriteWhole(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string UtcStamp() {
    const std::time_t t = std::chrono::system_clock::to_time_t(LocalClock::Now());
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

/// Why the parsed document is not a preference file, or empty when it is one.
std::string Check(const json& doc) {
    if (!doc.is_object()) return "the top level is not an object";
    for (const char* section : {"ints", "floats", "strings"})
        if (doc.contains(section) && !doc[section].is_object())
            return fmt::format("\"{}\" is not an object", section);
    return {};
}
}  // namespace

PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(std::filesystem::path folder)
    : m_folder(std::move(folder)), m_file(m_folder / kFileName) {
    Load();
}

PreferenceStore::~PreferenceStore() = default;

PreferenceStore& PreferenceStore::Instance() {
    auto& slot = InstanceSlot();
    if (!slot) slot = std::make_unique<PreferenceStore>();
    return *slot;
}

PreferenceStore& PreferenceStore::OpenInstance(const std::filesystem::path& folder) {
    InstanceSlot() = std::make_unique<PreferenceStore>(folder);
    return *InstanceSlot();
}

void PreferenceStore::CloseInstance() { InstanceSlot().reset(); }

void PreferenceStore::Load() {
    int error = 0;
    const std::optional<std::string> text = ReadWhole(m_file, error);
    if (!text) {
        if (error == ENOENT) return;  // first run
        SetAside("cannot be read: " + ErrnoText(error));
        return;
    }
    json doc;
    try {
        doc = json::parse(*text);
    } catch (const json::exception& e) {
        SetAside(std::string("is not valid JSON: ") + e.what());
        return;
    }
    if (std::string why = Check(doc); !why.empty()) {
        SetAside(why);
        return;
    }
    std::map<std::string, Value, std::less<>> values;
    auto add = [&](const std::string& key, Value v) -> bool { return values.emplace(key, std::move(v)).second; };
    std::string why;
    if (doc.contains("ints"))
        for (const auto& [key, v] : doc["ints"].items()) {
            if (!v.is_number_integer() || v.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                v.get<std::int64_t>() > std::numeric_limits<int>::max()) {
                why = fmt::format("int \"{}\" is not a whole number in range", key);
                break;
            }
            if (!add(key, static_cast<int>(v.get<std::int64_t>()))) why = fmt::format("key \"{}\" appears twice", key);
        }
    if (why.empty() && doc.contains("floats"))
        for (const auto& [key, v] : doc["floats"].items()) {
            if (!v.is_number() || !std::isfinite(static_cast<float>(v.get<double>()))) {
                why = fmt::format("float \"{}\" is not a finite number", key);
                break;
            }
            if (!add(key, static_cast<float>(v.get<double>()))) why = fmt::format("key \"{}\" appears twice", key);
        }
    if (why.empty() && doc.contains("strings"))
        for (const auto& [key, v] : doc["strings"].items()) {
            if (!v.is_string()) {
                why = fmt::format("string \"{}\" is not a string", key);
                break;
            }
            if (!add(key, v.get<std::string>())) why = fmt::format("key \"{}\" appears twice", key);
        }
    if (!why.empty()) {
        SetAside(why);
        return;
    }
    m_values = std::move(values);
}

void PreferenceStore::SetAside(const std::string& reason) {
    const std::string base = m_file.string() + ".damaged-" + UtcStamp();
    std::filesystem::path aside = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n)
        aside = fmt::format("{}-{}", base, n);
    if (std::rename(m_file.c_str(), aside.c_str()) != 0) {
        const int error = errno;
        m_writeBlocked = true;
        Log::Error(fmt::format("preference file \"{}\" {}; it could not be moved aside ({}), so preferences "
                               "start empty and will not be saved over it",
                               m_file.string(), reason, ErrnoText(error)));
        return;
    }
    m_damagedCopy = aside;
    Log::Error(fmt::format("preference file \"{}\" {}; kept as \"{}\", preferences start empty", m_file.string(),
                           reason, aside.string()));
}

std::string PreferenceStore::Serialize() const {
    json doc = {{"version", 1}, {"ints", json::object()}, {"floats", json::object()}, {"strings", json::object()}};
    for (const auto& [key, v] : m_values) {
        if (const int* i = std::get_if<int>(&v))
            doc["ints"][key] = *i;
        else if (const float* f = std::get_if<float>(&v))
            doc["floats"][key] = static_cast<double>(*f);
        else
            doc["strings"][key] = std::get<std::string>(v);
    }
    return doc.dump(2) + "\n";
}

bool PreferenceStore::Save() {
    if (m_file.empty()) return true;  // memory-only
    if (m_writeBlocked) {
        Log::Error(fmt::format("preferences not saved: the damaged file \"{}\" is still in the way", m_file.string()));
        return false;
    }
    const std::string text = Serialize();
    const std::filesystem::path temp = m_file.string() + ".tmp";
    auto fail = [&](const char* what, int error) {
        Log::Error(fmt::format("preferences not saved to \"{}\": {} failed: {}", m_file.string(), what, ErrnoText(error)));
        ::unlink(temp.c_str());
        return false;
    };
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("creating the temporary file", errno);
    if (!WriteWhole(fd, text)) {
        const int error = errno;
        ::close(fd);
        return fail("writing", error);
    }
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fail("flushing", error);
    }
    if (::close(fd) != 0) return fail("closing", errno);
    if (std::rename(temp.c_str(), m_file.c_str()) != 0) return fail("renaming", errno);
    // The rename itself lives in the folder: flush it too, or a power cut may undo it.
    const int dir = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    PersistentStorage::Flush();
    return true;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value) { m_values.insert_or_assign(std::string(key), value); }

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Error(fmt::format("preference \"{}\": {} is not a finite number; not stored", key, value));
        return;
    }
    m_values.insert_or_assign(std::string(key), value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    m_values.insert_or_assign(std::string(key), std::string(value));
}

bool PreferenceStore::HasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = m_values.find(key);
    if (it != m_values.end()) m_values.erase(it);
}

void PreferenceStore::DeleteAll() { m_values.clear(); }

}  // namespace platform

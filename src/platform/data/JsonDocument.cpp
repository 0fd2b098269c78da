/*
 * Parses JSON text into a tree while noting positions and repeated keys, which the tree itself
 * does not hold. Parse feeds the text through an iterator that records how far reading got; the
 * handler forwards each event to the library's tree builder and tracks the open objects and lists,
 * so the first repeated key gets a path and a place. Syntax faults leave as DataError, whereas a
 * repeated key is only stored for the caller to judge. The two settings readers at the end report
 * through a bool and an error string instead.
 */
#include "platform/data/JsonDocument.h"

#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/DataError.h"
#include "platform/data/LoadContext.h"

namespace platform {
namespace {

/// A character iterator that leaves the furthest position read where the parser's
/// callbacks can see it: the JSON library does not tell them where they are.
struct TrackingIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* at = nullptr;
    // Points at one variable shared by every copy, since the parser advances its own copy of the
    // iterator.
    const char** furthest = nullptr;

    reference operator*() const { return *at; }
    TrackingIterator& operator++() {
        ++at;
        *furthest = at;
        return *this;
    }
    TrackingIterator operator++(int) {
        TrackingIterator old = *this;
        ++*this;
        return old;
    }
    bool operator==(const TrackingIterator& o) const { return at == o.at; }
    bool operator!=(const TrackingIterator& o) const { return at != o.at; }
};

struct LineColumn {
    std::size_t line = 1;
    std::size_t column = 1;
};

/// Line and column (both from 1) of the character at `offset`.
LineColumn Locate(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    LineColumn lc;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++lc.line;
            lineStart = i + 1;
        }
    lc.column = offset - lineStart + 1;
    return lc;
}

/// Builds the document like the library's own parser and notes the first repeated key.
class CheckingSax {
public:
    CheckingSax(Json& root, const char* begin, const char* const* furthest, std::optional<JsonDocument::DuplicateKey>& dup)
        : m_dom(root, true), m_begin(begin), m_furthest(furthest), m_dup(dup) {}

    bool null() { return Element(m_dom.null()); }
    bool boolean(bool v) { return Element(m_dom.boolean(v)); }
    bool number_integer(Json::number_integer_t v) { return Element(m_dom.number_integer(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Element(m_dom.number_unsigned(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return Element(m_dom.number_float(v, s)); }
    bool string(Json::string_t& v) { return Element(m_dom.string(v)); }
    bool binary(Json::binary_t& v) { return Element(m_dom.binary(v)); }
    bool start_object(std::size_t n) {
        m_frames.push_back(Frame{false, 0, {}, {}});
        return m_dom.start_object(n);
    }
    bool key(Json::string_t& k) {
        Frame& f = m_frames.back();
        bool repeated = false;
        for (const std::string& seen : f.keys)
            if (seen == k) repeated = true;
        // Only the first repeat is recorded. The tree builder still takes the key, so the later
        // value replaces the earlier one.
        if (repeated && !m_dup) Record(k);
        f.keys.push_back(k);
        f.key = k;
        return m_dom.key(k);
    }
    bool end_object() {
        // Pops first so that Element counts the finished object in the list around it.
        m_frames.pop_back();
        return Element(m_dom.end_object());
    }
    bool start_array(std::size_t n) {
        m_frames.push_back(Frame{true, 0, {}, {}});
        return m_dom.start_array(n);
    }
    bool end_array() {
        m_frames.pop_back();
        return Element(m_dom.end_array());
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
        return m_dom.parse_error(position, token, ex);
    }
    bool is_errored() const { return m_dom.is_errored(); }

private:
    struct Frame {
        bool isArray;
        std::size_t count;  // elements finished so far (lists)
        std::string key;    // member being read (objects)
        std::vector<std::string> keys;
    };

    // Runs once a value is complete, so while a list element is being read the count equals its
    // index.
    bool Element(bool ok) {
        if (!m_frames.empty() && m_frames.back().isArray) ++m_frames.back().count;
        return ok;
    }

    // Walks the open frames except the innermost, which holds the key itself. In
    // {"objects":[{"id":1},{"id":2,"id":3}]} the list has count 1 at the repeat, so the path is
    // "objects", 1 and the key is "id".
    void Record(const std::string& k) {
        JsonDocument::DuplicateKey d;
        for (std::size_t i = 0; i + 1 < m_frames.size(); ++i) {
            if (m_frames[i].isArray)
                d.path.emplace_back(m_frames[i].count);
            else
                d.path.emplace_back(m_frames[i].key);
        }
        d.key = k;
        // The parser stands just past the key's closing quote; point at its opening one.
        const std::string_view read(m_begin, static_cast<std::size_t>(*m_furthest - m_begin));
        // Starts just before the closing quote and walks back, passing over escaped quotes. For
        // {"a":1,"a":2} ten bytes are read at the second key, the walk goes from offset 8 to 7,
        // and the result is column 8, byte 8.
        std::size_t offset = read.size() >= 2 ? read.size() - 2 : 0;
        while (offset > 0 && !(read[offset] == '"' && read[offset - 1] != '\\')) --offset;
        const LineColumn lc = Locate(read, offset);
        d.line = lc.line;
        d.column = lc.column;
        d.byte = offset + 1;
        m_dup = std::move(d);
    }

    nlohmann::detail::json_sax_dom_parser<Json> m_dom;
    const char* m_begin;
    const char* const* m_furthest;
    std::optional<JsonDocument::DuplicateKey>& m_dup;
    std::vector<Frame> m_frames;
};

/// The library's reason without its own prefix and position ("syntax error while ...").
std::string Reason(const std::string& what) {
    std::string s = what;
    if (s.rfind("[json.exception.", 0) == 0) {
        const auto close = s.find("] ");
        if (close != std::string::npos) s = s.substr(close + 2);
    }
    if (s.rfind("parse error", 0) == 0) {
        const auto colon = s.find(": ");
        if (colon != std::string::npos) s = s.substr(colon + 2);
    }
    return s;
}

}  // namespace

std::string JsonPathStepName(const JsonPathStep& step) {
    if (const auto* key = std::get_if<std::string>(&step)) return *key;
    return ElementName(std::get<std::size_t>(step));
}

std::string JsonDocument::DuplicateKey::Describe() const {
    return fmt::format("duplicate key \"{}\" at line {}, column {} (byte {})", key, line, column, byte);
}

JsonDocument::JsonDocument() : m_root(std::make_unique<Json>()) {}
// Moving hands over the heap-held root, so pointers into the tree stay valid; the moved-from
// document has no root left to read.
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

JsonDocument JsonDocument::Parse(std::string_view text, std::string file) {
    JsonDocument doc;
    doc.m_file = std::move(file);
    const char* furthest = text.data();
    CheckingSax sax(*doc.m_root, text.data(), &furthest, doc.m_duplicate);
    const TrackingIterator first{text.data(), &furthest};
    const TrackingIterator last{text.data() + text.size(), &furthest};
    auto fail = [&](std::size_t byte, const std::string& why) {
        // The library counts the character it stopped at; name that one.
        const std::size_t offset = byte > 0 ? byte - 1 : 0;
        const LineColumn lc = Locate(text, offset);
        throw DataError(fmt::format("{}: malformed JSON at line {}, column {} (byte {}): {}", doc.m_file, lc.line,
                                    lc.column, offset + 1, why));
    };
    try {
        if (!Json::sax_parse(first, last, &sax)) fail(static_cast<std::size_t>(furthest - text.data()), "cannot parse");
    } catch (const Json::parse_error& e) {
        fail(e.byte, Reason(e.what()));
    } catch (const Json::exception& e) {
        // Takes errors that carry no byte, such as a number too large for a double (1e999), and
        // names the last character read.
        fail(static_cast<std::size_t>(furthest - text.data()), Reason(e.what()));
    }
    return doc;
}

JsonDocument JsonDocument::Load(const std::filesystem::path& path, std::string file) {
    std::error_code ec;
    // With `ec` a failed lookup gives false instead of throwing, so it also ends here as not
    // found.
    if (!std::filesystem::exists(path, ec)) throw DataError(file + ": file not found");
    if (std::filesystem::is_directory(path, ec)) throw DataError(file + ": is a folder, not a file");
    // Binary mode keeps line endings as stored, so reported byte positions match the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(file + ": cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), std::move(file));
}

bool ReadJsonObject(const std::filesystem::path& file, Json& doc, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    // The last argument turns exceptions off, so bad text gives a discarded value. `doc` is
    // overwritten even when the check below then fails.
    doc = Json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = file.string() + ": not a JSON object";
        return false;
    }
    return true;
}

bool ReadWholeNumber(const Json& doc, const char* field, int low, int high, std::string_view what, int& out,
                     const std::string& file, std::string& error) {
    const auto it = doc.find(field);
    if (it == doc.end()) return true;
    // A float such as 3.0 is refused. The range is tested as long long before narrowing to int, so
    // 3000000000 is refused instead of wrapping.
    if (!it->is_number_integer() || it->get<long long>() < low || it->get<long long>() > high) {
        error = fmt::format("{}: \"{}\" must be {} from {} to {}", file, field, what, low, high);
        return false;
    }
    out = it->get<int>();
    return true;
}

}  // namespace platform

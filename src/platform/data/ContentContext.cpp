/*
 * Turns paths written in content into loaded assets and templates, and turns load failures into a
 * DataError that says where in the content they happened. Loaders move the location with At and
 * with paired EnterField and LeaveField calls; Fail formats whatever location is current and
 * throws. An error from a nested file is caught and rethrown with this location in front, so the
 * message reads as a chain from the outer file inward.
 */
#include "platform/data/ContentContext.h"

#include "platform/core/DataError.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/TypeRegistry.h"

namespace platform {

void ContentContext::FailOnDuplicateKey(const JsonDocument& doc) {
    const auto& dup = doc.Duplicate();
    if (!dup) return;
    // These steps are pushed without matching pops, because Fail below throws and ends the load.
    for (const JsonPathStep& s : dup->path) m_where.fields.push_back(JsonPathStepName(s));
    Fail(dup->Describe());
}

std::string ErrorLocation::Format(std::string_view message) const {
    std::string where;
    auto part = [&where](const std::string& p) {
        if (p.empty()) return;
        where += where.empty() ? "" : ", ";
        where += p;
    };
    part(object);
    part(component);
    if (!fields.empty()) {
        std::string path;
        // List indexes join without a dot: the fields m_Points, [2] and x give "m_Points[2].x".
        for (const std::string& f : fields) path += (path.empty() || f.front() == '[') ? f : "." + f;
        part("field " + path);
    }
    std::string out = file;
    if (!where.empty()) out += ": " + where;
    out += ": ";
    out += message;
    return out;
}

ContentContext::ContentContext(std::filesystem::path contentDir, std::string file)
    : m_contentDir(std::move(contentDir)) {
    m_where.file = std::move(file);
}

void ContentContext::Fail(std::string_view message) { throw DataError(m_where.Format(message)); }

void ContentContext::DeferReference(const Json&, std::function<std::string(SceneObject&, const TypeInfo*)>) {
    // Assets outlive scenes, so a pointer from one into a scene could not stay meaningful.
    Fail("a data asset cannot reference scene objects");
}

std::string ContentContext::PathValue(const Json& value, std::string_view key, std::string_view what) {
    const std::string expected = "expected {\"" + std::string(key) + "\": \"path\"}";
    if (!JsonIsObject(value)) Fail(expected + ", got " + JsonDump(value));
    std::string path;
    bool found = false;
    // Fail throws out of the walk, so an extra key is refused even beside a valid one; an empty
    // object leaves `found` false and fails below.
    JsonForEachMember(value, *this, [&](const std::string& k, const Json& v) {
        if (k != key) Fail("unknown key \"" + k + "\" in " + std::string(what) + " reference");
        if (!JsonIsString(v)) Fail(expected + ", got " + JsonDump(value));
        Decode(path, v, *this);
        found = true;
    });
    if (!found) Fail(expected + ", got " + JsonDump(value));
    return path;
}

DataAsset& ContentContext::LoadAsset(const Json& value) {
    const std::string path = PathValue(value, "asset", "an asset");
    try {
        return ContentLibrary::Asset(m_contentDir, path);
    } catch (const DataError& e) {
        throw DataError(m_where.Format(e.what()));
    }
}

Template& ContentContext::LoadTemplate(const Json& value) {
    const std::string path = PathValue(value, "template", "a template");
    try {
        return ContentLibrary::TemplateAt(m_contentDir, path);
    } catch (const DataError& e) {
        throw DataError(m_where.Format(e.what()));
    }
}

const TypeRegistry& ContentContext::Registry() const { return TypeRegistry::Global(); }

void ContentContext::EnterField(std::string_view name) { m_where.fields.emplace_back(name); }
void ContentContext::LeaveField() {
    // The list can already be empty when At cleared it inside an open field, and popping an empty
    // vector is undefined.
    if (!m_where.fields.empty()) m_where.fields.pop_back();
}

void ContentContext::At(std::string file, std::string object, std::string component) {
    m_where.file = std::move(file);
    m_where.object = std::move(object);
    m_where.component = std::move(component);
    m_where.fields.clear();
}

}  // namespace platform

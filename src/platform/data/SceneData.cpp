/*
 * Parses scene JSON into an ObjectList once, then builds world objects from it on each request.
 * Both factories end in Prepare, so a DataError surfaces before any world is touched. Create only
 * reads the shared list, which lets one SceneData be instantiated repeatedly.
 */
#include "platform/data/SceneData.h"

#include "platform/data/ContentDir.h"
#include "platform/data/JsonDocument.h"
#include "platform/data/ObjectList.h"
#include "platform/data/ObjectListBuilder.h"
#include "platform/data/ObjectListParser.h"

namespace platform {
namespace {
std::unique_ptr<SceneData> Prepare(JsonDocument doc, std::filesystem::path contentDir) {
    if (contentDir.empty()) contentDir = ContentDir();
    auto list = ObjectListParser::Parse(std::make_shared<const JsonDocument>(std::move(doc)), contentDir, false);
    // Must stay ahead of the constructor call: Create does no checking of its own.
    ObjectListBuilder::Check(*list);
    return std::make_unique<SceneData>(std::move(list));
}
}  // namespace

SceneData::SceneData(std::shared_ptr<const ObjectList> objects) : m_objects(std::move(objects)) {}
SceneData::~SceneData() = default;

std::unique_ptr<SceneData> SceneData::FromString(std::string_view json, std::string file,
                                                 std::filesystem::path contentDir) {
    return Prepare(JsonDocument::Parse(json, std::move(file)), std::move(contentDir));
}

std::unique_ptr<SceneData> SceneData::FromFile(const std::filesystem::path& path, std::string file,
                                               std::filesystem::path contentDir) {
    if (file.empty()) file = path.string();
    return Prepare(JsonDocument::Load(path, std::move(file)), std::move(contentDir));
}

void SceneData::Instantiate(World& world) { Create(world); }

SceneInstance SceneData::Create(World& world) const {
    auto scope = ObjectListBuilder::Instantiate(*m_objects, world, nullptr);
    SceneInstance out;
    for (std::size_t i = 0; i < m_objects->objects.size(); ++i) {
        // Both lists share one index. For example, entry 2 with id 40 and parent 0 stores scope
        // object 2 under key 40 and adds no root; a negative parent would make it a root.
        SceneObject* o = scope->objects[i];
        out.objects[m_objects->objects[i].id] = o;
        if (m_objects->objects[i].parent < 0) out.roots.push_back(o);
    }
    return out;
}

}  // namespace platform

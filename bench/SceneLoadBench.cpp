// Loading a scene of 500 objects with 2,000 components: read, parse, check, create, wake.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/core/Ref.h"
#include "platform/data/SceneData.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/World.h"

namespace {
using namespace platform;

// Times how long a scene takes from a JSON file on disk to live objects in a world. The four
// component classes give the loader fields of different kinds: numbers, a flag, vectors, a colour,
// text, references and a list of points. Register ties their JSON names to the members and has to
// run before the scene is read; WriteScene then generates the file once, and each timed pass loads
// it from disk again.
class Mover : public Behaviour {
public:
    float m_Speed = 1.0f;
    glm::vec3 m_Direction{0.0f};
    bool m_Loop = false;
};
class Tint : public Component {
public:
    glm::vec4 m_Color{1.0f};
    std::string m_Label;
};
// One reference names an object and the other a component on it, so the loader has to resolve both
// kinds.
class Follower : public Behaviour {
public:
    Ref<SceneObject> m_Target;
    Ref<Mover> m_Leader;
    float m_Distance = 2.0f;
};
class Path : public Component {
public:
    std::vector<glm::vec3> m_Points;
    int m_Lap = 0;
};

void Register() {
    auto& r = TypeRegistry::Global();
    // The library may call the benchmark function several times, but the types are to be
    // registered once.
    if (!r.Once("bench.scene")) return;
    // The type and field names have to match those written by WriteScene.
    r.Component<Mover>("BenchMover").Field("m_Speed", &Mover::m_Speed).Field("m_Direction", &Mover::m_Direction).Field("m_Loop", &Mover::m_Loop);
    r.Component<Tint>("BenchTint").Field("m_Color", &Tint::m_Color).Field("m_Label", &Tint::m_Label);
    r.Component<Follower>("BenchFollower")
        .Field("m_Target", &Follower::m_Target)
        .Field("m_Leader", &Follower::m_Leader)
        .Field("m_Distance", &Follower::m_Distance);
    r.Component<Path>("BenchPath").Field("m_Points", &Path::m_Points).Field("m_Lap", &Path::m_Lap);
}

/// 50 roots with 9 children each; every object carries the four kinds above.
std::filesystem::path WriteScene() {
    const auto dir = std::filesystem::temp_directory_path() / "cartbrawl-bench-content";
    std::filesystem::create_directories(dir / "scenes");
    std::string json = "{\"objects\": [\n";
    for (int i = 1; i <= 500; ++i) {
        // Objects come in tens led by their root: object 27 gives (26 / 10) * 10 + 1 = 21, and 21
        // itself gets a null parent.
        const int root = ((i - 1) / 10) * 10 + 1;
        const std::string parent = i == root ? "null" : std::to_string(root);
        // Doubled braces print as single ones. The parent goes in without quotes, as a number or
        // null, and the last object gets no comma, which JSON would reject.
        json += fmt::format(
            R"(  {{"id": {0}, "name": "Object {0}", "parent": {1}, "position": [{0}, 0, 1], "rotation": [0, {2}, 0],
   "components": [
     {{"type": "BenchMover", "m_Speed": 2.5, "m_Direction": [1, 0, 0], "m_Loop": true}},
     {{"type": "BenchTint", "m_Color": "#FF8000", "m_Label": "tint {0}"}},
     {{"type": "BenchFollower", "enabled": true, "m_Target": {{"ref": {3}}}, "m_Leader": {{"ref": {3}, "component": "BenchMover"}}, "m_Distance": 3}},
     {{"type": "BenchPath", "m_Points": [[0, 0, 0], [1, 0, 0], [1, 0, 1]], "m_Lap": 2}}]}}{4}
)",
            i, parent, i % 360, root, i == 500 ? "" : ",");
    }
    json += "]}\n";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(dir / "scenes/Big.json") << json;
    return dir;
}

void BM_LoadScene500Objects2000Components(benchmark::State& state) {
    Register();
    const auto dir = WriteScene();
    Engine engine;
    for (auto _ : state) {
        auto scene = SceneData::FromFile(dir / "scenes/Big.json", "scenes/Big.json", dir);
        scene->Instantiate(engine.GetWorld());
        state.PauseTiming();
        // 500 objects with four components each. Without the Clear below, the second pass would
        // find 4,000.
        if (engine.GetWorld().ComponentCount() != 2000) state.SkipWithError("wrong component count");
        engine.GetWorld().Clear();
        // The scene data is freed after this, so its release counts towards the measured time.
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadScene500Objects2000Components)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

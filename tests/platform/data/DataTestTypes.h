#pragma once
// Component and asset types that exist only for the data-loading tests.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/AuthoredEvent.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/data/DataAsset.h"
#include "platform/data/Template.h"
#include "platform/scene/Component.h"
#include "support/SceneTestContext.h"

namespace datatest {

/// Every hook call of every test component, in order ("Awake crate").
std::vector<std::string>& Calls();

class TestItem : public platform::DataAsset {
public:
    std::string m_Title;
    float m_Weight = 0.0f;
    TestItem* m_Next = nullptr;
    platform::Template* m_Spawn = nullptr;
    int loadedCalls = 0;
    platform::Event<> OnChanged;
    void OnLoaded() override { ++loadedCalls; }
};

class Counter : public platform::Component {
public:
    int m_Hits = 0;
    void Hit() { ++m_Hits; }
    void Add(int n) { m_Hits += n; }
};

enum class Mood { Calm, Angry };

class Probe : public platform::Behaviour {
public:
    std::string m_Label;
    float m_Speed = 1.0f;
    int m_Count = 0;
    bool m_Flag = false;
    glm::vec3 m_Offset{0.0f};
    glm::vec4 m_Tint{1.0f};
    glm::quat m_Turn{1.0f, 0.0f, 0.0f, 0.0f};
    Mood m_Mood = Mood::Calm;
    std::vector<int> m_Steps;
    platform::Ref<platform::SceneObject> m_Target;
    platform::Ref<Probe> m_Buddy;
    platform::Ref<Counter> m_Counter;
    TestItem* m_Data = nullptr;
    platform::Template* m_Spawn = nullptr;
    platform::AuthoredEvent<> m_OnPoke;
    platform::AuthoredEvent<int> m_OnValue;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void Changed() { ++changes; }

    int changes = 0;
};

void RegisterTypes();

/// The fixture content folder of these tests.
std::filesystem::path FixtureDir();
/// A fresh copy of the fixture folder, for tests that break or add files.
std::filesystem::path CopyOfFixtures(const std::string& name);

/// An engine with every type installed and the fixture content loaded.
class DataTestContext : public test::SceneTestContext {
public:
    DataTestContext();
};

}  // namespace datatest

#pragma once
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::character {

/// A dummy character's random idle: a start offset and, by chance, the angry idle.
class CharacterDummyIntro : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    void Start() override;

private:
    float m_ChangeToAngry = 0.5f;
};

}  // namespace com::zarvo::cartbrawl::character

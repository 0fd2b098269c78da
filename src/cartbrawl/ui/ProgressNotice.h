#pragma once
#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class TextLabel;
class TypeRegistry;
}  // namespace platform

namespace com::zarvo::cartbrawl::ui {

/// Tells the player in plain words when saved progress could not be read or cannot be
/// written, besides the log line: a damaged file set aside (for a while after the start, with
/// the name of the kept copy), a file left unread, or saves that fail (a read-only folder, a
/// full disk) for as long as they fail. It lives for the whole process: `Create` copies the
/// "ProgressNotice" resource once the first scene has loaded and keeps it across scenes.
/// The texts are authored; "{0}" stands for the reason or the kept copy's name.
class ProgressNotice : public platform::Behaviour {
public:
    static constexpr const char* c_ResourceName = "ProgressNotice";

    static void Register(platform::TypeRegistry& registry);
    /// Copies the resource into the running scene and keeps it alive (a static creator).
    static void Create();

    void Start() override;
    void Update() override;

    /// What the notice says now; empty when it is hidden.
    std::string Message() const;

    platform::Ref<platform::SceneObject> m_Content;
    platform::Ref<platform::TextLabel> m_Text;
    std::string m_SetAsideText;
    std::string m_UnreadableText;
    std::string m_WriteFailedText;
    float m_SetAsideSeconds = 10.0f;

private:
    float m_startTime = 0.0f;
};

}  // namespace com::zarvo::cartbrawl::ui

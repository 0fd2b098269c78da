/*
 * Shows the player a message while saved progress has a problem. Create makes the object from a
 * template; Update then asks Message for the current text and switches the content to match.
 * Message takes the first problem that holds, in a fixed order, so a failed write hides the notice
 * of a file set aside. An empty message means there is nothing to show.
 */
#include "cartbrawl/ui/ProgressNotice.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/ContentDir.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/services/PersistentStorage.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/TextLabel.h"

namespace com::zarvo::cartbrawl::ui {
namespace {
std::string Fill(std::string text, const std::string& value) {
    // The search goes on behind the inserted value, so a value that itself holds "{0}" is not
    // filled again and the loop ends.
    for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size()))
        text.replace(at, 3, value);
    return text;
}
}  // namespace

void ProgressNotice::Register(platform::TypeRegistry& registry) {
    registry.Component<ProgressNotice>("ProgressNotice")
        .Field("m_Content", &ProgressNotice::m_Content)
        .Field("m_Text", &ProgressNotice::m_Text)
        .Field("m_SetAsideText", &ProgressNotice::m_SetAsideText)
        .Field("m_UnreadableText", &ProgressNotice::m_UnreadableText)
        .Field("m_WriteFailedText", &ProgressNotice::m_WriteFailedText)
        .Field("m_SetAsideSeconds", &ProgressNotice::m_SetAsideSeconds, platform::FieldLimit::AtLeast(0.0))
        .Property("Message", &ProgressNotice::Message);
    platform::SceneManager::AddStaticCreator("ProgressNotice", &ProgressNotice::Create);
}

void ProgressNotice::Create() {
    if (platform::ContentDir().empty()) return;  // scenes built in code, without the game's content
    const platform::Template* notice = platform::Resources::Load<platform::Template>(c_ResourceName);
    if (!notice) return;  // logged by Resources
    platform::SceneObject& copy = notice->Instantiate(platform::World::Current());
    copy.SetKeepAlive(true);
}

void ProgressNotice::Start() {
    m_startTime = platform::Time::time();
    // Updates at once so the content is right as soon as Start ends; the start time must be set
    // first, as Message measures from it.
    Update();
}

std::string ProgressNotice::Message() const {
    const platform::PreferenceStore& store = platform::PreferenceStore::Instance();
    using State = platform::PreferenceStore::ReadState;
    // A file left unread means nothing of this session is saved: that stays on screen.
    if (store.GetReadState() == State::Unreadable) return Fill(m_UnreadableText, store.ReadProblem());
    if (!store.WriteProblem().empty()) return Fill(m_WriteFailedText, store.WriteProblem());
    if (const std::string& kept = platform::PersistentStorage::Problem(); !kept.empty())
        return Fill(m_WriteFailedText, kept);
    // Strictly less, so with a limit of 6 the notice shows 5.9 seconds after Start and is gone at
    // 6, and a limit of 0 never shows it.
    if (store.GetReadState() == State::SetAside && platform::Time::time() - m_startTime < m_SetAsideSeconds)
        return Fill(m_SetAsideText, store.DamagedCopy().filename().string());
    return {};
}

void ProgressNotice::Update() {
    const std::string message = Message();
    // An empty message leaves the old text in place, as the content is hidden instead.
    if (platform::TextLabel* text = m_Text.Get(); text && text->Text() != message && !message.empty())
        text->SetText(message);
    // Equal means the state is wrong: active with no message, or inactive with one. Otherwise
    // nothing is switched.
    if (platform::SceneObject* content = m_Content.Get(); content && content->ActiveSelf() == message.empty())
        content->SetActive(!message.empty());
}

}  // namespace com::zarvo::cartbrawl::ui

/*
 * Registers the fields shared by labels under their text names, and pairs each of the nine
 * alignments with a word for the registry to use.
 */
#include "platform/render/TextComponent.h"

#include "platform/data/TypeRegistry.h"

namespace platform {

namespace {
const std::vector<std::pair<std::string, TextAlignment>>& TextAlignmentNames() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid even if the registry holds on to it.
    static const std::vector<std::pair<std::string, TextAlignment>> names = {
        {"UpperLeft", TextAlignment::UpperLeft},     {"UpperCenter", TextAlignment::UpperCenter},
        {"UpperRight", TextAlignment::UpperRight},   {"MiddleLeft", TextAlignment::MiddleLeft},
        {"MiddleCenter", TextAlignment::MiddleCenter}, {"MiddleRight", TextAlignment::MiddleRight},
        {"LowerLeft", TextAlignment::LowerLeft},     {"LowerCenter", TextAlignment::LowerCenter},
        {"LowerRight", TextAlignment::LowerRight}};
    return names;
}
}  // namespace

void TextComponent::Register(TypeRegistry& registry) {
    registry.Component<TextComponent>("TextComponent")
        .Field("m_Text", &TextComponent::m_Text)
        .Field("m_Color", &TextComponent::m_Color)
        .Field("m_FontSize", &TextComponent::m_FontSize)
        .Enum("m_Alignment", &TextComponent::m_Alignment, TextAlignmentNames());
}

}  // namespace platform

/*
 * Checks an authored tag while content loads, comparing the decoded text with the tag list in the
 * engine's settings and failing the load context on a mismatch.
 */
#include "cartbrawl/utils/TagSelectorAttribute.h"

#include <algorithm>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/LoadContext.h"

namespace com::zarvo::standards {

void TagSelectorAttribute::Check(const platform::Json& value, platform::LoadContext& ctx) const {
    // Without a running engine there are no project settings to check against.
    if (!platform::Engine::Exists()) return;
    std::string tag;
    platform::Decode(tag, value, ctx);
    const std::vector<std::string>& tags = platform::Engine::Current().Settings().tags;
    // The comparison is exact, so a difference in letter case alone is refused.
    if (std::find(tags.begin(), tags.end(), tag) != tags.end()) return;
    std::string known;
    // The separator is left out before the first entry: tags A and B are listed as "A, B".
    for (const std::string& t : tags) known += (known.empty() ? "" : ", ") + t;
    ctx.Fail("\"" + tag + "\" is not a tag of the project (" + known + ")");
}

}  // namespace com::zarvo::standards

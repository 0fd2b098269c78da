#pragma once
#include <string>

#include "platform/data/LoadContext.h"

namespace com::zarvo::ads {

/// The pair of ad unit ids (Android, iOS) every unit carries; the game reads the Android one.
class AdmobPlatform {
public:
    const std::string& Android() const { return m_Android; }
    const std::string& iOS() const { return m_iOS; }
    /// The text form is the Android value.
    const std::string& ToString() const { return m_Android; }

    std::string m_Android;
    std::string m_iOS;
};

/// `{"m_Android": id, "m_iOS": id}`.
void Decode(AdmobPlatform& out, const platform::Json& v, platform::LoadContext& ctx);

}  // namespace com::zarvo::ads

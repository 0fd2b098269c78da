/*
 * Reads a test device's alias and id from JSON by their field names, through a codec built once on
 * the first decode.
 */
#include "cartbrawl/ads/TestDeviceNamexID.h"

#include "platform/data/FieldCodec.h"

namespace com::zarvo::ads {

void Decode(TestDeviceNamexID& out, const platform::Json& v, platform::LoadContext& ctx) {
    static const auto codec = platform::StructCodec<TestDeviceNamexID>()
                                  .Field("m_Alias", &TestDeviceNamexID::m_Alias)
                                  .Field("m_DeviceID", &TestDeviceNamexID::m_DeviceID);
    codec.Decode(out, v, ctx);
}

}  // namespace com::zarvo::ads

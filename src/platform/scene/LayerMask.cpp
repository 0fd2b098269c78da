/*
 * Turns JSON into layer bits by trying the number form first, then the array, and treating
 * whatever is left as one layer name; encoding writes the plain integer.
 */
#include "platform/scene/LayerMask.h"

#include <string>

#include "platform/data/FieldCodec.h"
#include "platform/data/FieldEncode.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/World.h"

namespace platform {

void Decode(LayerMask& out, const Json& v, LoadContext& ctx) {
    if (JsonIsNumber(v)) {
        Decode(out.value, v, ctx);
        return;
    }
    auto layerBit = [&ctx](const Json& item) {
        std::string name;
        Decode(name, item, ctx);
        const int index = World::Exists() ? World::Current().Settings().LayerIndex(name) : -1;
        if (index < 0) ctx.Fail("unknown layer \"" + name + "\"");
        // Shifted as unsigned so that layer 31 reaches the top bit without signed overflow; layer
        // 3 gives 8.
        return static_cast<int>(1u << static_cast<unsigned>(index));
    };
    if (JsonIsArray(v)) {
        // OR-ing makes repeated names harmless, and an empty array gives 0; layers 0 and 3 give 9.
        int bits = 0;
        const std::size_t n = JsonArraySize(v, ctx);
        for (std::size_t i = 0; i < n; ++i) bits |= layerBit(JsonArrayAt(v, i));
        out.value = bits;
        return;
    }
    out.value = layerBit(v);
}

void Encode(const LayerMask& mask, Json& out) { EncodeInteger(mask.value, out); }

}  // namespace platform

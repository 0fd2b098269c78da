#pragma once
#include <nlohmann/json_fwd.hpp>

namespace platform {

class LoadContext;
using Json = nlohmann::json;

/// A set of layers: bit i stands for layer i of the project's settings. Authored as its
/// number, as one layer name ("Falling") or as a list of names; it reads back as its number.
/// Converts to and from the plain bits, as the physics queries take them.
struct LayerMask {
    int value = 0;

    constexpr LayerMask(int bits = 0) : value(bits) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (static_cast<unsigned>(value) >> static_cast<unsigned>(layer)) & 1u;
    }
};

/// Layer names are looked up in the running world's settings; an unknown name fails the load.
void Decode(LayerMask& out, const Json& v, LoadContext& ctx);
void Encode(const LayerMask& mask, Json& out);

}  // namespace platform

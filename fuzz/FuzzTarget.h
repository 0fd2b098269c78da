#pragma once
// What the loader fuzz targets share: the engine with every type registered, once.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

/// An engine with the platform's and the game's types, made on first use; the log is quiet.
/// (Targets that load scenes or templates only: it links the game.)
void Setup();
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz

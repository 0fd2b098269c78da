#pragma once
#include <cstddef>
#include <iterator>
#include <ranges>

#include "platform/core/Random.h"

/// Small helpers over sequences.
class ListExtension {
public:
    /// One element of `sequence`, every one equally likely, drawn from the engine's random
    /// generator. The sequence must not be empty.
    template <std::ranges::forward_range R>
    static decltype(auto) RandomElement(R&& sequence) {
        const auto count = static_cast<int>(std::ranges::distance(sequence));
        auto it = std::ranges::begin(sequence);
        std::advance(it, platform::Random::Index(count));
        return *it;
    }
};

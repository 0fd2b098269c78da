#pragma once
#include <cstddef>
#include <iterator>

#include "platform/core/Random.h"

/// Small helpers over sequences.
class ListExtension {
public:
    /// One element of `sequence`, every one equally likely, drawn from the engine's random
    /// generator. The sequence must not be empty.
    template <class R>
    static decltype(auto) RandomElement(R&& sequence) {
        const auto count = static_cast<int>(std::distance(std::begin(sequence), std::end(sequence)));
        auto it = std::begin(sequence);
        std::advance(it, platform::Random::Index(count));
        return *it;
    }
};

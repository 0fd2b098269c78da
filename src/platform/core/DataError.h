#pragma once
#include <stdexcept>
#include <string>

namespace platform {

/// Thrown only while loading data; the message names file, object, component and field.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform

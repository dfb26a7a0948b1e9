#pragma once

#include <stdexcept>

namespace picturon {

// A picture could not be read, decoded, encoded or converted.
class EImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace picturon

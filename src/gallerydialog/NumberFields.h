#pragma once

#include "GallerySettings.h"

#include <optional>
#include <string>

namespace picturon {

// The picture sizes and the quality, typed into number fields of the settings dialog.

// Whether a number field lets a typed character through: the digits do, and so do
// backspace and the other editing keys (control characters); every other character is
// dropped.
bool NumberFieldAccepts(char32_t key);

// A number field whose text cannot be used: its caption (the lookup key of its
// translated name) and the range it takes.
struct NumberFieldProblem {
    std::string Caption;
    int Lowest = 1, Highest = 1;
    friend bool operator==(const NumberFieldProblem&, const NumberFieldProblem&) = default;
};

// The first of the four sizes and the quality whose field does not hold a whole number in
// its setting's range (1 to 65500 for a size, 1 to 100 for the quality); none when all do.
std::optional<NumberFieldProblem> FirstBadNumberField(const GallerySettings& settings);

} // namespace picturon

/*
 * Checks the settings' number fields: which keys a number field lets through, and which of the
 * five size and quality texts is the first that is not plain digits or lies outside its range.
 */
#include "NumberFields.h"

#include <charconv>

namespace picturon {

// Digits pass, and so do control keys below the blank and delete, so editing keys still work;
// signs, blanks and decimal marks are refused.
bool NumberFieldAccepts(char32_t key) {
    return (key >= U'0' && key <= U'9') || key < U' ' || key == U'\x7F';
}

std::optional<NumberFieldProblem> FirstBadNumberField(const GallerySettings& s) {
    const struct {
        const std::string& Text;
        NumberFieldProblem Field;
    } fields[] = {
        {s.MaxSmallWidth, {"Small width", 1, MaxPictureSide}},
        {s.MaxSmallHeight, {"Small height", 1, MaxPictureSide}},
        {s.MaxBigWidth, {"Big width", 1, MaxPictureSide}},
        {s.MaxBigHeight, {"Big height", 1, MaxPictureSide}},
        {s.OutputQuality, {"Output quality", 1, 100}},
    };
    for (const auto& field : fields) {
        // Digits only: what the field lets through, so text from elsewhere is held to it too.
        const std::string& text = field.Text;
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars alone would take "-5" and stop at "12a", so the digits test turns those away;
        // "040" still passes as 40, while "0" fails the lowest value of 1.
        const bool digits =
            !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        if (!digits || error != std::errc() || end != text.data() + text.size() ||
            value < field.Field.Lowest || value > field.Field.Highest)
            return field.Field;
    }
    return std::nullopt;
}

} // namespace picturon

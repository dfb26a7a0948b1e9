/*
 * Checks the dialog's number fields: NumberFieldAccepts filters keys as they are typed, and
 * FirstBadNumberField checks the settings text before use, field by field in its table's order,
 * against the range each field's setting key gives.
 */
#include "NumberFields.h"

#include "GallerySettingKeys.h"

#include <charconv>

namespace picturon {

bool NumberFieldAccepts(char32_t key) {
    // Control characters are everything below the space plus DEL (0x7F), so backspace and the like
    // still reach the field.
    return (key >= U'0' && key <= U'9') || key < U' ' || key == U'\x7F';
}

std::optional<NumberFieldProblem> FirstBadNumberField(const GallerySettings& s) {
    const struct {
        const std::string& Text;
        const char* Key;
        const char* Caption;
    } fields[] = {
        {s.MaxSmallWidth, "Max small width", "Small width"},
        {s.MaxSmallHeight, "Max small height", "Small height"},
        {s.MaxBigWidth, "Max big width", "Big width"},
        {s.MaxBigHeight, "Max big height", "Big height"},
        {s.OutputQuality, "Output quality", "Output quality"},
    };
    for (const auto& field : fields) {
        const GallerySettingKey& range = *FindGallerySettingKey("Gallery", field.Key);
        // Digits only: what the field lets through, so text from elsewhere is held to it too.
        const std::string& text = field.Text;
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        const bool digits =
            !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        // from_chars alone would take a leading minus, which the digit test rules out; an
        // overflowing run such as "99999999999" fails with an error code, and trailing text leaves
        // end short.
        if (!digits || error != std::errc() || end != text.data() + text.size() ||
            value < range.Lowest || value > range.Highest)
            return NumberFieldProblem{field.Caption, range.Lowest, range.Highest};
    }
    return std::nullopt;
}

} // namespace picturon

/*
 * Fills message templates and joins names. FormatText copies the text byte by byte and swaps each
 * "%s" or "%d" for the next argument while arguments remain.
 */
#include "MessageFormat.h"

namespace picturon {

std::string FormatText(std::string_view text, std::initializer_list<std::string_view> arguments) {
    std::string result;
    auto next = arguments.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 's' || text[i + 1] == 'd') &&
            next != arguments.end()) {
            result += *next++;
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

std::string ChoiceOf(const std::vector<std::string>& names) {
    std::string choice;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Only the last name gets " or ", every earlier one ", ": three names give "A, B or C",
        // two give "A or B".
        if (i > 0)
            choice += i + 1 == names.size() ? " or " : ", ";
        choice += names[i];
    }
    return choice;
}

} // namespace picturon

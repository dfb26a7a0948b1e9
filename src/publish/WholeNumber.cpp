/*
 * Parses a setting's text as an int after trimming blanks and one leading plus sign. Empty text,
 * trailing characters or a value outside int's range raise an Error that quotes the text as typed
 * and names the setting.
 */
#include "WholeNumber.h"

#include "AsciiText.h"
#include "Errors.h"

#include <charconv>

namespace picturon {

int WholeNumber(std::string_view text, std::string_view setting) {
    const std::string_view trimmed = TrimBlanks(text);
    int value = 0;
    const char* begin = trimmed.data();
    const char* end = begin + trimmed.size();
    // std::from_chars takes a minus sign but not a plus, so the plus is stepped over first: "+12"
    // gives 12.
    if (!trimmed.empty() && *begin == '+')
        ++begin;
    const auto [rest, error] = std::from_chars(begin, end, value);
    if (trimmed.empty() || error != std::errc() || rest != end)
        throw Error("\"" + std::string(text) + "\" is not a whole number (" + std::string(setting) +
                    ")");
    return value;
}

} // namespace picturon

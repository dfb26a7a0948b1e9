#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace picturon {

// A translated message with its "%s" and "%d" places filled in order; a place without
// an argument stays as it is, so a script with too many places cannot crash.
std::string FormatText(std::string_view text, std::initializer_list<std::string_view> arguments);

// Names as one choice: "A, B or C".
std::string ChoiceOf(const std::vector<std::string>& names);

} // namespace picturon

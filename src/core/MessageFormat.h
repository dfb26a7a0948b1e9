#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace picturon {

// A translated message with its "%s" and "%d" places filled in order; a place without
// an argument stays as it is, so a script with too many places cannot crash.
std::string FormatText(std::string_view text, std::initializer_list<std::string_view> arguments);

} // namespace picturon

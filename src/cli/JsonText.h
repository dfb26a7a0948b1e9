#pragma once

#include <string>
#include <string_view>

namespace picturon::cli {

// text as a JSON string literal, quotes included; text is UTF-8.
std::string JsonString(std::string_view text);

} // namespace picturon::cli

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace picturon {

// One text holding a list of texts: items joined by ",", an item with a blank,
// control character, comma or double quote enclosed in double quotes.
std::string ToCommaText(const std::vector<std::string>& items);
std::vector<std::string> FromCommaText(std::string_view text);

} // namespace picturon

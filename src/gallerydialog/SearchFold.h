#pragma once

#include <string>
#include <string_view>

namespace picturon {

// A text as a search compares it: small letters without their accents ("Österreich"
// gives "osterreich", "ß" gives "ss"), so what the user types finds a name however it
// was written. Letters beyond the Latin ones, and bytes that are not UTF-8, stay as they are.
std::string FoldForSearch(std::string_view utf8);

} // namespace picturon

#pragma once

#include <string>
#include <string_view>

namespace picturon {

// Characters with codes 0 to 32 count as blanks when trimming.
inline bool IsBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

std::string_view TrimBlanks(std::string_view text);
std::string ToLowerAscii(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

} // namespace picturon

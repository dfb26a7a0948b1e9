#pragma once

#include <string>
#include <string_view>

namespace picturon {

// A setting typed as a whole number; anything else raises an error naming the setting.
int WholeNumber(std::string_view text, std::string_view setting);

} // namespace picturon

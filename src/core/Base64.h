#pragma once

#include <string>
#include <string_view>

namespace picturon {

// Standard Base64 with "=" padding over the bytes of a text.
std::string Base64Encode(std::string_view bytes);
// Decodes whole groups of four characters; a shorter tail is ignored, and decoding
// stops at a character outside the alphabet.
std::string Base64Decode(std::string_view text);

} // namespace picturon

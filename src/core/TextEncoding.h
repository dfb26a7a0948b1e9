#pragma once

#include <string>
#include <string_view>

namespace picturon {

bool IsValidUtf8(std::string_view bytes);
// UTF-16 of UTF-8 text; a byte that starts no valid sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view bytes);
std::string Windows1252ToUtf8(std::string_view bytes);

// Text of a file the Windows program may have written: UTF-8 stays as it is (a
// byte-order mark is dropped), anything else is read as Windows-1252.
std::string TextFromLegacyFile(std::string_view bytes);

} // namespace picturon

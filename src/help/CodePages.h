#pragma once

#include <string>
#include <string_view>

namespace picturon {

// Text of bytes in a Windows code page (1252 Western, 1251 Cyrillic, 932 Japanese, 65001
// UTF-8, ...). Page 1252 is also taken for 0 and for any page the system cannot convert;
// bytes that form no character become U+FFFD.
std::u16string DecodeCodePage(std::string_view bytes, int codePage);

// The Symbol font's characters, of which only the list bullet is more than Western.
inline constexpr int SymbolCodePage = 42;

// The code page of a font's character set number (\fcharset), or ansiCodePage for the
// ANSI and default sets and for sets that name none.
int CodePageOfCharset(int charset, int ansiCodePage);

} // namespace picturon

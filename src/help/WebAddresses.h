#pragma once

#include "StyledText.h"

#include <string>
#include <string_view>

namespace picturon {

// Makes the web and mail addresses written in plain text links, as a rich text field
// with link detection shows them: words beginning "http://", "https://", "ftp://",
// "mailto:" or "www.", and words of the form name@host.domain. Punctuation that ends
// a sentence stays outside the link. Text that is a link already is left as it is.
void MarkWebAddresses(StyledText& text);

// What opening a link's text asks for: a scheme where none is written ("www.morbel.de"
// gives "http://www.morbel.de", a bare mail address "mailto:" before it); anything else
// as it is.
std::string LinkTarget(std::string_view text);

} // namespace picturon

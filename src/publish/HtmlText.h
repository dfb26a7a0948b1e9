#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace picturon {

// "index.html" for language 1, "index2.html" for language 2.
std::string IndexFileName(int language);

// "#RRGGBB" of a colour value; system colours (negative values) show white.
std::string HtmlColor(std::int32_t color);

// A text made safe for a single-quoted JavaScript string inside an HTML attribute:
// backslash, then "'", ">", "<" are escaped with a backslash and double quotes become
// "&#34;".
std::string ScriptEscape(std::string_view text);

// A text made safe for a single-quoted JavaScript string inside an href="javascript:..."
// link: as ScriptEscape, and "&" and "%" escaped too, because the browser decodes
// entities and then percent escapes before the script runs ("&#39;" or "%27" would
// otherwise end the string).
std::string ScriptLinkEscape(std::string_view text);

// A text made safe for a single-quoted string inside a <script> element, where HTML
// entities are not decoded and "</script" would end the script.
std::string ScriptBlockEscape(std::string_view text);

// A text shown as HTML content: "&", "<" and ">" as entities.
std::string HtmlEscape(std::string_view text);

// A text shown as itself in HTML content and in quoted attributes: "&", "<", ">", '"'
// and "'" as entities.
std::string HtmlTextEscape(std::string_view text);

} // namespace picturon

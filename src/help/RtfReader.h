#pragma once

#include "StyledText.h"

#include <filesystem>
#include <string_view>

namespace picturon {

// Reads rich text as word processors write it: the text with its colours, bold, italic,
// underline, strike-out, font sizes, paragraphs and alignment; the results of HYPERLINK
// fields as links; characters in the document's code page, or Unicode with their
// fallbacks. Pictures, objects, headers, footers and ignorable destinations are passed
// over. Anything that is not sound rich text (no "{\rtf" at the start, a file that ends
// inside a group, groups nested deeper than MaxRtfDepth, numbers and words too long to
// be real) raises an Error naming the problem and where it is.
StyledText ReadRtf(std::string_view bytes);

// The same from a file; the message of an error names the file. Files larger than
// MaxRtfFileSize are refused.
StyledText ReadRtfFile(const std::filesystem::path& path);

inline constexpr int MaxRtfDepth = 1000;
inline constexpr std::uintmax_t MaxRtfFileSize = 32u << 20;

} // namespace picturon

#pragma once

#include "StyledText.h"
#include "TopicOutline.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace picturon {

// Makes the lines of a document's contents links to their topics: every paragraph before
// the first topic heading whose text, without the blanks and tabs it begins with, is a
// topic's title in the same letter case. Text that is a link already stays as it is.
void LinkContentsEntries(StyledText& document, const std::vector<Topic>& topics);

// The topic, by its place in the outline, that a link made above leads to; none for any
// other link.
std::optional<std::size_t> LinkedTopic(std::string_view target);

} // namespace picturon

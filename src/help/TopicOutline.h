#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace picturon {

// One topic of a help document's outline; Parent is the index of its parent topic in
// the outline, -1 for a topic at the top.
struct Topic {
    std::string Title;
    int Level = 0; // depth in the tree, 0 at the top
    int Parent = -1;
};

// An outline read as far as it is sound: the topics in reading order, and the message
// of the first fault that ended the reading (empty when there was none).
struct TopicOutline {
    std::vector<Topic> Topics;
    std::string Error;
};

// Reads an indented outline: one topic a line, its level the number of tabs and
// blanks it begins with. The first line is a top topic; each further line is a sibling
// of the topic before it at the same level, its child one level deeper, or, shallower,
// a sibling of that topic's ancestor at its level. A line more than one level deeper
// than the topic before it ends the reading with "Invalid level (%d) for item "%s"".
TopicOutline ReadTopicOutline(std::string_view text);

// The outline of a file, which may be UTF-8 or Windows-1252; a file that cannot be read
// raises EInOutError naming it.
TopicOutline ReadTopicOutlineFile(const std::filesystem::path& path);

} // namespace picturon

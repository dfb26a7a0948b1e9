/*
 * Turns an indented text outline into a flat list of topics with parent indices. Lines splits the
 * text, each line's leading tabs and blanks give its level, and the topic before it decides the
 * parent. The stored Level is the depth, one more than the parent's, not the raw indent.
 */
#include "TopicOutline.h"

#include "FileIO.h"
#include "TextEncoding.h"

namespace picturon {

namespace {

// The lines of a text split at CR LF, lone CR or lone LF; a break at the very end adds
// no empty line.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // CR LF counts as one break, so "a\r\n\nb" gives "a", "" and "b".
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

} // namespace

TopicOutline ReadTopicOutline(std::string_view text) {
    TopicOutline outline;
    auto& topics = outline.Topics;
    for (std::string_view line : Lines(text)) {
        const std::size_t indent = std::min(line.find_first_not_of("\t "), line.size());
        const std::string title(line.substr(indent));
        const int level = static_cast<int>(indent);
        if (topics.empty()) {
            topics.push_back({title, 0, -1});
            continue;
        }
        const Topic& previous = topics.back();
        int parent;
        if (level == previous.Level) {
            parent = previous.Parent;
        } else if (level == previous.Level + 1) {
            parent = static_cast<int>(topics.size() - 1);
        } else if (level < previous.Level) {
            // A previous topic deeper than this line always has a parent, and depths fall by one
            // up the chain. The walk therefore stops at the ancestor at this level, and the new
            // topic becomes its sibling: with A, B at 1 and C at 2, a line at 1 gets A as its
            // parent.
            int ancestor = previous.Parent;
            while (topics[static_cast<std::size_t>(ancestor)].Level > level)
                ancestor = topics[static_cast<std::size_t>(ancestor)].Parent;
            parent = topics[static_cast<std::size_t>(ancestor)].Parent;
        } else {
            // Topics read before the fault stay in the outline.
            outline.Error =
                "Invalid level (" + std::to_string(level) + ") for item \"" + title + "\"";
            break;
        }
        topics.push_back(
            {title, parent < 0 ? 0 : topics[static_cast<std::size_t>(parent)].Level + 1, parent});
    }
    return outline;
}

TopicOutline ReadTopicOutlineFile(const std::filesystem::path& path) {
    return ReadTopicOutline(TextFromLegacyFile(ReadWholeFile(path)));
}

} // namespace picturon

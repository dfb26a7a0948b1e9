/*
 * Turns the plain lines of a help document's table of contents into links to its topics, and reads
 * the topic number back out of such a link. LinkContentsEntries first finds where the earliest
 * topic heading starts. It then walks the paragraphs before that point and gives each one that
 * matches a title a "topic:<index>" link. LinkedTopic reverses that target format, so both
 * functions must keep the same scheme and numbering.
 */
#include "ContentsLinks.h"

#include "TextEncoding.h"
#include "TextSearch.h"

#include <charconv>
#include <string>

namespace picturon {

namespace {

constexpr std::string_view TopicScheme = "topic:";

} // namespace

void LinkContentsEntries(StyledText& document, const std::vector<Topic>& topics) {
    std::vector<std::u16string> titles;
    // Starts at the text's end, so when no title has a heading the whole document counts as
    // contents.
    std::size_t firstHeading = document.Text().size();
    for (const Topic& topic : topics) {
        titles.push_back(Utf8ToUtf16(topic.Title));
        if (const auto place = FindTopicHeading(document, titles.back());
            place && place->IsHeading && place->Selection.Start < firstHeading)
            firstHeading = place->Selection.Start;
    }

    const std::u16string_view text = document.Text();
    std::vector<StyledText::LinkedRange> links;
    // end + 1 steps over the paragraph break; after the last paragraph start becomes size + 1,
    // which ends the loop.
    for (std::size_t start = 0; start < firstHeading;) {
        std::size_t end = text.find(StyledText::ParagraphBreak, start);
        if (end == text.npos)
            end = text.size();
        // For "  Intro" starting at 10, words is 12; a paragraph of blanks only gives words ==
        // end, so the line is empty and nothing matches.
        const std::size_t words = std::min(end, text.find_first_not_of(u" \t", start));
        const std::u16string_view line = text.substr(words, end - words);
        // The first matching title wins, so a title listed twice always links to its lower index.
        for (std::size_t i = 0; i < titles.size() && !line.empty(); ++i) {
            // Text in which any character already carries a link (Link >= 0) is passed over.
            if (line != titles[i] ||
                !document.Every(words, line.size(), [](const TextStyle& s) { return s.Link < 0; }))
                continue;
            // The fourth topic gets "topic:3"; the ASCII bytes widen one by one into UTF-16.
            const std::string target = std::string(TopicScheme) + std::to_string(i);
            links.push_back({words, line.size(),
                             document.AddLink(std::u16string(target.begin(), target.end()))});
            break;
        }
        start = end + 1;
    }
    document.SetLinks(links);
}

std::optional<std::size_t> LinkedTopic(std::string_view target) {
    if (!target.starts_with(TopicScheme))
        return std::nullopt;
    const std::string_view number = target.substr(TopicScheme.size());
    std::size_t topic = 0;
    // from_chars accepts no sign or blanks, and reports out-of-range values as a fault.
    const auto [end, fault] = std::from_chars(number.data(), number.data() + number.size(), topic);
    // "topic:" and "topic:3x" both give no topic: the first is empty and the second is not read to
    // its end.
    if (fault != std::errc() || end != number.data() + number.size() || number.empty())
        return std::nullopt;
    return topic;
}

} // namespace picturon

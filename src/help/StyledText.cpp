/*
 * Builds styled text by appending. Each Append either lengthens the last run or starts a new one,
 * so runs lie in text order end to end and the first starts at 0. EndParagraph writes a break
 * character and keeps one format per paragraph. SetLinks splits runs along link ranges, and Every
 * finds runs by their starts.
 */
#include "StyledText.h"

#include <algorithm>

namespace picturon {

void StyledText::Append(std::u16string_view text, const TextStyle& style) {
    if (text.empty())
        return;
    // Equal styles merge: "ab" then "cd" in the same style give one run of length 4.
    if (!Runs_.empty() && Runs_.back().Style == style)
        Runs_.back().Length += text.size();
    else
        Runs_.push_back({Text_.size(), text.size(), style});
    Text_ += text;
}

void StyledText::EndParagraph(const ParagraphFormat& format, const TextStyle& style) {
    // The break belongs to the paragraph it closes; the new one starts with the same format until
    // SetLastParagraph changes it.
    Paragraphs_.back() = format;
    Append(std::u16string_view(&ParagraphBreak, 1), style);
    Paragraphs_.push_back(format);
}

int StyledText::AddLink(std::u16string target) {
    Links_.push_back(std::move(target));
    return static_cast<int>(Links_.size() - 1);
}

void StyledText::SetLinks(const std::vector<LinkedRange>& ranges) {
    std::vector<StyledRun> runs;
    runs.reserve(Runs_.size() + 2 * ranges.size());
    auto range = ranges.begin();
    for (const StyledRun& run : Runs_) {
        std::size_t at = run.Start;
        const std::size_t runEnd = run.Start + run.Length;
        while (at < runEnd) {
            while (range != ranges.end() && range->Start + range->Length <= at)
                ++range;
            if (range == ranges.end() || range->Start >= runEnd) {
                runs.push_back({at, runEnd - at, run.Style});
                break;
            }
            // A run [0,10) with a range [3,7) gives [0,3), then [3,7) carrying the link, then
            // [7,10).
            if (range->Start > at) {
                runs.push_back({at, range->Start - at, run.Style});
                at = range->Start;
            }
            const std::size_t to = std::min(runEnd, range->Start + range->Length);
            StyledRun linked{at, to - at, run.Style};
            linked.Style.Link = range->Link;
            runs.push_back(linked);
            at = to;
        }
    }
    Runs_ = std::move(runs);
}

bool StyledText::Every(std::size_t start, std::size_t length,
                       const std::function<bool(const TextStyle&)>& passes) const {
    if (length == 0 || start + length > Text_.size())
        return false;
    const std::size_t end = start + length;
    // The run holding start: the last one that begins at or before it.
    auto run = std::upper_bound(Runs_.begin(), Runs_.end(), start,
                                [](std::size_t at, const StyledRun& r) { return at < r.Start; });
    // Stepping back is valid: the range lies inside the text, so there are runs and the first
    // starts at 0, at or before start.
    for (--run; run != Runs_.end() && run->Start < end; ++run)
        if (!passes(run->Style))
            return false;
    return true;
}

} // namespace picturon

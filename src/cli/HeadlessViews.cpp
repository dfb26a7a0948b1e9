/*
 * Draws the command line's progress bar and answers the program's questions without a window.
 * ProgressOutput redraws one bar in place with a carriage return and remembers the last percentage
 * shown. The prompter ends that bar before it writes a message, and hands out its queued answers
 * in order.
 */
#include "HeadlessViews.h"

#include <algorithm>

namespace picturon::cli {

void ProgressOutput::Show(int percent) {
    if (Quiet || !Terminal_ || percent == Shown_)
        return;
    Shown_ = percent;
    constexpr int Width = 40;
    // Out-of-range values fill 0 or 40 cells, but the number printed stays as given: 50 gives 20
    // '#' and 20 spaces.
    const int filled = std::clamp(percent, 0, 100) * Width / 100;
    Out_ << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
         << std::string(static_cast<std::size_t>(Width - filled), ' ') << "] " << percent << "%"
         << std::flush;
}

void ProgressOutput::Finish() {
    if (Terminal_ && Shown_ >= 0)
        Out_ << "\n";
    Shown_ = -1;
}

void CommandLinePrompter::Inform(const std::string& text, const std::string&) {
    // One line per message: the lines of a longer one follow each other.
    std::string line;
    // Each newline becomes one space unless the line is empty or already ends in a space: "a\nb"
    // gives "a b".
    for (const char c : text) {
        if (c != '\n')
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    Progress_.Finish();
    Err_ << "picturon-cli: " << line << "\n";
}

std::string CommandLinePrompter::InputText(const std::string&, const std::string&) {
    // With no answers left the asked text is empty.
    if (Answers.empty())
        return {};
    std::string answer = Answers.front();
    Answers.pop_front();
    return answer;
}

} // namespace picturon::cli

#pragma once

#include "StyledText.h"

#include <QTextBrowser>
#include <functional>

namespace picturon::ui {

// A read-only rich text field in the tooltip colour whose links open in the user's
// default programs. Every character of a shown StyledText is one position of the
// field, so positions of the window-free rules select here unchanged.
class RichTextField : public QTextBrowser {
public:
    explicit RichTextField(QWidget* parent = nullptr);

    void ShowStyledText(const StyledText& text);
    // The number of the line, counted from 0 over the wrapped lines, that holds position.
    int LineOf(int position) const;
    // Scrolls so that the line of position is the first one shown, as far as the text
    // scrolls; a position on the first two lines shows the text from its top.
    void ScrollToTop(int position);

    // Asked first when a link is clicked: true when it took the link, which then does not
    // open in another program.
    std::function<bool(const QString& target)> FollowLink;
};

} // namespace picturon::ui

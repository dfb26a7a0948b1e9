/*
 * Shows a StyledText in a read-only QTextBrowser. Each paragraph becomes one text block, with its
 * indents and spacing converted from twips, and each run becomes spans of one character format. A
 * clicked link goes to FollowLink first and to OpenLink otherwise. LineOf counts wrapped lines
 * across the blocks, and ScrollToTop uses that count to choose between scrolling to a position's
 * line and scrolling to the top.
 */
#include "common/RichTextField.h"

#include "common/OpenLink.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

namespace picturon::ui {

namespace {

// Rich text measures in twips; the field in pixels at 96 per inch.
qreal Pixels(int twips) {
    // 1440 twips and 96 pixels both make an inch, so 15 twips are one pixel: 720 twips (half an
    // inch) give 48 pixels.
    return twips / 15.0;
}

QTextBlockFormat BlockFormat(const ParagraphFormat& paragraph) {
    QTextBlockFormat format;
    switch (paragraph.Align) {
    case Alignment::Left:
        format.setAlignment(Qt::AlignLeft);
        break;
    case Alignment::Centre:
        format.setAlignment(Qt::AlignHCenter);
        break;
    case Alignment::Right:
        format.setAlignment(Qt::AlignRight);
        break;
    case Alignment::Justify:
        format.setAlignment(Qt::AlignJustify);
        break;
    }
    format.setLeftMargin(Pixels(paragraph.LeftIndent));
    format.setRightMargin(Pixels(paragraph.RightIndent));
    format.setTextIndent(Pixels(paragraph.FirstLineIndent));
    // A hanging first line (a list item's bullet) tabs to where the other lines begin, as
    // in word processors.
    if (paragraph.FirstLineIndent < 0)
        format.setTabPositions(
            {QTextOption::Tab(Pixels(-paragraph.FirstLineIndent), QTextOption::LeftTab)});
    format.setTopMargin(Pixels(paragraph.SpaceBefore));
    format.setBottomMargin(Pixels(paragraph.SpaceAfter));
    return format;
}

QTextCharFormat CharFormat(const StyledText& text, const TextStyle& style, const QColor& link) {
    QTextCharFormat format;
    if (style.Color)
        format.setForeground(QColor(style.Color->R, style.Color->G, style.Color->B));
    format.setFontWeight(style.Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style.Italic);
    format.setFontUnderline(style.Underline);
    format.setFontStrikeOut(style.Strike);
    // HalfPoints of 0 or less keeps the document's font size; 24 half points give 12 points.
    if (style.HalfPoints > 0)
        format.setFontPointSize(style.HalfPoints / 2.0);
    // A negative Link means no link; a link without its own colour takes the palette's link
    // colour.
    if (style.Link >= 0) {
        format.setAnchor(true);
        format.setAnchorHref(QString::fromStdU16String(text.Link(style.Link)));
        format.setFontUnderline(true);
        if (!style.Color)
            format.setForeground(link);
    }
    return format;
}

} // namespace

RichTextField::RichTextField(QWidget* parent) : QTextBrowser(parent) {
    setReadOnly(true);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    QPalette tooltip = palette();
    tooltip.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE1));
    tooltip.setColor(QPalette::Text, Qt::black);
    setPalette(tooltip);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        const QString target = url.toString(QUrl::PrettyDecoded);
        if (!FollowLink || !FollowLink(target))
            OpenLink(target);
    });
}

void RichTextField::ShowStyledText(const StyledText& text) {
    QTextDocument* document = this->document();
    document->clear();
    QTextCursor cursor(document);
    const auto& paragraphs = text.Paragraphs();
    std::size_t paragraph = 0;
    // Indexes paragraph 0 without a check, so the text needs at least one paragraph. The first
    // paragraph's format goes on the empty first block, and each paragraph break met later starts
    // a block with the next paragraph's format.
    cursor.setBlockFormat(BlockFormat(paragraphs[0]));
    const QColor link = palette().color(QPalette::Link);
    const std::u16string_view all = text.Text();
    for (const StyledRun& run : text.Runs()) {
        const QTextCharFormat format = CharFormat(text, run.Style, link);
        std::size_t at = run.Start;
        const std::size_t end = run.Start + run.Length;
        while (at < end) {
            // A run may span paragraph breaks. Text goes in up to the next break or the run's end,
            // and each break becomes a new block, which also takes one position. For example, a
            // run of 7 with a break at 3 inserts 3 characters, one block and 3 characters, so
            // positions still match the StyledText.
            const std::size_t next = all.find(StyledText::ParagraphBreak, at);
            const std::size_t stop = next < end ? next : end;
            if (stop > at)
                cursor.insertText(
                    QString::fromStdU16String(std::u16string(all.substr(at, stop - at))), format);
            if (stop == end)
                break;
            cursor.insertBlock(BlockFormat(paragraphs[++paragraph]), format);
            at = stop + 1;
        }
    }
    // Putting the cursor back at 0 leaves the field showing the text from its top.
    cursor.setPosition(0);
    setTextCursor(cursor);
}

int RichTextField::LineOf(int position) const {
    const QTextBlock block = document()->findBlock(position);
    int line = 0;
    // Sums the lines of every block before the block that holds position, then adds the line
    // inside that block; a line that cannot be found counts as 0.
    for (QTextBlock each = document()->begin(); each.isValid() && each != block; each = each.next())
        line += each.layout()->lineCount();
    const QTextLine inBlock = block.layout()->lineForTextPosition(position - block.position());
    return line + (inBlock.isValid() ? inBlock.lineNumber() : 0);
}

void RichTextField::ScrollToTop(int position) {
    QScrollBar* bar = verticalScrollBar();
    if (LineOf(position) <= 1) {
        bar->setValue(0);
        return;
    }
    QTextCursor at(document());
    at.setPosition(position);
    // cursorRect is in viewport coordinates, so adding the bar's value gives the line's place in
    // the document; taking off the margin puts the line at the very top.
    const int top =
        cursorRect(at).top() + bar->value() - static_cast<int>(document()->documentMargin());
    bar->setValue(top);
}

} // namespace picturon::ui

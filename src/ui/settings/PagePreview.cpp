/*
 * Paints a fixed 168 by 126 miniature of a gallery page from a set of shape colours and text
 * colours. Show stores both and schedules a repaint. paintEvent fills the background and then the
 * four bars, with every rectangle taken from Region, and draws text as thin bars and photos as
 * sky-over-hill blocks on top. Region derives each rectangle from the widget's own rect, so all
 * drawing shares one calculation.
 */
#include "settings/PagePreview.h"

#include "SystemColors.h"

#include <QPainter>

namespace picturon::ui {

namespace {

// Every colour comes out fully opaque; Rgb carries no alpha here.
QColor Q(Rgb color) {
    return QColor(color.R, color.G, color.B);
}

// A line of text, drawn as a bar: the preview is too small for letters to read.
void TextLine(QPainter& painter, QRect line, QColor color) {
    painter.fillRect(line, color);
}

// A photo in a few strokes: sky over a hill.
void Photo(QPainter& painter, QRect place) {
    painter.fillRect(place, QColor(0x8e, 0xc3, 0xe6));
    // The horizon sits three fifths of the way down: a place 40 pixels tall at top 0 puts it at
    // 24.
    const int horizon = place.top() + place.height() * 3 / 5;
    // QRect::bottom is inclusive, hence the +1: with top 0 and height 40, bottom is 39, so the
    // hill is 39 - 24 + 1 = 16 pixels tall.
    painter.fillRect(QRect(place.left(), horizon, place.width(), place.bottom() - horizon + 1),
                     QColor(0x5a, 0x8f, 0x3c));
}

} // namespace

PagePreviewWidget::PagePreviewWidget(QWidget* parent) : QWidget(parent) {
    setFixedSize(168, 126);
    // Until the first Show, every shape gets the same value 0xFFFFFF through ResolveColor.
    Colors_.fill(0xFFFFFF);
}

void PagePreviewWidget::Show(const PageColors& colors, const std::vector<TextContrast>& texts) {
    Colors_ = colors;
    Texts_ = texts;
    // update only queues a paint event, so several calls to Show in a row cause one repaint.
    update();
}

QRect PagePreviewWidget::Region(ColorShape shape) const {
    // The sheet is inset 10 pixels at each side and 6 at top and bottom: 168 by 126 becomes 148 by
    // 114 at (10, 6). This gives left = 148 * 2 / 5 = 59 and middle = 114 - 20 - 14 = 80.
    const QRect sheet = rect().adjusted(10, 6, -10, -6);
    const int top = 20, bottom = 14, left = sheet.width() * 2 / 5;
    const int middle = sheet.height() - top - bottom;
    switch (shape) {
    case ColorShape::Top:
        return QRect(sheet.left(), sheet.top(), sheet.width(), top);
    case ColorShape::Left:
        return QRect(sheet.left(), sheet.top() + top, left, middle);
    case ColorShape::Center:
        return QRect(sheet.left() + left, sheet.top() + top, sheet.width() - left, middle);
    case ColorShape::Bottom:
        // sheet.bottom() is 6 + 114 - 1 = 119, so the bottom bar covers rows 106 to 119.
        return QRect(sheet.left(), sheet.bottom() - bottom + 1, sheet.width(), bottom);
    case ColorShape::Background:
        break;
    }
    // Background, and any shape without a case, gets the whole widget.
    return rect();
}

void PagePreviewWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const auto color = [this](ColorShape shape) {
        return Q(ResolveColor(Colors_[ShapeIndex(shape)]));
    };
    const auto text = [this](ColorShape shape) {
        // The first entry naming the region wins; a region without an entry is drawn in black.
        for (const TextContrast& t : Texts_)
            if (t.Region == shape)
                return Q(t.Text);
        return QColor(Qt::black);
    };
    // Background comes first so that the four bars are painted over it.
    for (const ColorShape shape : {ColorShape::Background, ColorShape::Top, ColorShape::Left,
                                   ColorShape::Center, ColorShape::Bottom})
        painter.fillRect(Region(shape), color(shape));

    const QRect top = Region(ColorShape::Top);
    // The title is a 60 by 5 bar centred in the top bar.
    TextLine(painter, QRect(top.center().x() - 30, top.center().y() - 2, 60, 5),
             text(ColorShape::Top));

    const QRect left = Region(ColorShape::Left);
    // Three short link bars, 10 pixels apart, along the top of the left column.
    for (int link = 0; link < 3; ++link)
        TextLine(painter, QRect(left.left() + 8 + link * 10, left.top() + 4, 5, 4),
                 text(ColorShape::Left));
    // With left 59 pixels wide, cell = (59 - 12) / 2 = 23. Each photo is 23 by 17, and rows start
    // 12, 33 and 54 pixels down, so the last ends at 71, inside the 80-pixel column.
    const int cell = (left.width() - 12) / 2;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column)
            Photo(painter, QRect(left.left() + 4 + column * (cell + 4),
                                 left.top() + 12 + row * (cell * 3 / 4 + 4), cell, cell * 3 / 4));

    const QRect center = Region(ColorShape::Center);
    // The 16 pixels left under the picture hold its caption bar.
    const QRect picture = center.adjusted(8, 6, -8, -16);
    Photo(painter, picture);
    TextLine(painter, QRect(center.center().x() - 18, picture.bottom() + 5, 36, 3),
             text(ColorShape::Center));

    const QRect bottom = Region(ColorShape::Bottom);
    TextLine(painter, QRect(bottom.left() + 6, bottom.center().y() - 1, 28, 3),
             text(ColorShape::Bottom));
    // A second bar, ending 6 pixels from the right edge, mirrors the one at the left.
    TextLine(painter, QRect(bottom.right() - 40, bottom.center().y() - 1, 34, 3),
             text(ColorShape::Bottom));

    // The preview's edge, for a page as white as the window around it.
    painter.setPen(palette().color(QPalette::Mid));
    // A one-pixel pen draws a rectangle one pixel wider and taller than its QRect, so the rect is
    // shrunk by one to keep the frame inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace picturon::ui

#pragma once

#include "PageColors.h"

#include <QWidget>
#include <vector>

namespace picturon::ui {

// A small picture of a gallery page in the chosen colours: the title bar, the page links
// with small pictures, the large picture, the bottom bar and the page background around
// them, each with its text as the pages write it.
class PagePreviewWidget : public QWidget {
public:
    explicit PagePreviewWidget(QWidget* parent);

    void Show(const PageColors& colors, const std::vector<TextContrast>& texts);
    // Where the colour of a shape shows.
    QRect Region(ColorShape shape) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PageColors Colors_{};
    std::vector<TextContrast> Texts_;
};

} // namespace picturon::ui

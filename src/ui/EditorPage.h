#pragma once

#include "EditorView.h"
#include "WidgetTranslation.h"

class QProgressBar;

namespace picturon::ui {

// The editor page. Its cells, big view, text fields and buttons are not built yet:
// until they are, it keeps the texts the editor hands it and shows the progress gauge.
class EditorPage : public EditorView {
public:
    EditorPage(QWidget* parent, ControlRegistry& controls);

    void SetProgress(int percent) override;
    void SetBusy(bool busy) override;
    void ShowCellThumb(int, const Bitmap*) override {}
    void MarkSelectedCell(int) override {}
    void ShowBigPicture(const Bitmap*) override {}
    Size BigViewSize() const override { return {320, 240}; }
    void SetFieldTexts(const PictureTexts& texts) override { Fields_ = texts; }
    PictureTexts FieldTexts() const override { return Fields_; }
    void ShowPageButtons(int, int) override {}
    void SetButtons(const EditorButtons&) override {}
    void ShowLanguage1Tab() override {}
    void SetImportProgress(int value) override;
    void ShowEditorPage(const std::string&) override {}

    QWidget* Panel;
    QProgressBar* Progress;
    QProgressBar* ImportProgress = nullptr; // the options page's gauge

private:
    PictureTexts Fields_;
};

} // namespace picturon::ui

#pragma once

#include "Panels.h"
#include "ProgramOptions.h"
#include "WidgetTranslation.h"

class QFrame;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace picturon::ui {

// The options page: general options, menu bar side, language, the message dialogs'
// colours, the import of gallery data files and the look of the windows.
class OptionsPage {
public:
    OptionsPage(QWidget* parent, ControlRegistry& controls);

    void Show(const ProgramOptions& options);
    // Room for the texts of the language in use.
    void FitTexts();
    // The general options and the menu side as the page shows them now.
    void Read(ProgramOptions& options) const;
    void SetSwatch(QFrame* swatch, std::int32_t color);
    std::int32_t SwatchColor(const QFrame* swatch) const;

    GradientPanel* Panel;
    QWidget* Center;
    QListWidget* GeneralOptions;
    QGroupBox* MenuPos;
    QRadioButton* MenuLeft;
    QRadioButton* MenuRight;
    QGroupBox* LookBox;
    QRadioButton* LookSystem;
    QRadioButton* LookClassic;
    QListWidget* Language;
    QFrame* StartColor;
    QFrame* EndColor;
    QPushButton* Import;
    QProgressBar* ImportProgress;
};

} // namespace picturon::ui

#pragma once

#include "PictureExport.h"
#include "WidgetTranslation.h"
#include "settings/ColorShape.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace picturon::ui {
class PagePreviewWidget;
}

namespace picturon::ui {

// The controls of the settings dialog's six pages, by what they hold; [0] is language 1.
struct SettingsPages {
    // Builds the pages into the stack, in the order Translations, Colors, Frame, Misc,
    // Create, FTP, registering every control for the translation.
    SettingsPages(QStackedWidget* stack, ControlRegistry& controls, const FlagPicture& flags);

    std::array<QWidget*, 6> Panels{};

    std::array<QLineEdit*, 2> LanguageName{}, Title{}, Copyright{};
    std::array<QComboBox*, 2> LangIcon{};
    std::array<QComboBox*, 2> LanguageChoice{}; // the shipped languages, then "other"
    std::array<QLineEdit*, 2> FlagSearch{};     // finds a flag in LangIcon by its name
    std::array<QLineEdit*, 2> LangWord{}, PageWord{}, CloseWord{};
    QButtonGroup* LangSelection;

    ColorShapeWidget *ColorTop, *ColorLeft, *ColorCenter, *ColorBottom, *BgColor;
    // In the order of ColorShape.
    std::array<ColorShapeWidget*, 5> ColorShapes() const {
        return {ColorTop, ColorLeft, ColorCenter, ColorBottom, BgColor};
    }
    std::array<QLabel*, 5> ColorRoles{};     // what each colours, beside it
    std::array<QLabel*, 4> ColorContrasts{}; // how well the text on it reads
    PagePreviewWidget* ColorPreview;
    QLabel* ContrastWarnings;                   // hidden while every text reads well
    std::array<QPushButton*, 3> ColorPresets{}; // in the order of the presets' table
    QButtonGroup* Background;
    QLabel* BgPicture;
    QToolButton* OpenBgPicture;

    QButtonGroup* UseFrame;
    QGroupBox* FrameSelection;
    QListWidget* FrameList;
    QGroupBox* FramePreview;
    std::array<QLabel*, 8> FramePieces{}; // in the order of the piece files

    QLineEdit *SmallWidth, *SmallHeight, *BigWidth, *BigHeight, *OutputQuality;
    QCheckBox *CenterAlign, *Maximized;
    QCheckBox* PhotoDetails; // modern pages: camera, lens, exposure, day
    QCheckBox* OriginalsDownload;
    QButtonGroup* PageStyle; // classic or modern pages
    QLineEdit* SiteAddress;  // optional: pages and sitemap link absolutely

    QLineEdit* LocalDirectory;
    QToolButton* ChooseLocalDirectory;
    QCheckBox* Autostart;
    QProgressBar* CreateProgress;
    QPushButton *CreateStart, *CreateCancel;
    QCheckBox* MakeEverything; // every picture made anew

    QLineEdit *FtpServer, *FtpUser, *FtpPassword, *FtpDirectory;
    QCheckBox *Passive, *ShowFtpLog;
    QButtonGroup* Protocol; // one button per upload protocol, in the table's order
    QProgressBar* FtpProgress;
    QCheckBox* SendEverything;
    QPushButton *FtpStart, *FtpCancel;
    QPushButton* Publish; // create what changed, then upload it
    QLabel* FtpCounts;
    QPushButton* FtpTest; // connects and checks, sending nothing
};

} // namespace picturon::ui

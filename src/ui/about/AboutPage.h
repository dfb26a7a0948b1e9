#pragma once

#include "Panels.h"
#include "Prompter.h"
#include "TranslationScript.h"
#include "WidgetTranslation.h"
#include "common/JobThread.h"

#include <QObject>
#include <filesystem>
#include <functional>
#include <string>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace picturon::ui {

class RichTextField;

// The About page: the program's name and version, the maker's addresses, the credits,
// the online version check and the donation text.
class AboutPage : public QObject {
public:
    // versionFile gives the address of the version file at the moment of a check.
    AboutPage(QWidget* parent, ControlRegistry& controls, Prompter& ask, const Translator& texts,
              std::function<std::string()> versionFile);
    ~AboutPage() override;

    // Shows the donation text of the file; a missing file leaves the field empty, one
    // that cannot be read shows why.
    void LoadDonationText(const std::filesystem::path& file);
    // Fetches the version file off the window's thread and tells what it means.
    void CheckVersion();
    bool Checking() const { return Checks_.Running(); }

    QWidget* Panel;
    QLabel* VersionNumber;
    QLabel* Url;
    QLabel* Mail;
    QPushButton* CheckVersionButton;
    QPlainTextEdit* Credits;
    RichTextField* Donations;
    ResizingPanel* DonationBottom;
    QPushButton* DonateButton;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Prompter& Ask_;
    const Translator& Texts_;
    std::function<std::string()> VersionFile_;
    // A check still running when the page goes is cancelled and waited for.
    JobThread Checks_{this};
};

} // namespace picturon::ui

#pragma once

#include "HelpCtrl.h"
#include "Panels.h"
#include "WidgetTranslation.h"

#include <QObject>
#include <filesystem>
#include <functional>
#include <memory>

class QGroupBox;
class QListWidget;
class QPrinter;
class QSplitter;
class QToolButton;
class QTreeWidget;

namespace picturon::ui {

class RichTextField;

// The help page: the help documents, the topic tree of the open one, its text, and the
// buttons that print it and find text in it.
class HelpPage : public QObject, public HelpView {
public:
    // guard runs a user action and shows the error it raises.
    HelpPage(QWidget* parent, ControlRegistry& controls, Prompter& ask, const Translator& texts,
             std::filesystem::path helpFolder,
             std::function<void(const std::function<void()>&)> guard);
    ~HelpPage() override;

    HelpCtrl& Help() { return Help_; }
    // Prints the whole text on the printer the user chooses in the print dialog, the job
    // named after the main window's title.
    void Print();
    // The printer the print dialog starts from; it keeps the user's choice for the run.
    QPrinter& Printer();

    // HelpView
    void ShowHelpFiles(const std::vector<std::string>& names) override;
    void ShowTopics(const std::vector<Topic>& topics) override;
    void ShowDocument(const StyledText& document) override;
    TextRange Selection() const override;
    void Select(TextRange selection, bool scrollToTop) override;

    ResizingPanel* Panel;
    QWidget* LeftPanel;
    QGroupBox* FilesBox;
    QListWidget* Files;
    QGroupBox* TopicsBox;
    QTreeWidget* Topics;
    QSplitter* Splitter;
    RichTextField* Text;
    ResizingPanel* RightPanel;
    QWidget* ButtonPanel;
    QToolButton* PrintButton;
    QToolButton* FindButton;

private:
    HelpCtrl Help_;
    std::function<void(const std::function<void()>&)> Guard_;
    std::unique_ptr<QPrinter> Printer_;
};

} // namespace picturon::ui

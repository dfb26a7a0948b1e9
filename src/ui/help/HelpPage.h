#pragma once

#include "HelpCtrl.h"
#include "Panels.h"
#include "WidgetTranslation.h"

#include <QObject>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPrinter;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace picturon::ui {

class RichTextField;

// The help page: the help documents, the topic tree of the open one, its text with a find
// bar, and the buttons that print it and find text in it. Shown, it opens the manual of
// the program's language unless a document is open.
class HelpPage : public QObject, public HelpView {
public:
    // guard runs a user action and shows the error it raises.
    HelpPage(QWidget* parent, ControlRegistry& controls, const Translator& texts,
             std::filesystem::path helpFolder,
             std::function<void(const std::function<void()>&)> guard);
    ~HelpPage() override;

    HelpCtrl& Help() { return Help_; }
    // Prints the whole text on the printer the user chooses in the print dialog, the job
    // named after the main window's title.
    void Print();
    // The printer the print dialog starts from; it keeps the user's choice for the run.
    QPrinter& Printer();
    // Ctrl+F: shows the find bar with its text selected, the field focused.
    void OpenFindBar();
    // The topics list's own background belongs to the Classic look.
    void ApplyLook();
    // Esc: hides the find bar; the text takes the focus.
    void CloseFindBar();
    void FindStep(HelpCtrl::FindStep step);

    // HelpView
    void ShowHelpFiles(const std::vector<std::string>& names) override;
    void SelectHelpFile(std::size_t index) override;
    void ShowTopics(const std::vector<Topic>& topics) override;
    void SelectTopic(std::size_t index) override;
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
    QWidget* FindBar;
    QLabel* FindLabel;
    QLineEdit* FindText;
    QToolButton* FindPrevious;
    QToolButton* FindNext;
    QLabel* NotFound;
    QToolButton* FindClose;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowFound(bool found);
    // Widens the tree's side up to a part of the page so that whole topic names show.
    void FitTopicNames();
    // Tab reads the page by rows: the buttons beside the text before the find bar below it.
    void OrderTabStops();

    std::vector<QTreeWidgetItem*> TopicItems_;
    HelpCtrl Help_;
    std::function<void(const std::function<void()>&)> Guard_;
    std::unique_ptr<QPrinter> Printer_;
};

} // namespace picturon::ui

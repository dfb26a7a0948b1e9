#include "help/HelpPage.h"

#include "common/RichTextField.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QShortcut>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace picturon::ui {

namespace {

QToolButton* SmallButton(QWidget* parent, ControlRegistry& controls, const char* name,
                         const char* theme, const QString& fallback, const char* hint) {
    auto* button = controls.Add(new QToolButton(parent), name, ControlKind::Button);
    button->setIcon(QIcon::fromTheme(theme, QIcon(fallback)));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(27, 27);
    button->setAutoRaise(true);
    button->setToolTip(hint);
    return button;
}

} // namespace

HelpPage::HelpPage(QWidget* parent, ControlRegistry& controls, Prompter& ask,
                   const Translator& texts, std::filesystem::path helpFolder,
                   std::function<void(const std::function<void()>&)> guard)
    : Help_(*this, ask, texts, std::move(helpFolder)), Guard_(std::move(guard)) {
    // List entries, topics and the text are documents, not captions: no script changes
    // them, so they are registered as hint-only controls.
    Panel = controls.Add(new ResizingPanel(parent), "pnlHelp", ControlKind::Panel);
    Splitter =
        controls.Add(new QSplitter(Qt::Horizontal, Panel), "HelpSplitter", ControlKind::Panel);
    Splitter->setOpaqueResize(true);
    Splitter->setChildrenCollapsible(false);
    LeftPanel = controls.Add(new QWidget(Splitter), "HelpLeftPanel", ControlKind::Panel);
    FilesBox =
        controls.Add(new QGroupBox("Help files", LeftPanel), "HelpFilesBox", ControlKind::GroupBox);
    Files = controls.Add(new QListWidget(FilesBox), "HFilesListBox", ControlKind::Panel);
    (new QVBoxLayout(FilesBox))->addWidget(Files);
    TopicsBox = controls.Add(new QGroupBox("Help Topics", LeftPanel), "HelpTopicsBox",
                             ControlKind::GroupBox);
    Topics = controls.Add(new QTreeWidget(TopicsBox), "HTopicsView", ControlKind::Panel);
    Topics->setHeaderHidden(true);
    Topics->setIndentation(19);
    Topics->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette topics = Topics->palette();
    topics.setColor(QPalette::Base, QColor(240, 251, 255));
    // The chosen topic stays marked when the text has the focus.
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        topics.setColor(QPalette::Inactive, role, topics.color(QPalette::Active, role));
    Topics->setPalette(topics);
    (new QVBoxLayout(TopicsBox))->addWidget(Topics);
    auto* left = new QVBoxLayout(LeftPanel);
    left->setContentsMargins(2, 2, 2, 2);
    left->addWidget(FilesBox, 1);
    left->addWidget(TopicsBox, 3);

    Text = controls.Add(new RichTextField(Splitter), "HelpTextField", ControlKind::Panel);
    Splitter->addWidget(LeftPanel);
    Splitter->addWidget(Text);
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({169, 400});

    RightPanel = controls.Add(new ResizingPanel(Panel), "HelpRightPanel", ControlKind::Panel);
    RightPanel->setFixedWidth(33);
    ButtonPanel = controls.Add(new QWidget(RightPanel), "HelpButtonPanel", ControlKind::Panel);
    ButtonPanel->setFixedSize(27, 58);
    PrintButton = SmallButton(ButtonPanel, controls, "HelpPrintButton", "document-print",
                              ":/help/print.svg", "Print helptext");
    FindButton = SmallButton(ButtonPanel, controls, "HelpFindButton", "edit-find",
                             ":/help/find.svg", "Find text");
    PrintButton->move(0, 0);
    FindButton->move(0, 31);
    RightPanel->OnResize = [this] { CentreInParent(ButtonPanel); };

    auto* row = new QHBoxLayout(Panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(Splitter, 1);
    row->addWidget(RightPanel);

    const auto act = [this](std::function<void()> action) { Guard_([&] { action(); }); };
    connect(Files, &QListWidget::itemClicked, this, [this, act](QListWidgetItem* item) {
        act([&] { Help_.LoadHelpFile(item->text().toStdString()); });
    });
    const auto jump = [this, act](QTreeWidgetItem* item) {
        act([&] { Help_.JumpToTopic(item->text(0).toStdString()); });
    };
    connect(Topics, &QTreeWidget::itemClicked, this, jump);
    connect(Topics, &QTreeWidget::itemActivated, this, jump);
    connect(FindButton, &QToolButton::clicked, this,
            [this, act] { act([&] { Help_.FindButton(); }); });
    connect(PrintButton, &QToolButton::clicked, this, [this] { Print(); });
    auto* again = new QShortcut(QKeySequence(Qt::Key_F3), Panel);
    again->setContext(Qt::WidgetWithChildrenShortcut);
    connect(again, &QShortcut::activated, this, [this, act] { act([&] { Help_.RepeatFind(); }); });
}

HelpPage::~HelpPage() = default;

QPrinter& HelpPage::Printer() {
    if (!Printer_)
        Printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *Printer_;
}

void HelpPage::Print() {
    QPrinter& printer = Printer();
    printer.setDocName(Panel->window()->windowTitle());
    QPrintDialog dialog(&printer, Panel);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Text->print(&printer);
    QApplication::restoreOverrideCursor();
}

void HelpPage::ShowHelpFiles(const std::vector<std::string>& names) {
    Files->clear();
    for (const std::string& name : names)
        Files->addItem(QString::fromStdString(name));
    if (Files->count() > 0)
        Files->setCurrentRow(0);
}

void HelpPage::ShowTopics(const std::vector<Topic>& topics) {
    Topics->clear();
    std::vector<QTreeWidgetItem*> items;
    items.reserve(topics.size());
    for (const Topic& topic : topics) {
        const QStringList title{QString::fromStdString(topic.Title)};
        items.push_back(
            topic.Parent < 0
                ? new QTreeWidgetItem(Topics, title)
                : new QTreeWidgetItem(items[static_cast<std::size_t>(topic.Parent)], title));
        items.back()->setToolTip(0, title.front()); // for titles wider than the tree
    }
    Topics->expandAll();
}

void HelpPage::ShowDocument(const StyledText& document) {
    Text->ShowStyledText(document);
    Text->setFocus();
    Text->ensureCursorVisible();
}

TextRange HelpPage::Selection() const {
    const QTextCursor cursor = Text->textCursor();
    return {static_cast<std::size_t>(cursor.selectionStart()),
            static_cast<std::size_t>(cursor.selectionEnd() - cursor.selectionStart())};
}

void HelpPage::Select(TextRange selection, bool scrollToTop) {
    QTextCursor cursor = Text->textCursor();
    cursor.setPosition(static_cast<int>(selection.Start));
    cursor.setPosition(static_cast<int>(selection.Start + selection.Length),
                       QTextCursor::KeepAnchor);
    Text->setTextCursor(cursor);
    Text->setFocus();
    if (scrollToTop)
        Text->ScrollToTop(static_cast<int>(selection.Start));
}

} // namespace picturon::ui

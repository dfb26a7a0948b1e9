/*
 * Builds the help page's widgets, registers them with the ControlRegistry under fixed names and
 * passes what the user does to Help_, with each call wrapped in Guard_. Help_ is given this page
 * when it is made. ShowHelpFiles, ShowTopics, ShowDocument and Select show its results. A find bar
 * under the text searches through Help_.Find in three kinds of step, and a print button prints the
 * shown text. The manual opens each time the panel is shown.
 */
#include "help/HelpPage.h"

#include "common/RichTextField.h"
#include "look/ClassicColors.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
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
    // Registered by name so scripts can find the button; QIcon::fromTheme uses the desktop theme's
    // icon when there is one and the built-in file otherwise.
    auto* button = controls.Add(new QToolButton(parent), name, ControlKind::Button);
    button->setIcon(QIcon::fromTheme(theme, QIcon(fallback)));
    button->setIconSize(QSize(20, 20));
    // 27 pixels square around a 20-pixel icon, matching ButtonPanel's width of 27 and the 31-pixel
    // step between its buttons.
    button->setFixedSize(27, 27);
    button->setAutoRaise(true);
    button->setToolTip(hint);
    return button;
}

} // namespace

HelpPage::HelpPage(QWidget* parent, ControlRegistry& controls, const Translator& texts,
                   std::filesystem::path helpFolder,
                   std::function<void(const std::function<void()>&)> guard)
    : Help_(*this, texts, std::move(helpFolder)), Guard_(std::move(guard)) {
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
    // Whole topic names: the column is as wide as the longest, the tree scrolls sideways.
    Topics->setTextElideMode(Qt::ElideNone);
    Topics->header()->setStretchLastSection(false);
    Topics->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Set once the tree exists, because it reads the tree's application palette.
    ApplyLook();
    (new QVBoxLayout(TopicsBox))->addWidget(Topics);
    auto* left = new QVBoxLayout(LeftPanel);
    left->setContentsMargins(2, 2, 2, 2);
    // The files box and the topics box share the left side 1 to 3.
    left->addWidget(FilesBox, 1);
    left->addWidget(TopicsBox, 3);

    auto* textSide = new QWidget(Splitter);
    Text = controls.Add(new RichTextField(textSide), "HelpTextField", ControlKind::Panel);
    FindBar = controls.Add(new QWidget(textSide), "HelpFindBar", ControlKind::Panel);
    FindLabel = controls.Add(new QLabel("Find:", FindBar), "HelpFindLabel", ControlKind::Label);
    FindText = controls.Add(new QLineEdit(FindBar), "HelpFindText", ControlKind::Panel);
    FindText->setToolTip("Finds as you type; Enter or F3 the next place, Shift+F3 the one before");
    FindText->setClearButtonEnabled(true);
    FindLabel->setBuddy(FindText);
    FindPrevious = SmallButton(FindBar, controls, "HelpFindPrevious", "go-up", ":/help/up.svg",
                               "Place before (Shift+F3)");
    FindNext = SmallButton(FindBar, controls, "HelpFindNext", "go-down", ":/help/down.svg",
                           "Next place (F3)");
    NotFound =
        controls.Add(new QLabel("Not found", FindBar), "HelpFindNotFound", ControlKind::Label);
    NotFound->hide();
    FindClose = SmallButton(FindBar, controls, "HelpFindClose", "window-close", ":/help/close.svg",
                            "Close the find bar (Esc)");
    auto* bar = new QHBoxLayout(FindBar);
    bar->setContentsMargins(4, 2, 2, 2);
    bar->addWidget(FindLabel);
    bar->addWidget(FindText, 1);
    bar->addWidget(FindPrevious);
    bar->addWidget(FindNext);
    bar->addWidget(NotFound);
    bar->addWidget(FindClose);
    // Starts hidden; Ctrl+F, the find button or F3 with nothing to find shows it.
    FindBar->hide();
    auto* textColumn = new QVBoxLayout(textSide);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(0);
    textColumn->addWidget(Text, 1);
    textColumn->addWidget(FindBar);
    Splitter->addWidget(LeftPanel);
    Splitter->addWidget(textSide);
    // Only the text side grows when the splitter widens; 169 and 400 are start widths that
    // FitTopicNames may change.
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({169, 400});

    RightPanel = controls.Add(new ResizingPanel(Panel), "HelpRightPanel", ControlKind::Panel);
    // 33 wide fits the 27-pixel buttons with 3 pixels on each side; ButtonPanel's 58 is two
    // buttons of 27 with 4 between them.
    RightPanel->setFixedWidth(33);
    ButtonPanel = controls.Add(new QWidget(RightPanel), "HelpButtonPanel", ControlKind::Panel);
    ButtonPanel->setFixedSize(27, 58);
    PrintButton = SmallButton(ButtonPanel, controls, "HelpPrintButton", "document-print",
                              ":/help/print.svg", "Print helptext");
    FindButton = SmallButton(ButtonPanel, controls, "HelpFindButton", "edit-find",
                             ":/help/find.svg", "Find text");
    PrintButton->move(0, 0);
    FindButton->move(0, 31);
    // Keeps the two buttons centred whenever the right panel changes size.
    RightPanel->OnResize = [this] { CentreInParent(ButtonPanel); };

    auto* row = new QHBoxLayout(Panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(Splitter, 1);
    row->addWidget(RightPanel);

    // act wraps each action in Guard_, so every call into Help_ from a widget goes through the
    // same guard.
    const auto act = [this](std::function<void()> action) { Guard_([&] { action(); }); };
    connect(Files, &QListWidget::itemClicked, this, [this, act](QListWidgetItem* item) {
        act([&] { Help_.LoadHelpFile(item->text().toStdString()); });
    });
    const auto jump = [this, act](QTreeWidgetItem* item) {
        act([&] { Help_.JumpToTopic(item->text(0).toStdString()); });
    };
    connect(Topics, &QTreeWidget::itemClicked, this, jump);
    // Both a click and activation of an item jump to its topic.
    connect(Topics, &QTreeWidget::itemActivated, this, jump);
    connect(FindButton, &QToolButton::clicked, this, [this] { OpenFindBar(); });
    connect(PrintButton, &QToolButton::clicked, this, [this] { Print(); });
    // A link Help_ follows stays inside the help; otherwise RichTextField opens it in another
    // program. If the guarded call does not complete, followed stays false.
    Text->FollowLink = [this, act](const QString& target) {
        bool followed = false;
        act([&] { followed = Help_.FollowLink(target.toStdString()); });
        return followed;
    };

    // textEdited, not textChanged, so only the user's typing searches, not text set by code.
    connect(FindText, &QLineEdit::textEdited, this,
            [this] { FindStep(HelpCtrl::FindStep::Typing); });
    connect(FindText, &QLineEdit::returnPressed, this,
            [this] { FindStep(HelpCtrl::FindStep::Next); });
    connect(FindNext, &QToolButton::clicked, this, [this] { FindStep(HelpCtrl::FindStep::Next); });
    connect(FindPrevious, &QToolButton::clicked, this,
            [this] { FindStep(HelpCtrl::FindStep::Previous); });
    connect(FindClose, &QToolButton::clicked, this, [this] { CloseFindBar(); });
    const auto shortcut = [this](QKeySequence keys, std::function<void()> action) {
        auto* key = new QShortcut(keys, Panel);
        // The shortcuts work only while the focus is inside the panel, so F3 and Ctrl+F elsewhere
        // in the window are left alone.
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, std::move(action));
    };
    shortcut(QKeySequence::Find, [this] { OpenFindBar(); });
    shortcut(QKeySequence(Qt::Key_F3), [this] { FindStep(HelpCtrl::FindStep::Next); });
    shortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3),
             [this] { FindStep(HelpCtrl::FindStep::Previous); });
    // The field's filter takes Esc and Shift+Enter before the line edit does; the panel's filter
    // opens the manual when the panel is shown.
    FindText->installEventFilter(this);
    Panel->installEventFilter(this);
    OrderTabStops();
}

void HelpPage::OrderTabStops() {
    // The text comes first, then the two buttons, then the find field; the other widgets keep Qt's
    // order.
    QWidget::setTabOrder(Text, PrintButton);
    QWidget::setTabOrder(PrintButton, FindButton);
    QWidget::setTabOrder(FindButton, FindText);
}

bool HelpPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel && event->type() == QEvent::Show)
        Guard_([this] { Help_.OpenManual(); });
    if (watched == FindText && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            CloseFindBar();
            // Taken here, so Esc closes only the find bar.
            return true;
        }
        // Shift+Enter steps back; plain Enter goes on to returnPressed and steps forward.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers().testFlag(Qt::ShiftModifier)) {
            FindStep(HelpCtrl::FindStep::Previous);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void HelpPage::OpenFindBar() {
    FindBar->show();
    FindText->setFocus(Qt::ShortcutFocusReason);
    // Selecting the old text lets new typing replace it.
    FindText->selectAll();
}

void HelpPage::CloseFindBar() {
    FindBar->hide();
    Text->setFocus();
}

void HelpPage::FindStep(HelpCtrl::FindStep step) {
    // F3 before anything was asked for opens the bar to ask.
    if (FindText->text().isEmpty()) {
        OpenFindBar();
        // ShowFound(true) clears a red field left by an earlier miss.
        ShowFound(true);
        return;
    }
    // found starts as true, so a guarded call that does not complete does not mark the field red.
    bool found = true;
    Guard_([&] { found = Help_.Find(FindText->text().toStdString(), step); });
    ShowFound(found);
}

void HelpPage::ApplyLook() {
    QPalette topics = QApplication::palette(Topics);
    if (ClassicLook())
        topics.setColor(QPalette::Base, QColor(240, 251, 255));
    // The chosen topic stays marked when the text has the focus.
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        topics.setColor(QPalette::Inactive, role, topics.color(QPalette::Active, role));
    Topics->setPalette(topics);
}

void HelpPage::ShowFound(bool found) {
    QPalette field; // resolves nothing: the field's own colours
    if (!found) {
        field.setColor(QPalette::Base, QColor(255, 210, 210));
        field.setColor(QPalette::Text, Qt::black); // readable on the red in a dark look too
    }
    FindText->setPalette(field);
    NotFound->setVisible(!found);
}

HelpPage::~HelpPage() = default;

// Made on the first print and kept, so the choices made in the dialog carry over to the next
// print.
QPrinter& HelpPage::Printer() {
    if (!Printer_)
        Printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *Printer_;
}

void HelpPage::Print() {
    QPrinter& printer = Printer();
    // The window's title becomes the print job's name.
    printer.setDocName(Panel->window()->windowTitle());
    QPrintDialog dialog(&printer, Panel);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The busy cursor stays up while the text is laid out for the printer, which can take a while
    // for a long text.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Text->print(&printer);
    QApplication::restoreOverrideCursor();
}

void HelpPage::ShowHelpFiles(const std::vector<std::string>& names) {
    Files->clear();
    for (const std::string& name : names)
        Files->addItem(QString::fromStdString(name));
    // Setting the row does not emit itemClicked, so marking the first file loads nothing.
    if (Files->count() > 0)
        Files->setCurrentRow(0);
}

void HelpPage::SelectHelpFile(std::size_t index) {
    Files->setCurrentRow(static_cast<int>(index));
}

void HelpPage::ShowTopics(const std::vector<Topic>& topics) {
    Topics->clear();
    std::vector<QTreeWidgetItem*>& items = TopicItems_;
    items.clear();
    items.reserve(topics.size());
    // A topic's parent must come earlier in the list. A Parent below 0 makes a top-level item, and
    // otherwise it is the index of an earlier topic: Parent 0 puts the item under the first topic.
    for (const Topic& topic : topics) {
        const QStringList title{QString::fromStdString(topic.Title)};
        items.push_back(
            topic.Parent < 0
                ? new QTreeWidgetItem(Topics, title)
                : new QTreeWidgetItem(items[static_cast<std::size_t>(topic.Parent)], title));
        items.back()->setToolTip(0, title.front()); // for titles wider than the tree
    }
    // Every level is opened, so all topics are visible at once.
    Topics->expandAll();
    FitTopicNames();
}

void HelpPage::SelectTopic(std::size_t index) {
    if (index >= TopicItems_.size())
        return;
    Topics->setCurrentItem(TopicItems_[index]);
    Topics->scrollToItem(TopicItems_[index]);
}

void HelpPage::FitTopicNames() {
    QList<int> sizes = Splitter->sizes();
    int widest = 0;
    for (QTreeWidgetItem* item : TopicItems_) {
        // A top-level item counts 1 and its child 2, so with the indentation of 19 a child needs
        // 38 pixels plus its text.
        int depth = 1; // the root's decoration takes one indentation too
        for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
            ++depth;
        widest = std::max(widest, depth * Topics->indentation() +
                                      Topics->fontMetrics().horizontalAdvance(item->text(0)));
    }
    // The boxes' frames and margins around the tree, and a little air.
    const int margins = LeftPanel->width() - Topics->viewport()->width();
    const int wanted = widest + margins + 8;
    // The topics side may grow to two fifths of the splitter at most: with widths of 169 and 400,
    // that is 227.
    const int most = (sizes[0] + sizes[1]) * 2 / 5;
    // The side is never shrunk here, and it does not grow once it has reached that limit.
    if (sizes[0] >= wanted || sizes[0] >= most)
        return;
    const int left = std::min(wanted, most);
    // The text side gives up what the topics side gains, so the total stays the same: wanting 200
    // from 169 takes 31 from 400, giving 200 and 369.
    sizes[1] -= left - sizes[0];
    sizes[0] = left;
    Splitter->setSizes(sizes);
}

void HelpPage::ShowDocument(const StyledText& document) {
    Text->ShowStyledText(document);
    // Giving the text the focus lets keys scroll it at once; ensureCursorVisible shows the cursor
    // that ShowStyledText put at the start.
    Text->setFocus();
    Text->ensureCursorVisible();
}

TextRange HelpPage::Selection() const {
    const QTextCursor cursor = Text->textCursor();
    // Start and length are in field positions, which match the StyledText's character positions.
    return {static_cast<std::size_t>(cursor.selectionStart()),
            static_cast<std::size_t>(cursor.selectionEnd() - cursor.selectionStart())};
}

void HelpPage::Select(TextRange selection, bool scrollToTop) {
    QTextCursor cursor = Text->textCursor();
    cursor.setPosition(static_cast<int>(selection.Start));
    // The anchor goes at Start and the cursor at the end, so selectionStart is Start; a Length of
    // 0 places the cursor with nothing selected.
    cursor.setPosition(static_cast<int>(selection.Start + selection.Length),
                       QTextCursor::KeepAnchor);
    Text->setTextCursor(cursor);
    // A place found from the find bar leaves the typing there.
    if (!FindBar->isAncestorOf(QApplication::focusWidget()))
        Text->setFocus();
    if (scrollToTop)
        Text->ScrollToTop(static_cast<int>(selection.Start));
}

} // namespace picturon::ui

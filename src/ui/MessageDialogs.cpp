/*
 * Builds the program's message, input and list dialogs on one MessageDialog and offers them to
 * window-free code through DialogPrompter. Each dialog is built in the same order: the label and
 * optional icon, then buttons, then a layout that fixes the window's size, then the gradient drawn
 * for that size, then centring on the primary screen. Buttons carry object names that Esc and the
 * default-button rule look up, and captions and colours come from an OptionsType completed with
 * EnsureDialogCaptions first.
 */
#include "MessageDialogs.h"

#include "CommaText.h"
#include "DialogLayout.h"
#include "Gradient.h"
#include "look/ClassicColors.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace picturon::ui {

namespace {

// The gap in pixels between the window edge, the icon, the text and the button row.
constexpr int Margin = 10;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Red is the lowest byte, green the next and blue the third, and the top byte is dropped:
// 0x00FF8000 gives red 0x00, green 0x80, blue 0xFF.
QColor ToQColor(std::int32_t color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

void Place(QWidget* widget, const Box& box) {
    widget->setGeometry(box.Left, box.Top, box.Width, box.Height);
}

Box BoxOf(const QWidget* widget) {
    return {widget->x(), widget->y(), widget->width(), widget->height()};
}

// Uses the window's current size, so it must run after that size is final; with no primary screen
// the window is not moved.
void CentreOnScreen(QWidget* window) {
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
    }
}

} // namespace

// Each scan line gets the single colour GradientRows gives for its row, so the colour changes from
// top to bottom only; a negative height gives an image with no rows.
QImage GradientImage(int width, int height, std::int32_t startColor, std::int32_t endColor) {
    QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    const auto rows = GradientRows(startColor, endColor, height);
    for (int y = 0; y < height; ++y) {
        const QRgb color = ToQColor(rows[static_cast<std::size_t>(y)]).rgb();
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line, line + width, color);
    }
    return image;
}

MessageDialog::MessageDialog(const QString& text, Icon icon, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      Message_(new QLabel(this)) {
    setObjectName("MessageDialog");
    SetClassicColors(this, {{QPalette::Window, Qt::white}, {QPalette::WindowText, Qt::black}});
    int left = Margin;
    if (icon != Icon::None) {
        // Indexed by the Icon value; the first entry fills the None slot and is never read,
        // because None skips this block.
        const QStyle::StandardPixmap kinds[] = {
            QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxQuestion,
            QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxInformation};
        IconLabel_ = new QLabel(this);
        IconLabel_->setPixmap(style()->standardIcon(kinds[static_cast<int>(icon)]).pixmap(32, 32));
        IconLabel_->setGeometry(Margin, Margin, 32, 32);
        left += 32 + Margin;
    }
    Message_->setObjectName("Message");
    Message_->setText(text);
    Message_->setAutoFillBackground(true); // opaque white over the gradient
    // The text's own width, wrapped at half the screen.
    const int limit = QApplication::primaryScreen()
                          ? QApplication::primaryScreen()->availableGeometry().width() / 2
                          : 640;
    const QSize natural = Message_->sizeHint();
    // With a 1920-pixel-wide free area the limit is 960: a text whose natural width is 1200 wraps
    // at 960 and takes the height it needs there, while a 400-wide text keeps one line.
    if (natural.width() > limit) {
        Message_->setWordWrap(true);
        Message_->setGeometry(left, Margin, limit, Message_->heightForWidth(limit));
    } else {
        Message_->setGeometry(left, Margin, natural.width(), natural.height());
    }
}

// The button is at least 75 pixels wide, and its click ends the dialog with result, so exec
// returns Yes, No, Ok or Cancel instead of QDialog's Accepted.
QPushButton* MessageDialog::AddButton(Result result, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    const char* names[] = {"Yes", "No", "OK", "Cancel"};
    // Results start at 10, so Yes maps to index 0 and Cancel to 3; Esc handling and the default
    // rule below find buttons by these names.
    button->setObjectName(names[result - Yes]);
    button->resize(std::max(75, button->sizeHint().width()), button->sizeHint().height());
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    Buttons_.push_back(button);
    // Enter: OK when there is one, else Yes.
    if (result == Ok || (result == Yes && !findChild<QPushButton*>("OK")))
        button->setDefault(true);
    return button;
}

// Example: a message placed at 52 and 300 wide ends at right() 351, and two 75-wide buttons make a
// row of 75 + 8 + 75 = 158, so the width is max(362, 178) = 362 and the row starts at (362 - 158)
// / 2 = 102.
void MessageDialog::LayOutStandard() {
    const int textBottom =
        std::max(Message_->geometry().bottom(), IconLabel_ ? IconLabel_->geometry().bottom() : 0);
    int rowWidth = 0;
    for (auto* button : Buttons_)
        rowWidth += button->width() + (rowWidth ? 8 : 0);
    // QRect::right() is one less than left plus width, hence the added 1; the row plus a margin on
    // each side can make the window wider than the text.
    const int width = std::max(Message_->geometry().right() + Margin + 1, rowWidth + 2 * Margin);
    int left = (width - rowWidth) / 2;
    const int top = textBottom + 1 + 2 * Margin;
    for (auto* button : Buttons_) {
        button->move(left, top);
        left += button->width() + 8;
    }
    setFixedSize(std::max(width, 200),
                 top + (Buttons_.isEmpty() ? 0 : Buttons_.front()->height()) + Margin);
}

// Must follow the final sizing, because the picture is drawn once for the current width and
// height; a later call reuses the same label and redraws it.
void MessageDialog::AddGradient(std::int32_t startColor, std::int32_t endColor) {
    // The desktop's look has no gradients.
    if (!ClassicLook())
        return;
    if (!Gradient_) {
        Gradient_ = new QLabel(this);
        Gradient_->setObjectName("Gradient");
    }
    Gradient_->setGeometry(0, 0, width(), height());
    Gradient_->setPixmap(
        QPixmap::fromImage(GradientImage(width(), height(), startColor, endColor)));
    Gradient_->lower();
}

// Other keys keep QDialog's handling, so Enter presses the default button. Esc clicks the first of
// Cancel, No and OK that exists, ending with that button's result; with none of them Esc does
// nothing.
void MessageDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Esc: Cancel when there is one, else No, else OK.
    for (const char* name : {"Cancel", "No", "OK"})
        if (auto* button = findChild<QPushButton*>(name)) {
            button->click();
            return;
        }
}

void MessageDialog::closeEvent(QCloseEvent* event) {
    // The close box counts as Cancel.
    event->accept();
    done(Cancel);
}

bool MsgDlg(const QString& text, const QString& caption, const QString& kind, OptionsType& options,
            QWidget* parent, bool defaultNo) {
    EnsureDialogCaptions(options);
    // Only the first letter counts and case is ignored, so "c" and "Confirm" are both
    // confirmations; an empty kind acts as "I".
    const QChar letter = kind.isEmpty() ? QChar('I') : kind.at(0).toUpper();
    const auto icon = letter == 'C'   ? MessageDialog::Icon::Question
                      : letter == 'W' ? MessageDialog::Icon::Warning
                                      : MessageDialog::Icon::Information;
    auto* dialog = new MessageDialog(text, icon, parent);
    QString title = caption;
    if (title.isEmpty())
        title = letter == 'C'   ? Q(options.CaptionConfirmation)
                : letter == 'I' ? Q(options.CaptionInformation)
                : letter == 'W' ? Q(options.CaptionWarning)
                                : QString("Information");
    dialog->setWindowTitle(title);
    // Yes is added first and, with no OK button, becomes the default; defaultNo moves the default
    // and the focus to No so Enter answers No.
    if (letter == 'C') {
        QPushButton* yes = dialog->AddButton(MessageDialog::Yes, Q(options.CaptionYes));
        QPushButton* no = dialog->AddButton(MessageDialog::No, Q(options.CaptionNo));
        if (defaultNo) {
            yes->setDefault(false);
            no->setDefault(true);
            no->setFocus();
        }
    } else {
        dialog->AddButton(MessageDialog::Ok, Q(options.CaptionOK));
    }
    dialog->LayOutStandard();
    dialog->AddGradient(options.StartColor, options.EndColor);
    CentreOnScreen(dialog);
    // A longer kind returns at once with true, whatever is answered later; the dialog deletes
    // itself when closed.
    if (kind.size() > 1) {
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        return true;
    }
    // exec gives the clicked button's result, Cancel for the close box, or Rejected otherwise; an
    // information dialog left with Esc still returns true, because Esc clicks its OK.
    const int result = dialog->exec();
    delete dialog;
    return result != MessageDialog::Cancel && result != MessageDialog::No &&
           result != QDialog::Rejected;
}

QString InputDlg(const QString& title, const QString& prompt, const QString& initial, bool password,
                 OptionsType& options, QWidget* parent) {
    EnsureDialogCaptions(options);
    MessageDialog dialog(prompt, MessageDialog::Icon::None, parent);
    dialog.setWindowTitle(title);
    auto* edit = new QLineEdit(initial, &dialog);
    edit->setObjectName("Edit");
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    auto* ok = dialog.AddButton(MessageDialog::Ok, Q(options.CaptionOK));
    auto* cancel = dialog.AddButton(MessageDialog::Cancel, Q(options.CaptionCancel));
    const auto layout =
        LayOutInputDialog(BoxOf(dialog.Message()), edit->sizeHint().height(), ok->width(),
                          ok->height(), cancel->width(), cancel->height());
    Place(dialog.Message(), layout.Label);
    Place(edit, layout.Edit);
    Place(ok, layout.Ok);
    Place(cancel, layout.Cancel);
    dialog.setFixedSize(layout.WindowWidth, layout.WindowHeight);
    dialog.AddGradient(options.StartColor, options.EndColor);
    QWidget::setTabOrder(edit, ok);
    QWidget::setTabOrder(ok, cancel);
    edit->setFocus();
    CentreOnScreen(&dialog);
    // Only OK returns the text; Cancel, Esc (which clicks Cancel) and the close box give an empty
    // string, just like an empty text confirmed with OK.
    return dialog.exec() == MessageDialog::Ok ? edit->text() : QString();
}

QString ListDlg(const QString& title, const QString& prompt, const QString& items,
                OptionsType& options, QWidget* parent, int current) {
    EnsureDialogCaptions(options);
    MessageDialog dialog(prompt, MessageDialog::Icon::None, parent);
    dialog.setWindowTitle(title);
    auto* list = new QListWidget(&dialog);
    list->setObjectName("List");
    for (const auto& item : FromCommaText(items.toStdString()))
        list->addItem(Q(item));
    // An out-of-range current selects the first row: with three items, current 5 or -1 selects row
    // 0; an empty list selects nothing.
    if (list->count() > 0)
        list->setCurrentRow(current >= 0 && current < list->count() ? current : 0);
    auto* ok = dialog.AddButton(MessageDialog::Ok, Q(options.CaptionOK));
    const auto layout = LayOutListDialog(BoxOf(dialog.Message()), ok->width(), ok->height());
    if (layout.Label.Width < dialog.Message()->width())
        dialog.Message()->setWordWrap(true); // keeps its height: a longer text is cut off
    Place(dialog.Message(), layout.Label);
    Place(list, layout.List);
    Place(ok, layout.Ok);
    dialog.setFixedSize(layout.WindowWidth, layout.WindowHeight);
    dialog.AddGradient(options.StartColor, options.EndColor);
    QWidget::setTabOrder(ok, list);
    ok->setFocus();
    CentreOnScreen(&dialog);
    // With no Cancel or No button, Esc clicks OK and returns the current row; only the close box
    // (Cancel) or a list with no rows gives an empty result.
    if (dialog.exec() != MessageDialog::Ok || !list->currentItem())
        return {};
    return list->currentItem()->text();
}

bool DialogPrompter::Confirm(const std::string& text) {
    return MsgDlg(Q(text), {}, "c", *Options_, Parent_);
}

bool DialogPrompter::ConfirmDefaultNo(const std::string& text) {
    return MsgDlg(Q(text), {}, "c", *Options_, Parent_, true);
}

bool DialogPrompter::ConfirmDefaultNoTitled(const std::string& title, const std::string& text) {
    return MsgDlg(Q(text), Q(title), "c", *Options_, Parent_, true);
}

void DialogPrompter::Inform(const std::string& text, const std::string& caption) {
    MsgDlg(Q(text), Q(caption), "I", *Options_, Parent_);
}

std::string DialogPrompter::InputText(const std::string& title, const std::string& prompt) {
    return InputDlg(Q(title), Q(prompt), {}, false, *Options_, Parent_).toStdString();
}

std::string DialogPrompter::InputTextWith(const std::string& title, const std::string& prompt,
                                          const std::string& initial) {
    return InputDlg(Q(title), Q(prompt), Q(initial), false, *Options_, Parent_).toStdString();
}

std::string DialogPrompter::ChooseFromList(const std::string& title, const std::string& prompt,
                                           const std::vector<std::string>& items) {
    // ToCommaText joins the items and ListDlg splits them again with FromCommaText, so each entry
    // comes back as one row; row 0 is preselected.
    return ListDlg(Q(title), Q(prompt), Q(ToCommaText(items)), *Options_, Parent_).toStdString();
}

std::string DialogPrompter::ChooseFromListAt(const std::string& title, const std::string& prompt,
                                             const std::vector<std::string>& items,
                                             std::size_t preselected) {
    // A value past the last item makes ListDlg select row 0.
    return ListDlg(Q(title), Q(prompt), Q(ToCommaText(items)), *Options_, Parent_,
                   static_cast<int>(preselected))
        .toStdString();
}

} // namespace picturon::ui

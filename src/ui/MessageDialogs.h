#pragma once

#include "DialogOptions.h"
#include "Prompter.h"

#include <QDialog>
#include <QImage>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;

namespace picturon::ui {

// The program's own dialogs: captions from the translation, a colour gradient behind
// every control. Each waits until closed unless said otherwise.

// kind's first letter: C confirmation (Yes, No), W warning (OK), anything else
// information (OK). One letter: shown modally, false for No, Cancel and the close
// box. A longer kind: shown without waiting, true at once. defaultNo: Enter answers No.
bool MsgDlg(const QString& text, const QString& caption, const QString& kind, OptionsType& options,
            QWidget* parent = nullptr, bool defaultNo = false);
// The text typed, or empty when cancelled; title says what is asked.
QString InputDlg(const QString& title, const QString& prompt, const QString& initial, bool password,
                 OptionsType& options, QWidget* parent = nullptr);
// The chosen entry of the comma text items, or empty unless closed with OK.
QString ListDlg(const QString& title, const QString& prompt, const QString& items,
                OptionsType& options, QWidget* parent = nullptr, int current = 0);

// The gradient as a picture of the given size.
QImage GradientImage(int width, int height, std::int32_t startColor, std::int32_t endColor);

// The dialog all three are built on: message label, buttons, gradient.
class MessageDialog : public QDialog {
    Q_OBJECT
public:
    enum Result { Yes = 10, No, Ok, Cancel };
    enum class Icon { None, Question, Warning, Information };

    MessageDialog(const QString& text, Icon icon, QWidget* parent);
    QPushButton* AddButton(Result result, const QString& caption);
    // Places the buttons in one centred row below the text and sizes the window.
    void LayOutStandard();
    // Paints the gradient behind every control, over the whole window, in the Classic look.
    void AddGradient(std::int32_t startColor, std::int32_t endColor);
    QLabel* Message() const { return Message_; }
    const QList<QPushButton*>& Buttons() const { return Buttons_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* IconLabel_ = nullptr;
    QLabel* Message_;
    QList<QPushButton*> Buttons_;
    QLabel* Gradient_ = nullptr;
};

// The prompter of the window-free classes, through these dialogs.
class DialogPrompter : public Prompter {
public:
    DialogPrompter(OptionsType& options, QWidget* parent) : Options_(&options), Parent_(parent) {}
    // The dialogs' settings from now on.
    void SetOptions(OptionsType& options) { Options_ = &options; }
    bool Confirm(const std::string& text) override;
    bool ConfirmDefaultNo(const std::string& text) override;
    bool ConfirmDefaultNoTitled(const std::string& title, const std::string& text) override;
    void Inform(const std::string& text, const std::string& caption) override;
    std::string InputText(const std::string& title, const std::string& prompt) override;
    std::string InputTextWith(const std::string& title, const std::string& prompt,
                              const std::string& initial) override;
    std::string ChooseFromList(const std::string& title, const std::string& prompt,
                               const std::vector<std::string>& items) override;
    std::string ChooseFromListAt(const std::string& title, const std::string& prompt,
                                 const std::vector<std::string>& items,
                                 std::size_t preselected) override;

private:
    OptionsType* Options_;
    QWidget* Parent_;
};

} // namespace picturon::ui

#pragma once

#include "FormTranslation.h"

#include <QWidget>
#include <memory>
#include <vector>

namespace picturon::ui {

// What a widget is to the translation script.
enum class ControlKind {
    Button,     // push, tool and check buttons: caption
    Label,      // labels and captioned panels: caption
    Panel,      // a panel without a caption of its own: hint only
    GroupBox,   // caption with a blank on each side
    RadioGroup, // a group box whose radio buttons are its items
    ListBox,    // list and check list: items
    ComboBox,   // items, selection kept
    ListView,   // tree widget in report view: column captions
    Memo,       // lines of text
    TabPage,    // a page of a tab widget: its tab's caption
};

class WidgetControl : public TranslatableControl {
public:
    WidgetControl(QWidget* widget, ControlKind kind) : Widget_(widget), Kind_(kind) {}
    std::string Name() const override;
    bool HasCaption() const override;
    bool IsGroupBox() const override { return Kind_ == ControlKind::GroupBox; }
    void SetCaption(const std::string& caption) override;
    bool HasHint() const override { return true; }
    void SetHint(const std::string& hint) override;
    int ItemCount() const override;
    void SetItemTexts(const std::vector<std::string>& texts) override;
    bool HasLines() const override { return Kind_ == ControlKind::Memo; }
    void SetText(const std::string& text) override;
    int ColumnCount() const override;
    void SetColumnCaptions(const std::vector<std::string>& captions) override;

    // The texts the program gave the control, kept before the first translation and put
    // back before each later one: a script may leave texts out.
    void KeepOwnTexts();
    void RestoreOwnTexts();

private:
    QString Caption() const;
    QStringList ItemTexts() const;

    QWidget* Widget_;
    ControlKind Kind_;
    bool Kept_ = false;
    QString OwnCaption_, OwnHint_;
    QStringList OwnItems_, OwnColumns_;
};

// The controls of a window in the order they were made: widgets are registered as the
// window creates them, which a walk over Qt's children would not give across nesting.
class ControlRegistry {
public:
    template <class W> W* Add(W* widget, const char* name, ControlKind kind) {
        widget->setObjectName(name);
        Controls_.push_back(std::make_unique<WidgetControl>(widget, kind));
        return widget;
    }
    std::vector<TranslatableControl*> Controls() const;
    // Before a translation: every control back to the program's own (English) texts.
    void RestoreOwnTexts();

private:
    std::vector<std::unique_ptr<WidgetControl>> Controls_;
};

} // namespace picturon::ui

#include "WidgetTranslation.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

namespace picturon::ui {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QList<QRadioButton*> RadioItems(QWidget* group) {
    return group->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

std::string WidgetControl::Name() const {
    return Widget_->objectName().toStdString();
}

bool WidgetControl::HasCaption() const {
    switch (Kind_) {
    case ControlKind::Button:
    case ControlKind::Label:
    case ControlKind::GroupBox:
    case ControlKind::RadioGroup:
    case ControlKind::TabPage:
        return true;
    default:
        return false;
    }
}

void WidgetControl::SetCaption(const std::string& caption) {
    if (auto* button = qobject_cast<QAbstractButton*>(Widget_))
        button->setText(Q(caption));
    else if (auto* label = qobject_cast<QLabel*>(Widget_))
        label->setText(Q(caption));
    else if (auto* group = qobject_cast<QGroupBox*>(Widget_))
        group->setTitle(Q(caption));
    else if (Kind_ == ControlKind::TabPage)
        for (QWidget* parent = Widget_->parentWidget(); parent; parent = parent->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(parent)) {
                tabs->setTabText(tabs->indexOf(Widget_), Q(caption));
                break;
            }
}

void WidgetControl::SetHint(const std::string& hint) {
    Widget_->setToolTip(Q(hint));
}

int WidgetControl::ItemCount() const {
    switch (Kind_) {
    case ControlKind::RadioGroup:
        return static_cast<int>(RadioItems(Widget_).size());
    case ControlKind::ListBox:
        return static_cast<QListWidget*>(Widget_)->count();
    case ControlKind::ComboBox:
        return static_cast<QComboBox*>(Widget_)->count();
    default:
        return -1;
    }
}

void WidgetControl::SetItemTexts(const std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const int row = static_cast<int>(i);
        switch (Kind_) {
        case ControlKind::RadioGroup:
            RadioItems(Widget_)[row]->setText(Q(texts[i]));
            break;
        case ControlKind::ListBox: // selection and check marks stay with the item
            static_cast<QListWidget*>(Widget_)->item(row)->setText(Q(texts[i]));
            break;
        case ControlKind::ComboBox: // setItemText keeps the selected index
            static_cast<QComboBox*>(Widget_)->setItemText(row, Q(texts[i]));
            break;
        default:
            break;
        }
    }
}

void WidgetControl::SetText(const std::string& text) {
    if (auto* plain = qobject_cast<QPlainTextEdit*>(Widget_))
        plain->setPlainText(Q(text));
    else if (auto* rich = qobject_cast<QTextEdit*>(Widget_))
        rich->setPlainText(Q(text));
}

int WidgetControl::ColumnCount() const {
    return Kind_ == ControlKind::ListView ? static_cast<QTreeWidget*>(Widget_)->columnCount() : -1;
}

void WidgetControl::SetColumnCaptions(const std::vector<std::string>& captions) {
    QStringList labels;
    for (const auto& caption : captions)
        labels << Q(caption);
    static_cast<QTreeWidget*>(Widget_)->setHeaderLabels(labels);
}

std::vector<TranslatableControl*> ControlRegistry::Controls() const {
    std::vector<TranslatableControl*> controls;
    for (const auto& control : Controls_)
        controls.push_back(control.get());
    return controls;
}

} // namespace picturon::ui

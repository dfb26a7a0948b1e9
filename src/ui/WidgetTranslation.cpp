/*
 * Adapts Qt widgets to the translation script's control interface: each WidgetControl uses its
 * ControlKind and the widget's class to pick the Qt calls that set a caption, hint, items, memo
 * text or column captions. ControlRegistry owns the controls in the order they were added. Before
 * each translation it puts every control's own texts back and keeps them again. KeepOwnTexts
 * records texts only on its first call, so each translation starts from the program's texts and
 * not from the language shown before.
 */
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
    // Only direct children count as items, in the group's child order; radio buttons nested deeper
    // are not items of this group.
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
    // The widget's class picks the setter, so a label registered as a Panel still takes a caption
    // here; a tab page is reached only through Kind_.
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
        // -1 marks kinds that have no items at all, apart from an empty list or group, which gives
        // 0.
        return -1;
    }
}

void WidgetControl::SetItemTexts(const std::vector<std::string>& texts) {
    // The texts must not outnumber the control's items: each row is indexed without a check
    // against the count.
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
    // Only a ListView has columns; every other kind reports -1.
    return Kind_ == ControlKind::ListView ? static_cast<QTreeWidget*>(Widget_)->columnCount() : -1;
}

void WidgetControl::SetColumnCaptions(const std::vector<std::string>& captions) {
    QStringList labels;
    for (const auto& caption : captions)
        labels << Q(caption);
    static_cast<QTreeWidget*>(Widget_)->setHeaderLabels(labels);
}

QString WidgetControl::Caption() const {
    if (const auto* button = qobject_cast<const QAbstractButton*>(Widget_))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(Widget_))
        return label->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(Widget_))
        return group->title();
    if (Kind_ == ControlKind::TabPage)
        for (QWidget* parent = Widget_->parentWidget(); parent; parent = parent->parentWidget())
            if (const auto* tabs = qobject_cast<const QTabWidget*>(parent))
                return tabs->tabText(tabs->indexOf(Widget_));
    // Empty for widgets without a caption and for a tab page outside any tab widget.
    return {};
}

QStringList WidgetControl::ItemTexts() const {
    QStringList texts;
    // For kinds without items ItemCount is -1, so the loop does not run and the list stays empty.
    const int count = ItemCount();
    for (int row = 0; row < count; ++row) {
        if (Kind_ == ControlKind::RadioGroup)
            texts << RadioItems(Widget_)[row]->text();
        else if (Kind_ == ControlKind::ListBox)
            texts << static_cast<QListWidget*>(Widget_)->item(row)->text();
        else if (Kind_ == ControlKind::ComboBox)
            texts << static_cast<QComboBox*>(Widget_)->itemText(row);
    }
    return texts;
}

void WidgetControl::KeepOwnTexts() {
    // Later calls return here, so what is kept is the texts from before the first translation.
    if (Kept_)
        return;
    Kept_ = true;
    OwnCaption_ = Caption();
    OwnHint_ = Widget_->toolTip();
    OwnItems_ = ItemTexts();
    if (Kind_ == ControlKind::ListView) {
        const QTreeWidgetItem* header = static_cast<QTreeWidget*>(Widget_)->headerItem();
        for (int column = 0; column < header->columnCount(); ++column)
            OwnColumns_ << header->text(column);
    }
}

void WidgetControl::RestoreOwnTexts() {
    if (!Kept_)
        return;
    // Kinds without a caption, such as a Panel label, keep whatever text they now show.
    if (HasCaption())
        SetCaption(OwnCaption_.toStdString());
    Widget_->setToolTip(OwnHint_);
    // Lists filled at run time (the languages found) are left as they are.
    if (ItemCount() == OwnItems_.size()) {
        std::vector<std::string> items;
        for (const QString& item : OwnItems_)
            items.push_back(item.toStdString());
        SetItemTexts(items);
    }
    if (Kind_ == ControlKind::ListView)
        static_cast<QTreeWidget*>(Widget_)->setHeaderLabels(OwnColumns_);
}

void ControlRegistry::RestoreOwnTexts() {
    // On the first call nothing is kept yet, so Restore does nothing and Keep records the current
    // texts; on later calls Restore puts them back and Keep returns at once.
    for (const auto& control : Controls_) {
        control->RestoreOwnTexts();
        control->KeepOwnTexts();
    }
}

std::vector<TranslatableControl*> ControlRegistry::Controls() const {
    std::vector<TranslatableControl*> controls;
    // The pointers stay owned by the registry and are valid only as long as it holds the controls.
    for (const auto& control : Controls_)
        controls.push_back(control.get());
    return controls;
}

} // namespace picturon::ui

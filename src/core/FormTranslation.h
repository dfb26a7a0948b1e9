#pragma once

#include "TranslationScript.h"

#include <functional>
#include <string>
#include <vector>

namespace picturon {

// One control of a window as the translation sees it. A control has only the parts
// its kind has; the defaults say "none".
class TranslatableControl {
public:
    virtual ~TranslatableControl() = default;
    virtual std::string Name() const = 0;

    virtual bool HasCaption() const { return false; }
    // A group box shows its caption with a blank on each side.
    virtual bool IsGroupBox() const { return false; }
    virtual void SetCaption(const std::string&) {}
    virtual bool HasHint() const { return false; }
    virtual void SetHint(const std::string&) {}
    // Items of a list, combo box or radio group; -1 when the control has none.
    virtual int ItemCount() const { return -1; }
    // Replaces the texts of the existing items (exactly ItemCount entries), keeping
    // the selection and check marks.
    virtual void SetItemTexts(const std::vector<std::string>&) {}
    virtual bool HasLines() const { return false; }
    virtual void SetText(const std::string&) {}
    // Columns of a list view; -1 when the control has none.
    virtual int ColumnCount() const { return -1; }
    virtual void SetColumnCaptions(const std::vector<std::string>&) {}
};

// A window with its controls in the order they were created.
class TranslatableWindow {
public:
    virtual ~TranslatableWindow() = default;
    virtual std::string Name() const = 0;
    virtual std::string Title() const = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual std::vector<TranslatableControl*> Controls() = 0;
};

// Applies the script to the window: its title, then each control's column captions,
// caption, hint, items and lines. A script that does not fit a control (fewer entries
// than items or columns) stops there: showError gets "Error in Translation script!"
// and the controls after it keep their texts.
void TranslateForm(TranslatableWindow& window, const TranslationScript& script,
                   const std::function<void(const std::string&)>& showError);

} // namespace picturon

/*
 * Applies a translation script to a window: first its title, then, for each control, the parts its
 * kind reports. Each part is read from the window's section under the control name plus a part
 * suffix. A missing or empty value leaves that part as it is. A list value with fewer entries than
 * the control's items or columns throws inside Translate. TranslateForm catches that, reports once
 * and stops, so the controls after it stay untranslated.
 */
#include "FormTranslation.h"

#include "Errors.h"

namespace picturon {

namespace {

// The entries of a list value for count items or columns; raises when too few.
std::vector<std::string> Entries(const std::string& value, int count) {
    std::vector<std::string> entries = SplitScriptList(value);
    if (static_cast<int>(entries.size()) < count)
        throw Error("too few entries");
    // Extra entries are dropped, so the setter gets exactly count entries.
    entries.resize(static_cast<std::size_t>(count));
    return entries;
}

std::string Padded(const std::string& caption) {
    std::string padded(1, ' ');
    padded += caption;
    padded += ' ';
    return padded;
}

void Translate(TranslatableControl& control, const std::string& window,
               const TranslationScript& script) {
    const std::string name = control.Name();
    const auto read = [&](const char* part) {
        // For a control named "btnOK" this reads key "btnOK.Caption" in the window's section; an
        // absent key gives an empty string, which is treated as no translation.
        return script.Value(window, name + part).value_or(std::string());
    };
    if (control.ColumnCount() >= 0)
        if (const auto value = read(".Columns.Captions"); !value.empty())
            control.SetColumnCaptions(Entries(value, control.ColumnCount()));
    if (control.HasCaption())
        if (const auto value = read(".Caption"); !value.empty())
            control.SetCaption(control.IsGroupBox() ? Padded(value) : value);
    if (control.HasHint())
        if (const auto value = read(".Hint"); !value.empty())
            control.SetHint(value);
    if (control.ItemCount() >= 0)
        if (const auto value = read(".Items"); !value.empty())
            control.SetItemTexts(Entries(value, control.ItemCount()));
    if (control.HasLines())
        if (const auto value = read(".Lines"); !value.empty()) {
            const auto lines = SplitScriptList(value);
            std::string text;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    text += '\n';
                text += lines[i];
            }
            control.SetText(text);
        }
}

} // namespace

void TranslateForm(TranslatableWindow& window, const TranslationScript& script,
                   const std::function<void(const std::string&)>& showError) {
    const std::string name = window.Name();
    // Without a Caption entry the title is set back to its current text.
    window.SetTitle(script.Value(name, "Caption").value_or(window.Title()));
    for (TranslatableControl* control : window.Controls()) {
        try {
            Translate(*control, name, script);
        } catch (const std::exception&) {
            if (showError)
                showError("Error in Translation script!");
            return;
        }
    }
}

} // namespace picturon

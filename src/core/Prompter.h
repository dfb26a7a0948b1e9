#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace picturon {

// How the program asks and tells the user; the window layer shows its own dialogs.
class Prompter {
public:
    virtual ~Prompter() = default;

    // A yes/no confirmation; true for Yes.
    virtual bool Confirm(const std::string& text) = 0;
    // A confirmation of something that cannot be undone: No is what Enter answers.
    virtual bool ConfirmDefaultNo(const std::string& text) { return Confirm(text); }
    // The same under a title that says what is asked ("Delete gallery").
    virtual bool ConfirmDefaultNoTitled(const std::string& title, const std::string& text) {
        static_cast<void>(title);
        return ConfirmDefaultNo(text);
    }
    // An information with OK; an empty caption gives the kind's title.
    virtual void Inform(const std::string& text, const std::string& caption) = 0;
    // One line of text; empty when cancelled. The title says what is asked ("New gallery").
    virtual std::string InputText(const std::string& title, const std::string& prompt) = 0;
    // The same, the field holding initial when it opens.
    virtual std::string InputTextWith(const std::string& title, const std::string& prompt,
                                      const std::string& initial) {
        static_cast<void>(initial);
        return InputText(title, prompt);
    }
    // One entry of the list; empty when none was chosen.
    virtual std::string ChooseFromList(const std::string& title, const std::string& prompt,
                                       const std::vector<std::string>& items) = 0;
    // The same with the entry at preselected chosen when the list opens.
    virtual std::string ChooseFromListAt(const std::string& title, const std::string& prompt,
                                         const std::vector<std::string>& items,
                                         std::size_t preselected) {
        static_cast<void>(preselected);
        return ChooseFromList(title, prompt, items);
    }
};

} // namespace picturon

#pragma once

#include "Prompter.h"
#include "StyledText.h"
#include "TextSearch.h"
#include "TopicOutline.h"
#include "TranslationScript.h"

#include <filesystem>
#include <string>
#include <vector>

namespace picturon {

// The help page as the help viewer's rules see it.
class HelpView {
public:
    virtual ~HelpView() = default;
    // The documents' names; the first one is selected, none is opened.
    virtual void ShowHelpFiles(const std::vector<std::string>& names) = 0;
    virtual void ShowTopics(const std::vector<Topic>& topics) = 0;
    // Replaces the text; the caret goes to the start, in view, and the field takes the focus.
    virtual void ShowDocument(const StyledText& document) = 0;
    virtual TextRange Selection() const = 0;
    // Selects and gives the field the focus; scrollToTop puts the selection's line at
    // the top of the field, as far as the text scrolls.
    virtual void Select(TextRange selection, bool scrollToTop) = 0;
};

// The help viewer: lists the documents of the help folder, opens one with its topic
// outline, jumps to a topic's heading and finds text.
class HelpCtrl {
public:
    HelpCtrl(HelpView& view, Prompter& ask, const Translator& texts,
             std::filesystem::path helpFolder)
        : View_(view), Ask_(ask), Texts_(texts), Folder_(std::move(helpFolder)) {}

    // The "*.rtf" files of a folder, with their extension, in the order the folder lists
    // them; none when the folder cannot be read.
    static std::vector<std::string> ListHelpFiles(const std::filesystem::path& folder);

    // Shows the documents of the help folder.
    void FillHelpList();
    // Opens document name: its outline name.ini into the topic tree and its text
    // name.rtf into the field. A fault of either raises an Error after the other was shown
    // (the topics read before an outline's fault stay).
    void LoadHelpFile(const std::string& name);
    // Selects the heading of a topic and scrolls it to the top.
    void JumpToTopic(const std::string& title);
    // Finds text after the selection, letter case ignored. Past the last occurrence it
    // tells so and goes on from the top; a text that is nowhere is told too.
    void FindInHelpText(const std::string& text);
    // The find button: asks for the text, then finds it; no text does nothing.
    void FindButton();
    // F3: finds the last text again, or asks for one when there is none yet.
    void RepeatFind();

    const StyledText& Document() const { return Document_; }

private:
    HelpView& View_;
    Prompter& Ask_;
    const Translator& Texts_;
    std::filesystem::path Folder_;
    StyledText Document_;
    std::string LastFind_;
};

} // namespace picturon

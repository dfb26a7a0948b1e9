#pragma once

#include "StyledText.h"
#include "TextSearch.h"
#include "TopicOutline.h"
#include "TranslationScript.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace picturon {

// The help page as the help viewer's rules see it.
class HelpView {
public:
    virtual ~HelpView() = default;
    // The documents' names; the first one is selected, none is opened.
    virtual void ShowHelpFiles(const std::vector<std::string>& names) = 0;
    // Marks a document of the list as the open one.
    virtual void SelectHelpFile(std::size_t index) = 0;
    virtual void ShowTopics(const std::vector<Topic>& topics) = 0;
    // Marks a topic of the tree, by its place in the outline, as the chosen one.
    virtual void SelectTopic(std::size_t index) = 0;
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
    HelpCtrl(HelpView& view, const Translator& texts, std::filesystem::path helpFolder)
        : View_(view), Texts_(texts), Folder_(std::move(helpFolder)) {}

    // The "*.rtf" files of a folder, with their extension, in the order the folder lists
    // them; none when the folder cannot be read.
    static std::vector<std::string> ListHelpFiles(const std::filesystem::path& folder);

    // Shows the documents of the help folder; none is open afterwards.
    void FillHelpList();
    // The manual of the program's language: the document its translation script names
    // ("Help"/"Manual"), or the first one when the script names none of the listed ones.
    std::string ManualName() const;
    // Opens the manual of the program's language at its first topic, unless a document is
    // open already.
    void OpenManual();
    // Opens document name: its outline name.ini into the topic tree and its text
    // name.rtf into the field. A fault of either raises an Error after the other was shown
    // (the topics read before an outline's fault stay).
    void LoadHelpFile(const std::string& name);
    // Selects the heading of a topic and scrolls it to the top.
    void JumpToTopic(const std::string& title);
    // Chooses a topic by its place in the outline: marks it in the tree and jumps to it.
    void ShowTopic(std::size_t index);
    // A click on a link of the text: a contents entry shows its topic (true); any other
    // link is left to the caller (false).
    bool FollowLink(std::string_view target);

    // What the find bar asks for: Typing looks from the start of the selection, so the
    // place found grows as the text does; Next looks after the start of the selection,
    // Previous before it. Letter case is ignored and the search goes round the end of the
    // text. Selects what it finds; false when the text is nowhere (the selection stays).
    // An empty text finds nothing and fails not.
    enum class FindStep { Typing, Next, Previous };
    bool Find(const std::string& text, FindStep step);

    const StyledText& Document() const { return Document_; }

private:
    HelpView& View_;
    const Translator& Texts_;
    std::filesystem::path Folder_;
    std::vector<std::string> Files_;
    std::vector<Topic> Topics_;
    StyledText Document_;
    bool Open_ = false;
};

} // namespace picturon

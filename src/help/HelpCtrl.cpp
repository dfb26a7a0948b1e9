/*
 * Runs the help page through a HelpView: it lists the .rtf documents of the help folder, opens a
 * document's outline and text, selects topic headings and searches the text. LoadHelpFile shows
 * the outline and the text even when one of them fails, and only afterwards reports all faults in
 * one Error. FindInHelpText keeps the last search text in LastFind_, so RepeatFind can search
 * again or, before any search, ask through FindButton. Messages and captions come from the
 * Translator, keyed by their English wording.
 */
#include "HelpCtrl.h"

#include "Errors.h"
#include "FileNames.h"
#include "RtfReader.h"
#include "TextEncoding.h"
#include "WebAddresses.h"

namespace picturon {

namespace {

// Only the first occurrence is replaced; when the placeholder is absent the text comes back as it
// was.
std::string Replace(std::string text, std::string_view placeholder, std::string_view value) {
    if (const auto at = text.find(placeholder); at != std::string::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}

} // namespace

std::vector<std::string> HelpCtrl::ListHelpFiles(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    for (const std::string& name : ListFolder(folder)) {
        std::error_code error;
        // The size test leaves out a name that is only ".rtf". The match is case sensitive, and
        // the error_code overload yields false instead of throwing.
        if (name.size() > 4 && name.ends_with(".rtf") &&
            std::filesystem::is_regular_file(folder / name, error))
            files.push_back(name);
    }
    return files;
}

void HelpCtrl::FillHelpList() {
    std::vector<std::string> names;
    for (const std::string& file : ListHelpFiles(Folder_))
        names.push_back(FileNameNoExt(file));
    View_.ShowHelpFiles(names);
}

void HelpCtrl::LoadHelpFile(const std::string& name) {
    std::vector<std::string> faults;
    TopicOutline outline;
    try {
        outline = ReadTopicOutlineFile(Folder_ / (name + ".ini"));
    } catch (const Error& e) {
        faults.push_back(e.what());
    }
    // An outline can come back with topics and also an error text; the topics read are still
    // shown.
    if (!outline.Error.empty())
        faults.push_back(outline.Error);
    View_.ShowTopics(outline.Topics);

    // The text shows even when its outline is faulty, so the list and the text always
    // speak of the same document.
    try {
        Document_ = ReadRtfFile(Folder_ / (name + ".rtf"));
        MarkWebAddresses(Document_);
    } catch (const Error& e) {
        // Emptied so the view never goes on showing a document whose file failed.
        Document_ = StyledText();
        faults.push_back(e.what());
    }
    View_.ShowDocument(Document_);
    if (!faults.empty()) {
        // Outline faults come first, then the text's, one per line.
        std::string message = faults.front();
        for (std::size_t i = 1; i < faults.size(); ++i)
            message += "\n" + faults[i];
        throw Error(message);
    }
}

void HelpCtrl::JumpToTopic(const std::string& title) {
    const auto place = FindTopicHeading(Document_, Utf8ToUtf16(title));
    if (!place) {
        // Collapses the selection at its start without scrolling, so the user sees that nothing
        // was found.
        View_.Select({View_.Selection().Start, 0}, false);
        return;
    }
    View_.Select(place->Selection, true);
}

void HelpCtrl::FindInHelpText(const std::string& text) {
    LastFind_ = text;
    const std::u16string what = Utf8ToUtf16(text);
    const TextRange selection = View_.Selection();
    // The search goes on after the current selection: for a selection {10, 4} it starts at 14;
    // with no selection it starts at 0.
    const std::size_t start = selection.Length == 0 ? 0 : selection.Start + selection.Length;
    if (const auto at = FindIgnoringCase(Document_.Text(), what, start)) {
        View_.Select({*at, what.size()}, false);
        return;
    }
    // Wrapping back to 0 only makes sense when the first search did not already start there.
    const auto first = start > 0 ? FindIgnoringCase(Document_.Text(), what, 0) : std::nullopt;
    if (!first) {
        Ask_.Inform(
            Replace(Texts_.LangText("Messages", "The text \"%s\" was not found."), "%s", text), "");
        return;
    }
    Ask_.Inform(
        Texts_.LangText("Messages",
                        "The end of the text was reached. The search goes on from the top."),
        "");
    View_.Select({*first, what.size()}, false);
}

void HelpCtrl::FindButton() {
    const std::string text =
        Ask_.InputText(Texts_.LangText("Captions", "Find in help"),
                       Texts_.LangText("Messages", "Please enter text (F3 = repeat search):"));
    // An empty answer starts no search.
    if (!text.empty())
        FindInHelpText(text);
}

void HelpCtrl::RepeatFind() {
    // Before any search, F3 asks for the text as the button does.
    if (LastFind_.empty())
        FindButton();
    else
        FindInHelpText(LastFind_);
}

} // namespace picturon

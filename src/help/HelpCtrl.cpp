#include "HelpCtrl.h"

#include "ContentsLinks.h"
#include "Errors.h"
#include "FileNames.h"
#include "RtfReader.h"
#include "TextEncoding.h"
#include "WebAddresses.h"

#include <algorithm>

namespace picturon {

std::vector<std::string> HelpCtrl::ListHelpFiles(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    for (const std::string& name : ListFolder(folder)) {
        std::error_code error;
        if (name.size() > 4 && name.ends_with(".rtf") &&
            std::filesystem::is_regular_file(folder / name, error))
            files.push_back(name);
    }
    return files;
}

void HelpCtrl::FillHelpList() {
    Files_.clear();
    for (const std::string& file : ListHelpFiles(Folder_))
        Files_.push_back(FileNameNoExt(file));
    Open_ = false;
    View_.ShowHelpFiles(Files_);
}

std::string HelpCtrl::ManualName() const {
    const std::string named = Texts_.ReadText("Help", "Manual", "");
    if (std::find(Files_.begin(), Files_.end(), named) != Files_.end())
        return named;
    return Files_.empty() ? std::string() : Files_.front();
}

void HelpCtrl::OpenManual() {
    const std::string name = ManualName();
    if (Open_ || name.empty())
        return;
    View_.SelectHelpFile(
        static_cast<std::size_t>(std::find(Files_.begin(), Files_.end(), name) - Files_.begin()));
    LoadHelpFile(name);
    if (!Topics_.empty())
        ShowTopic(0);
}

void HelpCtrl::LoadHelpFile(const std::string& name) {
    std::vector<std::string> faults;
    TopicOutline outline;
    try {
        outline = ReadTopicOutlineFile(Folder_ / (name + ".ini"));
    } catch (const Error& e) {
        faults.push_back(e.what());
    }
    if (!outline.Error.empty())
        faults.push_back(outline.Error);
    Topics_ = outline.Topics;
    View_.ShowTopics(Topics_);

    // The text shows even when its outline is faulty, so the list and the text always
    // speak of the same document.
    try {
        Document_ = ReadRtfFile(Folder_ / (name + ".rtf"));
        LinkContentsEntries(Document_, Topics_);
        MarkWebAddresses(Document_);
    } catch (const Error& e) {
        Document_ = StyledText();
        faults.push_back(e.what());
    }
    View_.ShowDocument(Document_);
    Open_ = true;
    if (!faults.empty()) {
        std::string message = faults.front();
        for (std::size_t i = 1; i < faults.size(); ++i)
            message += "\n" + faults[i];
        throw Error(message);
    }
}

void HelpCtrl::JumpToTopic(const std::string& title) {
    const auto place = FindTopicHeading(Document_, Utf8ToUtf16(title));
    if (!place) {
        View_.Select({View_.Selection().Start, 0}, false);
        return;
    }
    View_.Select(place->Selection, true);
}

void HelpCtrl::ShowTopic(std::size_t index) {
    if (index >= Topics_.size())
        return;
    View_.SelectTopic(index);
    JumpToTopic(Topics_[index].Title);
}

bool HelpCtrl::FollowLink(std::string_view target) {
    const auto topic = LinkedTopic(target);
    if (!topic)
        return false;
    ShowTopic(*topic);
    return true;
}

bool HelpCtrl::Find(const std::string& text, FindStep step) {
    const std::u16string what = Utf8ToUtf16(text);
    if (what.empty())
        return true;
    const TextRange selection = View_.Selection();
    const std::size_t from =
        step == FindStep::Next && selection.Length > 0 ? selection.Start + 1 : selection.Start;
    const auto at = FindAround(Document_.Text(), what, from, step == FindStep::Previous);
    if (!at)
        return false;
    View_.Select({*at, what.size()}, false);
    return true;
}

} // namespace picturon

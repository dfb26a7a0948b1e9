// The picture texts of the selected picture: saving the four fields and the Save
// texts button.
#include "CommaText.h"
#include "Editor.h"

namespace picturon {

namespace {

// Each CR, LF or NUL becomes one space, so a CRLF becomes two spaces.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    return text;
}

std::vector<std::string> Lines(const std::vector<std::string>& lines) {
    std::vector<std::string> result;
    for (const std::string& line : lines) {
        std::string current;
        // Running i up to size() pushes the last piece, so an empty line stays one empty line.
        // Example: "a\r\nb" gives "a" and "b"; "a\n" gives "a" and "".
        for (std::size_t i = 0; i <= line.size(); ++i) {
            if (i == line.size() || line[i] == '\n' || line[i] == '\r') {
                result.push_back(current);
                current.clear();
                // A CRLF pair ends one line, not two.
                if (i + 1 < line.size() && line[i] == '\r' && line[i + 1] == '\n')
                    ++i;
            } else if (line[i] != '\0') {
                current += line[i];
            }
        }
    }
    return result;
}

} // namespace

PictureTexts StorableTexts(const PictureTexts& texts) {
    return {OneLine(texts.Title1), OneLine(texts.Title2), Lines(texts.Description1),
            Lines(texts.Description2)};
}

bool Editor::SavePictureTexts() {
    // Fields that belong to no shown picture are never written.
    if (FieldsPicture_ == 0)
        return false;
    const PictureTexts texts = StorableTexts(View_.FieldTexts());
    const std::string before = State_.GalleryIni.SaveToString();
    const std::string section = Section(FieldsPicture_);
    // A cleared language-1 title keeps the stored one (a published picture needs a title),
    // but nothing else typed beside it is dropped.
    if (!texts.Title1.empty())
        State_.GalleryIni.WriteString(section, "Title1", texts.Title1);
    State_.GalleryIni.WriteStrings(section, "Description1", texts.Description1);
    State_.GalleryIni.WriteString(section, "Title2", texts.Title2);
    State_.GalleryIni.WriteStrings(section, "Description2", texts.Description2);
    // A change is detected by comparing the whole serialized settings before and after. Unchanged
    // texts return false, so no settings are stored and the cell names are not refreshed.
    if (State_.GalleryIni.SaveToString() == before)
        return false;
    NameCells();
    return true;
}

void Editor::KeepTypedTexts() {
    if (SavePictureTexts())
        StoreSettings();
}

void Editor::SavePicAttrClick() {
    if (SavePictureTexts())
        StoreSettings();
}

void Editor::FieldsChanged() {
    // Saving needs a shown picture and a non-empty title, since SavePictureTexts never writes an
    // empty Title1.
    Buttons_.SavePicAttr = SelectedPictureShown() && !View_.FieldTexts().Title1.empty();
    ShowButtons();
}

} // namespace picturon

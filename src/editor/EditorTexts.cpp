// The picture texts of the selected picture: saving the four fields and the Save
// texts button.
#include "CommaText.h"
#include "Editor.h"

namespace picturon {

bool Editor::SavePictureTexts() {
    const PictureTexts texts = View_.FieldTexts();
    // Fields of an empty cell or of a picture that could not be shown belong to no picture.
    if (texts.Title1.empty() || !SelectedPictureShown_)
        return false;
    const std::string before = State_.GalleryIni.SaveToString();
    const std::string section = Section(SelectedNumber());
    State_.GalleryIni.WriteString(section, "Title1", texts.Title1);
    State_.GalleryIni.WriteStrings(section, "Description1", texts.Description1);
    State_.GalleryIni.WriteString(section, "Title2", texts.Title2);
    State_.GalleryIni.WriteStrings(section, "Description2", texts.Description2);
    return State_.GalleryIni.SaveToString() != before;
}

void Editor::SavePicAttrClick() {
    if (SavePictureTexts())
        StoreSettings();
}

void Editor::FieldsChanged() {
    Buttons_.SavePicAttr = SelectedPictureShown_ && !View_.FieldTexts().Title1.empty();
    ShowButtons();
}

} // namespace picturon

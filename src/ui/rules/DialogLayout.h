#pragma once

namespace picturon {

struct Box {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

// Where the one-line text dialog puts its parts, from the prompt label as the dialog
// laid it out (its text's natural width) and the sizes of the edit field and buttons:
// 300 wide, the edit below the label, OK and Cancel side by side below the edit; a
// label wider than 270 widens the window and the edit with it.
struct InputDialogLayout {
    int WindowWidth = 300, WindowHeight = 0;
    Box Label, Edit, Ok, Cancel;
};
InputDialogLayout LayOutInputDialog(Box label, int editHeight, int okWidth, int okHeight,
                                    int cancelWidth, int cancelHeight);

// The same for the list dialog: a list of 80 pixels below the label, one OK button
// below the list; a label wider than 270 is wrapped at 270 and keeps its height.
struct ListDialogLayout {
    int WindowWidth = 300, WindowHeight = 0;
    Box Label, List, Ok;
};
ListDialogLayout LayOutListDialog(Box label, int okWidth, int okHeight);

} // namespace picturon

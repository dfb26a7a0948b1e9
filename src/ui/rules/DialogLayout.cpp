/*
 * Computes fixed pixel layouts for the input and list dialogs from the label's laid-out box.
 */
#include "DialogLayout.h"

namespace picturon {

InputDialogLayout LayOutInputDialog(Box label, int editHeight, int okWidth, int okHeight,
                                    int cancelWidth, int cancelHeight) {
    InputDialogLayout d;
    // The width comes from the default window width of 300, giving 270; a wide label overrides it
    // below.
    d.Edit = {10, 0, d.WindowWidth - 30, editHeight};
    // The label comes first among the dialog's controls, then the buttons.
    if (label.Width > 270) {
        // Example: a label 320 wide gives a window of 342 and an edit of 317.
        d.WindowWidth = label.Width + 22;
        d.Edit.Width = label.Width - 3;
    }
    d.Edit.Top = label.Top + label.Height + 20;
    d.Label = label;
    const int buttonsTop = d.Edit.Top + d.Edit.Height + 20;
    // OK and Cancel stand 20 apart, one on each side of the window's centre.
    d.Ok = {d.WindowWidth / 2 - okWidth - 10, buttonsTop, okWidth, okHeight};
    d.Cancel = {d.WindowWidth / 2 + 10, buttonsTop, cancelWidth, cancelHeight};
    d.WindowHeight = d.Edit.Top + 100;
    return d;
}

ListDialogLayout LayOutListDialog(Box label, int okWidth, int okHeight) {
    ListDialogLayout d;
    d.List = {10, 0, d.WindowWidth - 30, 80};
    // Only the width is capped; the height stays as given.
    if (label.Width > 270)
        label.Width = 270;
    d.Label = label;
    d.List.Top = label.Top + label.Height + 20;
    d.Ok = {d.WindowWidth / 2 - okWidth / 2 - 5, d.List.Top + d.List.Height + 20, okWidth,
            okHeight};
    d.WindowHeight = d.List.Top + d.List.Height + 80;
    return d;
}

} // namespace picturon

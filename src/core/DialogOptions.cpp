/*
 * Gives each empty dialog caption of the options its English text; captions already set stay as
 * they are.
 */
#include "DialogOptions.h"

namespace picturon {

void EnsureDialogCaptions(OptionsType& options) {
    const auto ensure = [](std::string& caption, const char* english) {
        // Only empty captions change, so calling this twice changes nothing.
        if (caption.empty())
            caption = english;
    };
    ensure(options.CaptionOK, "OK");
    ensure(options.CaptionCancel, "Cancel");
    ensure(options.CaptionYes, "Yes");
    ensure(options.CaptionNo, "No");
    ensure(options.CaptionInformation, "Information");
    ensure(options.CaptionConfirmation, "Confirmation");
    ensure(options.CaptionWarning, "Warning");
}

} // namespace picturon

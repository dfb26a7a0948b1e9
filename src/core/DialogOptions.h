#pragma once

#include "Colors.h"

#include <cstdint>
#include <string>

namespace picturon {

// Colours and captions of the program's message dialogs.
struct OptionsType {
    std::int32_t StartColor = clYellow;
    std::int32_t EndColor = clFuchsia;
    std::string CaptionOK;
    std::string CaptionCancel;
    std::string CaptionYes;
    std::string CaptionNo;
    std::string CaptionInformation;
    std::string CaptionConfirmation;
    std::string CaptionWarning;
};

// Gives every empty caption its English text, so a dialog shown before the
// translation script was read still has captions.
void EnsureDialogCaptions(OptionsType& options);

} // namespace picturon

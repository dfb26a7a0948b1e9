#pragma once

#include "PictureExport.h"

#include <filesystem>

namespace picturon {

inline constexpr int FlagWidth = 27;
inline constexpr int FlagHeight = 17;
inline constexpr int FlagCount = 104;

// The flag pictures shipped in the data folder ("flags/NNN.png"); a position without a
// readable picture gives a blank (white) flag.
FlagPicture FlagsFromFolder(std::filesystem::path dataFolder);

} // namespace picturon

#pragma once

#include "JpegImage.h"

#include <array>
#include <string>

namespace picturon {

// The cut buffer: one picture with its texts, kept until it is pasted (and after).
struct TPicCopyData {
    TJPEGImage Picture;
    std::array<std::string, 2> Title;
    std::array<std::string, 2> Description; // comma texts of the description lines
    bool Filled = false;
};

} // namespace picturon

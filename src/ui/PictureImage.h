#pragma once

#include "Bitmap.h"

#include <QImage>
#include <string>

namespace picturon::ui {

// A copy of the bitmap for the screen (any pixel format).
QImage ToQImage(Bitmap bitmap);
// The JPEG bytes as a picture; a null image when they cannot be decoded.
QImage JpegToQImage(const std::string& jpeg);

} // namespace picturon::ui

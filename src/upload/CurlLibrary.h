#pragma once

namespace picturon {

// libcurl's process-wide start, made once before the first handle whoever asks first
// (the upload or the version check); false when it failed.
bool CurlStarted();

} // namespace picturon

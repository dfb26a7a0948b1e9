#pragma once

#include "CreateRun.h"
#include "TranslationScript.h"

#include <functional>
#include <string>

namespace picturon {

// What a publish did, in one line: "3 pages and 1 picture made, 5 files sent".
std::string PublishSummary(const CreateRun::Made& made, int filesSent, const Translator& texts);

// One gauge for both halves of a publish: the create run fills its first half, the upload
// its second.
std::function<void(int percent)> PublishGauge(std::function<void(int percent)> gauge,
                                              bool uploading);

} // namespace picturon

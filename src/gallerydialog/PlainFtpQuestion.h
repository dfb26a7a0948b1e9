#pragma once

#include "Prompter.h"
#include "TranslationScript.h"

#include <string>

namespace picturon {

// After FTPS met a server without TLS: asks, with the message that said so, whether the
// gallery is to use plain FTP, warning that password and files then travel readable.
bool AgreesToPlainFtp(const std::string& problem, Prompter& ask, const Translator& texts);

} // namespace picturon

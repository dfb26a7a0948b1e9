#pragma once

#include "Prompter.h"
#include "TranslationScript.h"
#include "UploadTransfer.h"

namespace picturon {

// After a transfer the server could not prove who it is: asks whether to accept the
// fingerprint it showed for the gallery and upload again. False without asking for a
// changed host key, which is never accepted, and when the transfer met no such server.
bool AcceptShownFingerprint(const UploadResult& result, Prompter& ask, const Translator& texts);

} // namespace picturon

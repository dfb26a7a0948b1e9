/*
 * Asks the user, with no as the default, to accept a server's shown fingerprint, but only when one
 * was shown and the host key did not change.
 */
#include "FingerprintQuestion.h"

namespace picturon {

bool AcceptShownFingerprint(const UploadResult& result, Prompter& ask, const Translator& texts) {
    return !result.UntrustedFingerprint.empty() && !result.HostKeyChanged &&
           ask.ConfirmDefaultNo(
               texts.TranslateMessage(result.Problem) + "\n\n" +
               texts.LangText("Messages", "Accept it for this gallery and upload again?"));
}

} // namespace picturon

/*
 * Puts the server's problem message, a blank line and the translated question into one
 * confirmation, and returns the prompter's answer as it comes.
 */
#include "PlainFtpQuestion.h"

namespace picturon {

bool AgreesToPlainFtp(const std::string& problem, Prompter& ask, const Translator& texts) {
    return ask.ConfirmDefaultNo(problem + "\n\n" +
                                texts.LangText("Messages",
                                               "Use plain FTP for this gallery? Anyone on the way "
                                               "to the server can then read the password and the "
                                               "files."));
}

} // namespace picturon

#pragma once

#include <stdexcept>
#include <string>

namespace picturon {

// Every failure the program reports carries a message the user can read; the
// user-action boundary catches Error and shows what().
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ESQLiteException : public Error {
public:
    using Error::Error;
};

// Another program kept the database locked for longer than the program waits.
class EDatabaseBusy : public ESQLiteException {
public:
    using ESQLiteException::ESQLiteException;
};

// A file could not be read, written, created or copied; the message names the file.
class EInOutError : public Error {
public:
    explicit EInOutError(const std::string& message, int systemError = 0)
        : Error(message), SystemError(systemError) {}
    // The system's error number (errno), 0 when none is known.
    int SystemError;
};

} // namespace picturon

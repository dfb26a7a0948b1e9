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

// The gallery database file is damaged: the engine's check or a statement found it so.
class EDatabaseDamaged : public ESQLiteException {
public:
    EDatabaseDamaged(std::string path, std::string problem, const std::string& message)
        : ESQLiteException(message), Path(std::move(path)), Problem(std::move(problem)) {}

    std::string Path;
    std::string Problem; // what the engine found, one line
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

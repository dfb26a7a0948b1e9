/*
 * Reads whole files and replaces files through a temporary copy, turning each failing C stdio call
 * into an EInOutError whose message names the file and gives the system's error text. A unique_ptr
 * closes each file on every exit path. The writer releases that handle to call fclose itself,
 * because a failing close can mean the data was not written.
 */
#include "FileIO.h"

#include "Errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

namespace picturon {

namespace {

[[noreturn]] void RaiseFileError(std::string_view what, const std::filesystem::path& path,
                                 int error) {
    // The message reads like: Cannot open file "gallery.db": followed by the system's text, and
    // the errno value travels along in SystemError.
    throw EInOutError(std::string(what) + " \"" + path.string() + "\": " + std::strerror(error),
                      error);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

std::string ReadWholeFile(const std::filesystem::path& path) {
    FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file)
        RaiseFileError("Cannot open file", path, errno);
    std::string content;
    char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
        content.append(chunk, n);
    // fread returning 0 means end of file or an error; ferror tells them apart, and EIO is used
    // when errno was left at 0.
    if (std::ferror(file.get()))
        RaiseFileError("Cannot read file", path, errno ? errno : EIO);
    return content;
}

void WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    WriteFileReplacing(path, bytes, temporary);
}

void WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes,
                        const std::filesystem::path& temporary) {
    {
        FileHandle file(std::fopen(temporary.c_str(), "wb"));
        if (!file)
            // Named by the file the user knows; the temporary name means nothing to them.
            RaiseFileError("Cannot create file", path, errno);
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
        // errno is saved before fclose, which may overwrite it.
        const int writeError = errno;
        std::FILE* raw = file.release();
        const bool closed = std::fclose(raw) == 0;
        if (!written || !closed) {
            const int error = !written ? writeError : errno;
            std::remove(temporary.c_str());
            RaiseFileError("Cannot write file", path, error ? error : EIO);
        }
    }
    // On POSIX systems rename replaces path in one step, so readers see either the old content or
    // the new.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        std::remove(temporary.c_str());
        RaiseFileError("Cannot replace file", path, error);
    }
}

} // namespace picturon

/*
 * Keeps a gallery's target folder in step with the manifest that names what Picturon wrote there.
 * The first write or keep calls Open, which reads the earlier manifest, removes temporary files a
 * killed run left, rewrites the manifest and reopens it for appending. Each gallery file is then
 * appended to the manifest before any of its bytes exist, written to a hidden temporary beside it
 * and renamed into place, unless the file in place already holds the same bytes. Write takes the
 * bytes whole; WriteStreamed takes them in pieces through StreamedFile, which buffers, digests and
 * writes them. Finish or Settle closes the run, and Written_ and WrittenSet_ decide which earlier
 * files survive and what the manifest lists afterwards.
 */
#include "OutputFolder.h"

#include "ContentDigest.h"
#include "Errors.h"
#include "FileIO.h"
#include "OutputManifest.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>
#include <utility>

namespace picturon {

namespace fs = std::filesystem;

namespace {

// symlink_status does not follow a link, so a link counts here even when it dangles, and Finish
// then removes the link itself; on a status error the type is none and this is false.
bool IsFileOrLink(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    return fs::is_regular_file(status) || fs::is_symlink(status);
}

// A page or frame folder that is a link could lead anywhere: nothing is written or
// removed through it.
bool IsOwnFolder(const fs::path& folder) {
    // A link to a directory has the link's own status, not the directory's, so it is false here.
    std::error_code error;
    return fs::is_directory(fs::symlink_status(folder, error));
}

// Only the first component is checked: gallery names have at most one folder level, so
// "page2/Image5.jpg" checks target/page2, and "index.html", having no slash, passes.
bool InOwnFolder(const fs::path& target, const std::string& relativePath) {
    const auto slash = relativePath.find('/');
    return slash == std::string::npos || IsOwnFolder(target / relativePath.substr(0, slash));
}

// Whether file is a file of its own (not a link) holding exactly bytes.
bool Holds(const fs::path& file, std::string_view bytes) {
    // The size is compared first so that a file of another size is never read; on a failing
    // file_size the error is set and the file counts as not holding the bytes.
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(file, error)) ||
        fs::file_size(file, error) != bytes.size() || error)
        return false;
    try {
        return ReadWholeFile(file) == bytes;
    } catch (const std::exception&) {
        return false; // unreadable: written anew, which reports what is wrong
    }
}

// A file written under its temporary name a buffer at a time, its digest taken as it goes
// (whole buffers keep the digest's blocks where one pass over all bytes has them); the
// temporary file is removed unless it replaced the file.
class StreamedFile {
public:
    // O_EXCL makes the open fail when anything, a link included, already has the temporary name,
    // so bytes are never written through it; callers remove the name first.
    StreamedFile(fs::path file, fs::path temporary)
        : File_(std::move(file)), Temporary_(std::move(temporary)) {
        Fd_ = ::open(Temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (Fd_ < 0)
            Fail("Cannot create file", errno);
        Buffer_.reserve(BufferSize);
    }
    // When produce or a write throws, this closes the descriptor and deletes the temporary,
    // leaving the file in place as it was; after Replace the temporary name no longer exists.
    ~StreamedFile() {
        if (Fd_ >= 0)
            ::close(Fd_);
        if (!Replaced_) {
            std::error_code ignored;
            fs::remove(Temporary_, ignored);
        }
    }
    StreamedFile(const StreamedFile&) = delete;
    StreamedFile& operator=(const StreamedFile&) = delete;

    // Only full buffers are flushed here: with 0.5 MiB buffered, a 2 MiB piece adds 0.5 MiB
    // (flush), then 1 MiB (flush), and leaves 0.5 MiB buffered for later.
    void Append(std::string_view piece) {
        while (!piece.empty()) {
            const std::size_t room = BufferSize - Buffer_.size();
            const std::size_t part = std::min(room, piece.size());
            Buffer_.append(piece.substr(0, part));
            piece.remove_prefix(part);
            if (Buffer_.size() == BufferSize)
                Flush();
        }
    }
    // Everything on the disk, the file closed.
    OutputFolder::Streamed Close() {
        // The last, possibly short or empty, buffer is flushed and synced before the rename, so
        // the renamed file is whole on disk; Fd_ is set to -1 before close so the destructor never
        // closes it a second time.
        Flush();
        if (::fsync(Fd_) != 0)
            Fail("Cannot write file", errno);
        const int fd = std::exchange(Fd_, -1);
        if (::close(fd) != 0)
            Fail("Cannot write file", errno);
        // Changed stays false here; WriteStreamed sets it once it knows the file was replaced.
        return {false, Size_, Digest_.Hex()};
    }
    // The temporary sits in the same folder, so the rename replaces the file in one step;
    // Replaced_ is set only after it succeeds, so a failed rename still leaves the temporary to
    // the destructor.
    void Replace() {
        if (std::rename(Temporary_.c_str(), File_.c_str()) != 0)
            Fail("Cannot replace file", errno);
        Replaced_ = true;
    }

private:
    static constexpr std::size_t BufferSize = 1 << 20; // a multiple of the digest's block

    // The digest takes each buffer before it is written; partial writes continue with the rest,
    // EINTR is retried, and a write of zero bytes is reported as ENOSPC.
    void Flush() {
        Digest_.Add(Buffer_);
        for (std::string_view rest = Buffer_; !rest.empty();) {
            const ssize_t written = ::write(Fd_, rest.data(), rest.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                Fail("Cannot write file", written < 0 ? errno : ENOSPC);
            rest.remove_prefix(static_cast<std::size_t>(written));
        }
        Size_ += Buffer_.size();
        Buffer_.clear();
    }
    // Named by the file the user knows; the temporary name means nothing to them.
    [[noreturn]] void Fail(const char* what, int error) const {
        throw EInOutError(std::string(what) + " \"" + File_.string() +
                              "\": " + std::strerror(error ? error : EIO) + ".",
                          error);
    }

    fs::path File_, Temporary_;
    // -1 once closed, so neither Close nor the destructor closes it twice.
    int Fd_ = -1;
    std::string Buffer_;
    ContentDigest Digest_;
    std::uint64_t Size_ = 0;
    bool Replaced_ = false;
};

// Whether file is a file of its own holding the size bytes that written holds.
bool SameFiles(const fs::path& file, const fs::path& written, std::uint64_t size) {
    // Reads both files in lockstep in 64 KiB chunks; each read must yield the same count and
    // bytes. A 100 KiB pair reads 64 KiB, then 36 KiB with end of file on both, and ends true.
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(file, error)) ||
        fs::file_size(file, error) != size || error)
        return false;
    std::ifstream a(file, std::ios::binary), b(written, std::ios::binary);
    std::string x(1 << 16, '\0'), y(1 << 16, '\0');
    while (a && b) {
        a.read(x.data(), static_cast<std::streamsize>(x.size()));
        b.read(y.data(), static_cast<std::streamsize>(y.size()));
        if (a.gcount() != b.gcount() ||
            std::string_view(x.data(), static_cast<std::size_t>(a.gcount())) !=
                std::string_view(y.data(), static_cast<std::size_t>(b.gcount())))
            return false;
    }
    // A stream that failed to open ends the loop at once without end of file, so an unreadable
    // file counts as different and is replaced.
    return a.eof() && b.eof();
}

} // namespace

OutputFolder::OutputFolder(fs::path target) : Target_(std::move(target)) {}

OutputFolder::~OutputFolder() = default;

// "page2/Image5.jpg" gives "page2/.Image5.jpg.picturon-tmp": beside the file, so the rename stays
// on one file system.
fs::path OutputFolder::TemporaryFor(const fs::path& file) {
    const std::string name = file.filename().string();
    return file.parent_path() / ("." + name + ".picturon-tmp");
}

fs::path OutputFolder::ManifestPath() const {
    return Target_ / OutputManifestName;
}

// The manifest is Picturon's own file: a failure to write it is told as the folder's.
[[noreturn]] void OutputFolder::CannotWrite(int error) const {
    throw EInOutError("The folder \"" + Target_.string() +
                          "\" cannot be written: " + std::strerror(error ? error : EIO) + ".",
                      error);
}

// The header line, then one name per line, each ending in a newline, written through a temporary
// and renamed, so a failure leaves the earlier manifest whole.
void OutputFolder::RewriteManifest(const std::vector<std::string>& files) const {
    std::string text(OutputManifestHeader);
    text += '\n';
    for (const auto& file : files)
        text += file + '\n';
    try {
        WriteFileReplacing(ManifestPath(), text, TemporaryFor(ManifestPath()));
    } catch (const EInOutError& e) {
        CannotWrite(e.SystemError);
    }
}

// Without a valid manifest Earlier_ is empty, so Finish removes nothing it cannot prove was
// written by Picturon. Temporaries are removed only for listed files whose folder is not a link.
void OutputFolder::Open() {
    if (Opened_)
        return;
    Earlier_ = ReadOutputManifest(Target_).value_or(std::vector<std::string>());
    std::error_code ignored;
    for (const auto& file : Earlier_)
        if (InOwnFolder(Target_, file))
            fs::remove(TemporaryFor(Target_ / file), ignored);
    // Written anew, so a manifest cut off by a killed run ends with a whole line.
    RewriteManifest(Earlier_);
    Manifest_.reset(std::fopen(ManifestPath().c_str(), "ab"));
    if (!Manifest_)
        CannotWrite(errno);
    // Seeded with the earlier names so List does not append them a second time.
    Listed_ = {Earlier_.begin(), Earlier_.end()};
    Opened_ = true;
}

// Each line is flushed at once, so a run killed right after still leaves a manifest naming the
// file about to be written.
void OutputFolder::List(const std::string& relativePath) {
    if (Listed_.contains(relativePath))
        return;
    const std::string line = relativePath + '\n';
    if (std::fputs(line.c_str(), Manifest_.get()) < 0 || std::fflush(Manifest_.get()) != 0)
        CannotWrite(errno);
    Listed_.insert(relativePath);
}

// The set keeps Written_ free of duplicates, in the order first written.
void OutputFolder::NoteWritten(const std::string& relativePath) {
    if (WrittenSet_.insert(relativePath).second)
        Written_.push_back(relativePath);
}

// All checks run before Open, so a file that cannot be kept touches nothing on disk.
bool OutputFolder::Keep(const std::string& relativePath) {
    if (!IsGalleryOutputName(relativePath) || !InOwnFolder(Target_, relativePath))
        return false;
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(Target_ / relativePath, error)))
        return false;
    Open();
    List(relativePath);
    NoteWritten(relativePath);
    return true;
}

// The name is checked before Open, so a name outside the gallery changes nothing. A folder is made
// one level deep only when nothing of that name exists; a link or file there is caught by
// InOwnFolder below.
fs::path OutputFolder::Prepare(const std::string& relativePath) {
    if (!IsGalleryOutputName(relativePath))
        throw Error("\"" + relativePath + "\" is not a file of the gallery.");
    Open();
    const fs::path file = Target_ / relativePath;
    const fs::path folder = file.parent_path();
    std::error_code error;
    if (folder != Target_ && !fs::exists(fs::symlink_status(folder, error))) {
        fs::create_directory(folder, error);
        if (error)
            throw EInOutError("Cannot create folder \"" + folder.string() +
                              "\": " + error.message());
    }
    if (!InOwnFolder(Target_, relativePath))
        throw EInOutError("Cannot write file \"" + file.string() + "\": \"" + folder.string() +
                          "\" is not a folder of its own (it is a link or a file).");
    List(relativePath);
    return file;
}

bool OutputFolder::Write(const std::string& relativePath, std::string_view bytes) {
    const fs::path file = Prepare(relativePath);
    if (Holds(file, bytes)) {
        NoteWritten(relativePath);
        return false;
    }
    // A temporary name taken by a link would write through it; a leftover file is stale.
    std::error_code error;
    fs::remove(TemporaryFor(file), error);
    WriteFileReplacing(file, bytes, TemporaryFor(file));
    NoteWritten(relativePath);
    Changed_.push_back(relativePath);
    return true;
}

// The temporary is removed first because StreamedFile opens it exclusively. The file is listed
// before produce runs; if produce throws, the file in place is left as it was and is not noted as
// written.
OutputFolder::Streamed
OutputFolder::WriteStreamed(const std::string& relativePath,
                            const std::function<void(const Writer&)>& produce) {
    const fs::path file = Prepare(relativePath);
    const fs::path temporary = TemporaryFor(file);
    std::error_code error;
    fs::remove(temporary, error);
    StreamedFile out(file, temporary);
    produce([&out](std::string_view piece) { out.Append(piece); });
    Streamed made = out.Close();
    // Whether the bytes changed is known only once all of them are written, so the temporary is
    // read back against the file in place; when they match, the old file and its time stamp stay.
    if (SameFiles(file, temporary, made.Size)) {
        fs::remove(temporary, error);
    } else {
        out.Replace();
        Changed_.push_back(relativePath);
        made.Changed = true;
    }
    NoteWritten(relativePath);
    return made;
}

bool OutputFolder::WrittenThisRun(const std::string& relativePath) const {
    return WrittenSet_.contains(relativePath);
}

// Open runs first so that a run which wrote nothing still reads the earlier manifest and removes
// its files. Only earlier files this run did not write are removed, and a folder only when it is
// its own folder and left empty.
void OutputFolder::Finish() {
    Open();
    Manifest_.reset();
    std::set<fs::path> folders;
    std::error_code ignored;
    for (const auto& file : Earlier_) {
        if (WrittenSet_.contains(file) || !InOwnFolder(Target_, file))
            continue;
        const fs::path path = Target_ / file;
        if (IsFileOrLink(path))
            fs::remove(path, ignored);
        if (path.parent_path() != Target_)
            folders.insert(path.parent_path());
    }
    for (const auto& folder : folders)
        if (IsOwnFolder(folder) && fs::is_empty(folder, ignored))
            fs::remove(folder, ignored);
    // The state is reset to this run's files and Opened_ cleared, so a later write reopens the
    // folder from the manifest just written.
    RewriteManifest(Written_);
    Earlier_ = Written_;
    Listed_ = WrittenSet_;
    Opened_ = false;
}

// Does nothing when no write opened the folder. Earlier names come first, then new ones, each once
// and only when something of that name is still on disk.
void OutputFolder::Settle() noexcept {
    if (!Opened_)
        return;
    try {
        Manifest_.reset();
        std::vector<std::string> known;
        for (const auto* files : {&Earlier_, &Written_})
            for (const auto& file : *files)
                if (std::find(known.begin(), known.end(), file) == known.end() &&
                    IsFileOrLink(Target_ / file))
                    known.push_back(file);
        RewriteManifest(known);
    } catch (const std::exception&) {
        // The manifest as appended still names every file this run may have written.
    }
    Opened_ = false;
}

} // namespace picturon

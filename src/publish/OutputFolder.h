#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace picturon {

// The target folder of one create run. Every file is listed in the folder's manifest
// before it is written, written under a temporary name and renamed into place, so the
// earlier file stays whole until its replacement is, and a run stopped at any point
// leaves only files the manifest knows. Only gallery output names are ever written.
//
// The bookkeeping of what this run wrote lives here alone, so that pictures exported
// in parallel can share one OutputFolder once it is guarded.
class OutputFolder {
public:
    explicit OutputFolder(std::filesystem::path target);
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    const std::filesystem::path& Target() const { return Target_; }

    // Writes bytes as the gallery file relativePath ("page1/Image1.jpg"), replacing an
    // earlier one; a failure names the file and the reason and leaves no temporary file.
    // A file in place that holds these bytes already is left untouched, time stamp and
    // all, so neither the disk nor the upload sees a change; it counts as written.
    // Returns whether the file was changed.
    bool Write(const std::string& relativePath, std::string_view bytes);
    // What a file written in pieces came to: the digest is that of its whole bytes.
    struct Streamed {
        bool Changed = false;
        std::uint64_t Size = 0;
        std::string Digest;
    };
    using Writer = std::function<void(std::string_view piece)>;
    // Writes the file as produce hands its pieces to the writer, in order, holding no more
    // than a buffer of it: for files too large for memory. Otherwise as Write: replaced
    // only once whole, and left untouched when it holds these bytes already.
    Streamed WriteStreamed(const std::string& relativePath,
                           const std::function<void(const Writer&)>& produce);
    // A file of an earlier run that this run vouches for without making it again: kept
    // and listed as written. False when it is not in place as a file of its own.
    bool Keep(const std::string& relativePath);
    bool WrittenThisRun(const std::string& relativePath) const;
    // The files this run changed, in the order written.
    const std::vector<std::string>& Changed() const { return Changed_; }

    // After a complete run: removes the files earlier runs wrote that this run did not,
    // and the page and frame folders that leaves empty; the manifest then lists exactly
    // this run's files.
    void Finish();
    // After a failed or cancelled run: the manifest lists the files it knows that are on
    // disk, earlier runs' included (they are removed by the next complete run). Never throws.
    void Settle() noexcept;

    // Where a file is written before it is renamed into place: hidden, beside it.
    static std::filesystem::path TemporaryFor(const std::filesystem::path& file);

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    // Reads the earlier manifest, removes temporary files a killed run left, and starts
    // the manifest of this run; done at the first write, so nothing is touched before.
    void Open();
    void List(const std::string& relativePath);
    void RewriteManifest(const std::vector<std::string>& files) const;
    [[noreturn]] void CannotWrite(int error) const;
    // Lists a gallery file about to be written and makes its folder.
    std::filesystem::path Prepare(const std::string& relativePath);
    void NoteWritten(const std::string& relativePath);
    std::filesystem::path ManifestPath() const;

    std::filesystem::path Target_;
    bool Opened_ = false;
    std::vector<std::string> Earlier_; // what the manifest listed when the run began
    std::set<std::string, std::less<>> Listed_;
    std::vector<std::string> Written_; // in the order written
    std::set<std::string, std::less<>> WrittenSet_;
    std::vector<std::string> Changed_;
    std::unique_ptr<std::FILE, FileCloser> Manifest_;
};

} // namespace picturon

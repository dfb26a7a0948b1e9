#pragma once

#include "Errors.h"
#include "PageGenerator.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace picturon {

// The target folder holds files but no manifest: Picturon did not write them, and the
// user did not agree to write the gallery among them.
class EForeignTargetFolder : public Error {
public:
    using Error::Error;
};

// The run was cancelled between two picture slots.
class ECreateCancelled : public Error {
public:
    using Error::Error;
};

// The create run: writes every page in every published language, page by page,
// language 1 before language 2, into the target folder. Files are replaced one by one
// as their new version is complete; files an earlier run wrote and this one did not are
// removed at the end. Nothing that Picturon did not write is ever removed. The run
// keeps no state outside itself, so it may run off the interface thread.
class CreateRun {
public:
    struct Inputs {
        PageGenerator::Inputs Pages;
        std::function<void(int percent)> Progress;
        // Opens the index page in the browser when "Autostart" is set.
        std::function<void(const std::filesystem::path& page)> OpenPage;
        std::filesystem::path HomeFolder; // refused as a target, like "/"
        // The folder holding the database: neither it nor a folder containing it is a target.
        std::filesystem::path DataFolder = {};
        // Asked before writing into a folder that holds files Picturon did not write
        // (only files of the gallery's own names are then replaced). Without it, or when
        // it answers false, the run raises EForeignTargetFolder and writes nothing.
        std::function<bool(const std::string& question)> Confirm = {};
        // Asked before each picture slot; true stops the run with ECreateCancelled.
        std::function<bool()> Cancelled = {};
        // Threads exporting pictures; 0 is one per core. The output is the same for any.
        int Workers = 0;
        // Every picture is made anew, whatever the target's record says was made before.
        bool Everything = false;
    };

    // What a run made: the pages whose bytes changed, and the pictures (and the originals'
    // ZIP) made anew rather than kept from an earlier run.
    struct Made {
        int Pages = 0;
        int Pictures = 0;
        bool Originals = false; // the originals' ZIP, when the gallery offers it
    };

    // A gallery's run as the settings dialog and picturon-cli start it: its pictures and
    // texts, its frames and flags from the program's resources folder, and the folders no
    // run may write into; hooks, workers and the question are the caller's.
    struct Gallery {
        GalleryStore& Store;
        std::string GalleryId;
        const TMegaIni& Texts;
        const GallerySettings& Settings;
        int PageCount;
        std::filesystem::path Resources;
        std::filesystem::path HomeFolder, DataFolder;
        // The script the program runs in; none is English.
        std::filesystem::path ProgramLanguage = {};
    };
    static Inputs For(const Gallery& gallery);

    explicit CreateRun(Inputs inputs) : In_(std::move(inputs)) {}

    // Returns what was left out (rows without a stored picture), one line each.
    std::vector<std::string> Run();
    // After a run: what the pages warn about (colours hard to read and the like).
    const std::vector<std::string>& Warnings() const { return Warnings_; }
    const Made& Counts() const { return Made_; }

    // Whether a run into target would ask first: the folder holds files and no manifest.
    static bool NeedsConfirmation(const std::filesystem::path& target);

private:
    void CheckTarget(const std::filesystem::path& target) const;

    Inputs In_;
    std::vector<std::string> Warnings_;
    Made Made_;
};

} // namespace picturon

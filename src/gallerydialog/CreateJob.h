#pragma once

#include "BackgroundJob.h"
#include "CreateRun.h"
#include "GallerySettings.h"
#include "MegaIni.h"
#include "TranslationScript.h"

#include <filesystem>
#include <string>
#include <vector>

namespace picturon {

// The create run off the interface thread. It owns copies of everything it reads and a
// connection of its own to the database, so the window goes on while it runs.
class CreateJob : public BackgroundJob {
public:
    struct Inputs {
        std::filesystem::path DatabasePath;
        std::string GalleryId;
        TMegaIni Texts; // the gallery's settings document with the picture texts
        GallerySettings Settings;
        int PageCount = 1;
        std::filesystem::path Resources; // the program's, with its frames and flags
        std::filesystem::path HomeFolder;
        std::filesystem::path DataFolder;
        // The user agreed to write into a folder of files Picturon did not write.
        bool WriteAmongOtherFiles = false;
        // Every picture made anew ("Make everything again").
        bool Everything = false;
        // The script the program runs in: it names the languages the gallery leaves unnamed.
        std::filesystem::path ProgramLanguage = {};
    };

    enum class Outcome { Running, Done, Cancelled, Failed };

    explicit CreateJob(Inputs inputs) : In_(std::move(inputs)) {}

    void Run(const std::function<void(int percent)>& progress) override;

    // What came of the run, once it has ended.
    Outcome Result() const { return Result_; }
    // Why the run failed.
    const std::string& Problem() const { return Problem_; }
    // Pictures left out, each once.
    const std::vector<std::string>& LeftOut() const { return LeftOut_; }
    // What the pages warn about.
    const std::vector<std::string>& Warnings() const { return Warnings_; }
    // What the run made, once it has ended well.
    const CreateRun::Made& Counts() const { return Made_; }
    // What the user is told after a run that ended well: the pictures left out and the
    // pages' remarks, one message each, translated.
    std::vector<std::string> Notes(const Translator& texts) const;
    // The index page of the first language written.
    std::filesystem::path IndexPage() const;

private:
    Inputs In_;
    Outcome Result_ = Outcome::Running;
    std::string Problem_;
    std::vector<std::string> LeftOut_, Warnings_;
    CreateRun::Made Made_;
};

} // namespace picturon

#pragma once

#include "GallerySettings.h"
#include "GalleryStore.h"
#include "MegaIni.h"
#include "OutputFolder.h"
#include "PictureExport.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace picturon {

class PageStyle;

// Writes the HTML pages of a gallery and, through PictureExport, the pictures they
// show: one file per page and language.
class PageGenerator {
public:
    struct Inputs {
        GalleryStore& Store;
        std::string GalleryId;
        const TMegaIni& Texts; // the picture texts of the gallery
        const GallerySettings& Settings;
        int PageCount;
        std::filesystem::path FramesFolder; // the program's frames
        FlagPicture Flags;
        std::function<void()> SlotDone; // one step of the progress per slot
        // Threads making the pictures of the pages ahead of their pages, in page order:
        // the files are the same as with 1, written in the same order.
        int Workers = 1;
        // What an earlier run made: pictures made by the same recipe are kept.
        RunRecord Earlier = {};
        // The program's languages as its scripts name them, the one it runs in first: a
        // page whose language has no name Picturon knows is in the matching one of these.
        std::array<std::string, 2> ProgramLanguages = {"English", "Deutsch"};
        // The size of the originals' ZIP the pages link to; none when the gallery offers none.
        std::optional<std::uint64_t> OriginalsSize = {};
    };

    // Writes into the settings' target folder through an output folder of its own.
    explicit PageGenerator(Inputs inputs);
    // Writes through output, the create run's, which keeps what the run wrote.
    PageGenerator(Inputs inputs, OutputFolder& output);
    ~PageGenerator();

    // Writes the page and every picture it refers to that this run has not written yet.
    void GeneratePage(int page, int language);

    std::filesystem::path Target() const { return Target_; }
    // What was left out, each picture once though both languages of its page met it.
    std::vector<std::string> Problems() const;
    // What the modern pages warn about: colours hard to read, languages without a code.
    std::vector<std::string> Warnings() const;
    // The picture numbers whose files this run made rather than kept.
    int PicturesMade() const { return Export_.PicturesMade(); }
    // What made the pictures' files of this run, for the next one.
    const RunRecord& Record() const { return Export_.Record(); }
    // Notes the digests of the pictures read, for the next run (see PictureExport).
    void NoteDigests() { Export_.NoteDigests(); }
    static std::string PageFileName(int page, int language);

private:
    void PlanPictures();

    Inputs In_;
    std::filesystem::path Target_;
    std::unique_ptr<OutputFolder> OwnOutput_;
    OutputFolder& Output_;
    PictureExport Export_;
    std::unique_ptr<PageStyle> Style_; // the gallery's, from the table of page styles
};

} // namespace picturon

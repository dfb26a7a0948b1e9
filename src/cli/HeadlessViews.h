#pragma once

#include "EditorView.h"
#include "GalleriesView.h"
#include "Prompter.h"

#include <deque>
#include <functional>
#include <ostream>
#include <string>

namespace picturon::cli {

// Shows a percentage as one bar redrawn in place, on a terminal only: a script's log
// gets no progress. Nothing while quiet.
class ProgressOutput {
public:
    ProgressOutput(std::ostream& out, bool terminal) : Out_(out), Terminal_(terminal) {}
    ~ProgressOutput() { Finish(); }
    ProgressOutput(const ProgressOutput&) = delete;
    ProgressOutput& operator=(const ProgressOutput&) = delete;
    void Show(int percent);
    // Ends a bar that is still on the screen, so what is written next has a line of its own.
    void Finish();
    bool Quiet = true;

private:
    std::ostream& Out_;
    bool Terminal_;
    int Shown_ = -1;
};

// The galleries page without a window: nothing to show but the progress.
class HeadlessGalleriesView : public GalleriesView {
public:
    explicit HeadlessGalleriesView(ProgressOutput& progress) : Progress_(progress) {}
    void SetProgress(int percent) override { Progress_.Show(percent); }
    void SetBusy(bool) override {}
    void ShowGalleryList(const std::vector<GalleryListEntry>&, int) override {}
    void ShowPreview(const std::vector<PreviewEntry>&) override {}
    void SetGalleryButtonsEnabled(bool) override {}
    void SetTitle(const std::string&) override {}
    std::string GalleriesCaption() const override { return "Galleries"; }
    void ShowPage(Page) override {}

private:
    ProgressOutput& Progress_;
};

// The editor page without a window: the text fields keep what the editor puts there.
class HeadlessEditorView : public EditorView {
public:
    explicit HeadlessEditorView(ProgressOutput& progress) : Progress_(progress) {}
    void SetProgress(int percent) override { Progress_.Show(percent); }
    void SetBusy(bool) override {}
    void ShowCellThumb(int, const Bitmap*) override {}
    void ShowCellDamaged(int) override {}
    void MarkSelectedCell(int) override {}
    void ShowBigPicture(const Bitmap*) override {}
    // No big view: nobody would look at it, so no picture is decoded for it.
    Size BigViewSize() const override { return {0, 0}; }
    void ShowBigPictureProblem(const std::string&) override {}
    void SetFieldTexts(const PictureTexts& texts) override { Fields_ = texts; }
    PictureTexts FieldTexts() const override { return Fields_; }
    void ShowPageButtons(int, int) override {}
    void SetButtons(const EditorButtons&) override {}
    void ShowLanguage1Tab() override {}
    void SetImportProgress(int value) override { Progress_.Show(value * 100 / 72); }
    void ShowEditorPage(const std::string&) override {}

private:
    ProgressOutput& Progress_;
    PictureTexts Fields_;
};

// Answers the program's questions from the command line: the texts asked for come
// from the command's arguments, a confirmation is the command itself, and what the
// program tells is written as a warning line.
class CommandLinePrompter : public Prompter {
public:
    // A message first ends the progress bar on the same stream.
    CommandLinePrompter(std::ostream& err, ProgressOutput& progress)
        : Err_(err), Progress_(progress) {}
    std::deque<std::string> Answers;

    bool Confirm(const std::string&) override { return true; }
    void Inform(const std::string& text, const std::string& caption) override;
    std::string InputText(const std::string&, const std::string&) override;
    std::string ChooseFromList(const std::string&, const std::string&,
                               const std::vector<std::string>&) override {
        return {};
    }

private:
    std::ostream& Err_;
    ProgressOutput& Progress_;
};

} // namespace picturon::cli

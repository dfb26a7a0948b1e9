/*
 * Runs gallery creation off the interface thread on its own database connection, then keeps the
 * outcome. Run builds CreateRun inputs from the copied Inputs and wires progress, confirmation and
 * cancellation into them. It then records the left-out pictures, warnings and counts, or the state
 * Cancelled, or Failed with its message. Notes and IndexPage read those results afterwards.
 */
#include "CreateJob.h"

#include "CreateRun.h"
#include "GalleryStore.h"
#include "HtmlText.h"
#include "SQLiteDatabase.h"

namespace picturon {

void CreateJob::Run(const std::function<void(int percent)>& progress) {
    try {
        TSQLiteDatabase db(In_.DatabasePath);
        GalleryStore store(db);
        CreateRun::Inputs inputs =
            CreateRun::For({store, In_.GalleryId, In_.Texts, In_.Settings, In_.PageCount,
                            In_.Resources, In_.HomeFolder, In_.DataFolder, In_.ProgramLanguage});
        inputs.Progress = progress;
        // The user's earlier answer is replayed instead of asking again from the worker thread.
        inputs.Confirm = [this](const std::string&) { return In_.WriteAmongOtherFiles; };
        inputs.Cancelled = [this] { return CancelRequested(); };
        inputs.Everything = In_.Everything;
        CreateRun run(std::move(inputs));
        LeftOut_ = run.Run();
        Warnings_ = run.Warnings();
        Made_ = run.Counts();
        // Done is set only after every result has been stored.
        Result_ = Outcome::Done;
    } catch (const ECreateCancelled&) {
        Result_ = Outcome::Cancelled;
    } catch (const std::exception& e) {
        Result_ = Outcome::Failed;
        Problem_ = e.what();
    }
}

std::vector<std::string> CreateJob::Notes(const Translator& texts) const {
    std::vector<std::string> notes;
    std::string leftOut;
    for (const auto& line : LeftOut_)
        leftOut.append("\n").append(texts.TranslateMessage(line));
    if (!leftOut.empty())
        notes.push_back(texts.LangText("Messages", "Some pictures were left out:") + leftOut);
    std::string remarks;
    for (const auto& line : Warnings_)
        remarks.append("\n").append(texts.TranslateMessage(line));
    if (!remarks.empty())
        notes.push_back(texts.LangText("Messages", "The pages were written with these remarks:") +
                        remarks);
    return notes;
}

std::filesystem::path CreateJob::IndexPage() const {
    // UseLanguage 2 selects the second language's index file; any other value selects the first.
    return std::filesystem::path(In_.Settings.TargetDirectory) /
           IndexFileName(In_.Settings.UseLanguage == 2 ? 2 : 1);
}

} // namespace picturon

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
                            In_.Resources, In_.HomeFolder, In_.DataFolder});
        inputs.Progress = progress;
        inputs.Confirm = [this](const std::string&) { return In_.WriteAmongOtherFiles; };
        inputs.Cancelled = [this] { return CancelRequested(); };
        CreateRun run(std::move(inputs));
        LeftOut_ = run.Run();
        Warnings_ = run.Warnings();
        Result_ = Outcome::Done;
    } catch (const ECreateCancelled&) {
        Result_ = Outcome::Cancelled;
    } catch (const std::exception& e) {
        Result_ = Outcome::Failed;
        Problem_ = e.what();
    }
}

std::filesystem::path CreateJob::IndexPage() const {
    return std::filesystem::path(In_.Settings.TargetDirectory) /
           IndexFileName(In_.Settings.UseLanguage == 2 ? 2 : 1);
}

} // namespace picturon

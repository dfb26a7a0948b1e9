#include "AppRun.h"

#include "DatabaseBackup.h"
#include "GalleryId.h"

#include <algorithm>

namespace picturon {

AppRun::AppRun(RunFolders folders, Windows windows, Shared shared)
    : RunFolders_(std::move(folders)), W_(windows), Clock_(shared.Time), State_(shared.State),
      Texts_(shared.Texts), Projects_({State_, W_.Galleries, W_.Editor, W_.Ask, Texts_, Clock_,
                                       shared.Passwords, LocaleDecimalSeparator()}) {}

void AppRun::StartUp() {
    Folders_ = RunFolders_.DataFolderOverride ? DataFolders::At(*RunFolders_.DataFolderOverride)
                                              : DataFolders::Choose(RunFolders_.Environment);
    const ProgramOptionsFile optionsFile(Folders_->OptionsPath(), RunFolders_.ResourceFolder);

    W_.Run.ShowSplash();
    bool splashShown = true;
    try {
        W_.Run.SetSplashProgress(50);
        State_.GalleryIni.Clear();
        W_.Run.AcceptDroppedFiles();
        Options_ = optionsFile.Load(W_.Main, W_.Ask, Texts_, DialogOptions_);
        W_.Run.ApplyOptions(Options_, optionsFile.DonationFile(Options_.SelectedLanguageEntry()));
        W_.Run.PreparePages();
        W_.Run.SetSplashProgress(100);
        W_.Run.Pause(1000);
        splashShown = false;
        W_.Run.CloseSplash();
    } catch (...) {
        if (splashShown)
            W_.Run.CloseSplash();
        throw;
    }
    W_.Run.DockTitleBar();
    State_.OpenDatabase(Folders_->DatabasePath());
    RemoveBackupLeftovers(Folders_->BackupPath());
    W_.Run.HideIdColumn();
    Projects_.GalleriesAction();
    W_.Galleries.ShowPage(Page::Projects);
}

bool AppRun::CloseRequest() {
    Projects_.SaveGallerySettings();
    if (!Options_.General[ProgramOptions::DoNotShowExitDialog] &&
        !W_.Ask.Confirm(Texts_.LangText("Messages", "Do you really want to exit the program?")))
        return false;
    if (Options_.General[ProgramOptions::AutobackupDatabase] && State_.DatabaseOpen())
        BackupDatabase(State_.GalleryDb(), Folders_->BackupPath(), Clock_, W_.Galleries);
    if (Folders_)
        ProgramOptionsFile(Folders_->OptionsPath(), RunFolders_.ResourceFolder)
            .Save(Options_, W_.Main);
    return true;
}

void AppRun::LanguageClick(const std::string& entry) {
    if (!Folders_)
        return;
    const ProgramOptionsFile optionsFile(Folders_->OptionsPath(), RunFolders_.ResourceFolder);
    optionsFile.ChooseLanguage(entry, Texts_);
    Options_.LanguageFile = entry;
    const auto& entries = Options_.LanguageEntries;
    const auto found = std::find(entries.begin(), entries.end(), entry);
    Options_.SelectedLanguage =
        found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
    W_.Run.ApplyLanguage(optionsFile.DonationFile(entry));
}

void AppRun::SetMessageStartColor(std::int32_t color) {
    Options_.StartColor = color;
    DialogOptions_.StartColor = color;
}

void AppRun::SetMessageEndColor(std::int32_t color) {
    Options_.EndColor = color;
    DialogOptions_.EndColor = color;
}

} // namespace picturon

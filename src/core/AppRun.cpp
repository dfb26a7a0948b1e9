/*
 * Runs the program's start-up and shutdown, and keeps the options, data folders and gallery
 * projects alive in between. StartUp picks the data folders and loads the options while the splash
 * shows. It then opens the gallery database, offering a backup or an empty database when it is
 * damaged, shows the projects page and reopens the last place. CloseRequest stores the gallery,
 * asks whether to exit, backs up the database and saves the options, in that order. LanguageClick
 * and the color setters keep the stored options and the dialog options matching.
 */
#include "AppRun.h"

#include "DatabaseBackup.h"
#include "DatabaseRestore.h"
#include "Errors.h"
#include "GalleryId.h"
#include "MessageFormat.h"

#include <algorithm>

namespace picturon {

AppRun::AppRun(RunFolders folders, Windows windows, Shared shared)
    : RunFolders_(std::move(folders)), W_(windows), Clock_(shared.Time), State_(shared.State),
      Texts_(shared.Texts), Projects_({State_, W_.Galleries, W_.Editor, W_.Ask, Texts_, Clock_,
                                       shared.Passwords, LocaleDecimalSeparator()}) {}

bool AppRun::StartUp() {
    // An explicit data folder takes precedence over the one chosen from the environment.
    Folders_ = RunFolders_.DataFolderOverride ? DataFolders::At(*RunFolders_.DataFolderOverride)
                                              : DataFolders::Choose(RunFolders_.Environment);
    const ProgramOptionsFile optionsFile(Folders_->OptionsPath(), RunFolders_.ResourceFolder);

    W_.Run.ShowSplash();
    // splashShown is cleared before CloseSplash, so a throw from CloseSplash itself does not close
    // the splash a second time in the catch.
    bool splashShown = true;
    try {
        W_.Run.SetSplashProgress(50);
        State_.GalleryIni.Clear();
        W_.Run.AcceptDroppedFiles();
        Options_ = optionsFile.Load(W_.Main, W_.Ask, Texts_, DialogOptions_,
                                    RunFolders_.Environment.Locale);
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
    if (!OpenGalleryDatabase())
        return false;
    // Backup leftovers are removed only after the database opened; a declined damaged database
    // returns before touching them.
    RemoveBackupLeftovers(Folders_->BackupPath());
    // Pictures cut and never pasted wait in the database; the user is reminded of them.
    if (const int cut = State_.Store().CutPictureCount(); cut > 0)
        W_.Ask.Inform(
            FormatText(Texts_.LangText("Messages", "%d cut pictures were not pasted yet. Select an "
                                                   "empty cell of a gallery and press Paste to put "
                                                   "them back."),
                       {std::to_string(cut)}),
            "");
    W_.Run.HideIdColumn();
    Projects_.GalleriesAction();
    W_.Galleries.ShowPage(Page::Projects);
    Projects_.Reopen(Options_.LastPlace);
    return true;
}

bool AppRun::OpenGalleryDatabase() {
    const std::filesystem::path database = Folders_->DatabasePath();
    try {
        State_.OpenDatabase(database);
        return true;
    } catch (const EDatabaseDamaged& damage) {
        const BackupCondition backup = InspectBackup(Folders_->BackupPath());
        // The kept-aside name is derived from the database path, the word "damaged" and the
        // current time.
        const std::filesystem::path keptAs = KeptAsideName(database, "damaged", Clock_.Now());
        const std::string keptName = keptAs.filename().string();
        // Restoring a good backup is asked with Confirm, while starting empty is asked with
        // ConfirmDefaultNo.
        if (backup.Good()) {
            if (!W_.Ask.Confirm(FormatText(
                    Texts_.LangText(
                        "Messages",
                        "The gallery database \"%s\" is damaged (%s). Nothing has been written "
                        "to it. Restore the last good backup, made %s? What was changed since "
                        "then stays only in the damaged file, which is kept as \"%s\". No ends "
                        "Picturon and leaves both files as they are: the next start asks again, "
                        "and \"picturon-cli restore\" restores too."),
                    {damage.Path, damage.Problem, LocalTimeText(backup.Written), keptName})))
                return false;
            RestoreBackup(database, Folders_->BackupPath(), keptAs);
        } else {
            if (!W_.Ask.ConfirmDefaultNo(FormatText(
                    Texts_.LangText("Messages",
                                    "The gallery database \"%s\" is damaged (%s). Nothing has "
                                    "been written to it, and its backup \"%s\" is missing or "
                                    "damaged too. Start with an empty gallery database? The "
                                    "damaged file is kept as \"%s\". No ends Picturon and "
                                    "leaves the file as it is."),
                    {damage.Path, damage.Problem, Folders_->BackupPath().string(), keptName})))
                return false;
            PutDatabaseAside(database, keptAs);
        }
    }
    // Both branches reach this second open after replacing the file; if it fails again, the error
    // propagates out of StartUp.
    State_.OpenDatabase(database);
    return true;
}

bool AppRun::CloseRequest() {
    // The program always ends when the user wants it to: what cannot be stored is said,
    // and only the gallery, which would lose work, asks first.
    bool asked = false;
    // The gallery is stored first. If that fails, the user is asked, and a yes also counts as the
    // exit confirmation, so the user is not asked twice.
    try {
        Projects_.SaveGallerySettings();
    } catch (const std::exception& e) {
        if (!W_.Ask.ConfirmDefaultNo(FormatText(
                Texts_.LangText("Messages", "The gallery could not be stored: %s Exit anyway? "
                                            "What was not stored is lost."),
                {e.what()})))
            return false;
        asked = true;
    }
    if (!asked && !Options_.General[ProgramOptions::DoNotShowExitDialog] &&
        !W_.Ask.Confirm(Texts_.LangText("Messages", "Do you really want to exit the program?")))
        return false;
    // From here on the program closes whatever happens; errors are only shown, under the Error
    // caption.
    const auto tell = [&](const std::exception& e) {
        W_.Ask.Inform(e.what(), Texts_.LangText("Captions", "Error"));
    };
    // The automatic backup needs an open database, and a failure does not stop the options from
    // being saved.
    if (Options_.General[ProgramOptions::AutobackupDatabase] && State_.DatabaseOpen()) {
        try {
            BackupDatabase(State_.GalleryDb(), Folders_->BackupPath(), Clock_, W_.Galleries);
        } catch (const std::exception& e) {
            tell(e);
        }
    }
    // The place to reopen records the open gallery, the editor page and the galleries page shown.
    Options_.LastPlace = {State_.GalleryId, W_.Editor.ShownEditorPage(), W_.Galleries.PageShown()};
    // No options file is written when no data folders were chosen.
    if (Folders_) {
        try {
            ProgramOptionsFile(Folders_->OptionsPath(), RunFolders_.ResourceFolder)
                .Save(Options_, W_.Main);
        } catch (const std::exception& e) {
            tell(e);
        }
    }
    return true;
}

void AppRun::LanguageClick(const std::string& entry) {
    // A language click does nothing until StartUp has chosen the data folders.
    if (!Folders_)
        return;
    const ProgramOptionsFile optionsFile(Folders_->OptionsPath(), RunFolders_.ResourceFolder);
    optionsFile.ChooseLanguage(entry, Texts_);
    // The dialogs speak the new language from the next question on.
    ReadDialogCaptions(Texts_, DialogOptions_);
    Options_.LanguageFile = entry;
    const auto& entries = Options_.LanguageEntries;
    const auto found = std::find(entries.begin(), entries.end(), entry);
    // An entry not in the list gives -1; with entries a, b, c, choosing b gives 1.
    Options_.SelectedLanguage =
        found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
    W_.Run.ApplyLanguage(optionsFile.DonationFile(entry));
}

void AppRun::SetMessageStartColor(std::int32_t color) {
    // The color goes into both option sets: the stored options and the ones the dialogs use.
    Options_.StartColor = color;
    DialogOptions_.StartColor = color;
}

void AppRun::SetMessageEndColor(std::int32_t color) {
    Options_.EndColor = color;
    DialogOptions_.EndColor = color;
}

} // namespace picturon

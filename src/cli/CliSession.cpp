#include "CliSession.h"

#include "DatabaseBackup.h"
#include "DatabaseRestore.h"
#include "Errors.h"
#include "MegaIni.h"
#include "NewGalleryDefaults.h"

namespace picturon::cli {

DataFolders ChooseFolders(const std::optional<std::filesystem::path>& dataFolder) {
    // A given folder is taken as it is; only without one does the process environment decide, as
    // for the desktop program.
    return dataFolder ? DataFolders::At(*dataFolder)
                      : DataFolders::Choose(DataFolderEnvironment::FromProcess());
}

std::string DamagedDatabaseAdvice(const DataFolders& folders, const EDatabaseDamaged& damage) {
    const std::string backup = folders.BackupPath().string();
    // The advice is chosen by the backup's state: a good one leads to restore with the time it was
    // written, else the text says whether it is missing or damaged as well.
    const BackupCondition condition = InspectBackup(folders.BackupPath());
    std::string advice = "the gallery database \"" + damage.Path + "\" is damaged (" +
                         damage.Problem + "): nothing is written to it or to its backup. ";
    if (condition.Good())
        return advice + "\"picturon-cli restore\" puts the last good backup, made " +
               LocalTimeText(condition.Written) +
               ", in its place and keeps the damaged file beside it";
    return advice + "There is no good backup to restore (\"" + backup + "\" " +
           (condition.Exists ? "is damaged too" : "is missing") +
           "): keep a copy of the damaged file, then move it away to start an empty gallery "
           "database";
}

CliSession::CliSession(const std::optional<std::filesystem::path>& dataFolder, std::ostream& err,
                       bool terminal)
    : Folders(ChooseFolders(dataFolder)), Resources(ResourceFolder(ProgramFolder())),
      Progress(err, terminal), Ask(err, Progress) {
    // Opening comes first and leftovers of an earlier backup are cleared only once the database
    // has opened; if opening raises, nothing is removed.
    try {
        State.OpenDatabase(Folders.DatabasePath());
        RemoveBackupLeftovers(Folders.BackupPath());
    } catch (const Error& e) {
        const std::string message = e.what();
        // An error that already names the database is passed on unchanged; any other gets the path
        // in front, so "file is not a database" becomes "/data/Picturon.db: file is not a
        // database".
        if (message.find(Folders.DatabasePath().string()) != std::string::npos)
            throw;
        throw Error(Folders.DatabasePath().string() + ": " + message);
    }
    // The language the desktop program was last set to; never asked here.
    const TMegaIni options(Folders.OptionsPath());
    // Without a Language File entry in the options, English.lng is used.
    Texts.SetActiveLanguageFile(Resources / "LScripts" /
                                options.ReadString("Language", "File", "English.lng"));
    Pictures.Connect(Projects);
    // The callback captures this and reads the active language file each time a gallery is made,
    // not once here.
    Projects.SetNewGallerySettings([this](TMegaIni& settings, const std::string& name) {
        WriteNewGallerySettings(settings, name, Texts.ActiveLanguageFile(),
                                {Resources, DataFolderEnvironment::FromProcess().Home});
    });
}

GalleryListEntry CliSession::FindGallery(const std::string& idOrName) {
    const auto galleries = State.Store().SelectGalleries();
    std::vector<GalleryListEntry> named;
    for (const auto& gallery : galleries) {
        // An Id match returns at once, even if other galleries carry that text as their name.
        if (gallery.Id == idOrName)
            return gallery;
        if (gallery.Name == idOrName)
            named.push_back(gallery);
    }
    if (named.size() == 1)
        return named.front();
    if (named.empty())
        throw Error("no gallery has the Id or name \"" + idOrName + "\"");
    std::string ids;
    for (const auto& gallery : named) {
        if (!ids.empty())
            ids += ", ";
        ids += gallery.Id;
    }
    // Two galleries named "Trip" with Ids a and b give "(Ids a, b)", so the user can pick one.
    throw Error("several galleries are named \"" + idOrName + "\" (Ids " + ids + "): give the Id");
}

void CliSession::Select(const GalleryListEntry& gallery) {
    // The list is filled again before the search, so Entries holds the store's current galleries;
    // a gallery not listed leaves the selection as it was.
    Projects.ListGalleries();
    const auto& entries = Projects.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Id == gallery.Id)
            Projects.EntryClick(static_cast<int>(i));
}

void CliSession::Open(const GalleryListEntry& gallery) {
    Select(gallery);
    // Loading needs the selection made first, as the Load button works on the clicked entry.
    Projects.LoadGallery();
    Pictures.DetachFields();
}

} // namespace picturon::cli

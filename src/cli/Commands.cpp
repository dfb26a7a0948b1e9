// The commands of picturon-cli: each opens the session and calls the gallery, editor
// and publishing classes the desktop program uses, then prints what came of it.
#include "Commands.h"

#include "AsciiText.h"
#include "CliSession.h"
#include "ConnectionTest.h"
#include "CreateRun.h"
#include "DatabaseBackup.h"
#include "DatabaseCheck.h"
#include "DatabaseRestore.h"
#include "FileIO.h"
#include "GalleryImport.h"
#include "GallerySettingKeys.h"
#include "GallerySettings.h"
#include "JsonText.h"
#include "NetworkModule.h"
#include "PictureFile.h"
#include "PublishSummary.h"
#include "UploadTransfer.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <set>

namespace picturon::cli {

namespace fs = std::filesystem;

namespace {

// The stored page count, 1 when the settings hold no LastPage.
int PageCount(const TMegaIni& settings) {
    return settings.ReadInteger("Gallery", "LastPage", 1);
}

// Reads the gallery's saved settings from the store rather than from an opened session; a gallery
// with no stored text gives empty settings, so PageCount then reports 1.
TMegaIni StoredSettings(CliSession& session, const std::string& id) {
    TMegaIni settings;
    if (const auto text = session.State.Store().LoadGallerySettings(id))
        settings.LoadFromStream(*text);
    return settings;
}

// The separator is empty before the first gallery and "," after it, so JSON items are joined by
// commas with none before the first.
int List(CliSession& session, const CommandLine& line, const Streams& io) {
    const bool json = line.Has("--json");
    auto& store = session.State.Store();
    std::string_view separator;
    io.Out << (json ? "[" : "Id\tName\tPictures\tPages\n");
    for (const auto& gallery : store.SelectGalleries()) {
        const int pictures = store.PictureCount(gallery.Id);
        // Each gallery's settings are read and parsed from the store anew, one load per listed
        // gallery.
        const int pages = PageCount(StoredSettings(session, gallery.Id));
        if (json)
            io.Out << separator << "\n  {\"id\": " << JsonString(gallery.Id)
                   << ", \"name\": " << JsonString(gallery.Name) << ", \"pictures\": " << pictures
                   << ", \"pages\": " << pages << "}";
        else
            io.Out << gallery.Id << "\t" << gallery.Name << "\t" << pictures << "\t" << pages
                   << "\n";
        separator = ",";
    }
    // An empty list prints "[]" on one line; otherwise the closing bracket goes on a line of its
    // own.
    if (json)
        io.Out << (separator.empty() ? "]\n" : "\n]\n");
    return 0;
}

int New(CliSession& session, const CommandLine& line, const Streams& io) {
    const std::string& name = line.Operands[0];
    // Refused here because the parser accepts an empty argument as an operand.
    if (name.empty())
        throw UsageError("a gallery needs a name");
    // The name is set as the session's answer before NewGallery runs; Rename hands over its new
    // name the same way.
    session.Ask.Answers = {name};
    session.Projects.NewGallery();
    session.Projects.SaveGallerySettings();
    // Prints the Id the session holds once the gallery is made and its settings saved.
    io.Out << session.State.GalleryId << "\n";
    return 0;
}

// Accepts one or two digits only, so stoi can neither throw nor overflow: "05" gives 5, while "0",
// "100", "+5" and " 5" are all refused.
int ParseNumber(const std::string& text, const std::string& what = "--at") {
    int number = 0;
    if (text.empty() || text.size() > 2 ||
        text.find_first_not_of("0123456789") != std::string::npos ||
        (number = std::stoi(text)) < 1 || number > Editor::MaxPictures)
        throw UsageError(what + " needs a picture number from 1 to 72, not \"" + text + "\"");
    return number;
}

// --jobs N: threads for the pictures; 0 (the default) is one per core.
int Jobs(const CommandLine& line) {
    // An absent --jobs gives 0, which the picture workers take as their default.
    if (!line.Has("--jobs"))
        return 0;
    const std::string& text = line.Options.at("--jobs");
    // At most three digits keep stoi within range; "0" and "000" are refused by the check below 1.
    if (text.empty() || text.size() > 3 ||
        text.find_first_not_of("0123456789") != std::string::npos || std::stoi(text) < 1)
        throw UsageError("--jobs needs a number of threads from 1 to 999, not \"" + text + "\"");
    return std::stoi(text);
}

int Add(CliSession& session, const CommandLine& line, const Streams& io) {
    const int jobs = Jobs(line);
    // The gallery is looked up before the files are checked, so an unknown gallery is reported
    // first.
    const GalleryListEntry gallery = session.FindGallery(line.Operands[0]);
    std::vector<fs::path> files(line.Operands.begin() + 1, line.Operands.end());
    // Every file is checked before anything is stored, so one bad path refuses the whole batch.
    for (const auto& file : files) {
        std::error_code error;
        // The error_code overload makes a missing or unreadable path give false instead of
        // throwing.
        if (!fs::is_regular_file(file, error))
            throw Error("\"" + file.string() + "\" is not a file");
        if (!IsSupportedPictureFile(file))
            throw Error(PictureErrorText(
                file, "Picturon reads JPEG, PNG, GIF, BMP, HEIC and AVIF files only"));
    }
    // Refused before anything is stored when the batch cannot fit.
    const int first = line.Has("--at") ? ParseNumber(line.Options.at("--at"))
                                       : session.State.Store().HighestPictureNumber(gallery.Id) + 1;
    // Room counts the numbers from first up to the gallery's maximum; without --at and with 70 as
    // the highest number, first is 71 and room is 2, so three files are refused.
    int room = Editor::MaxPictures - first + 1;
    // Several files fill only the empty places from there on.
    if (line.Has("--at") && files.size() > 1)
        for (int number = first; number <= Editor::MaxPictures; ++number)
            room -= session.State.Store().PictureNumberTaken(gallery.Id, number) ? 1 : 0;
    if (static_cast<int>(files.size()) > room)
        throw Error("\"" + gallery.Name + "\" has room for " + std::to_string(std::max(room, 0)) +
                    " more pictures from number " + std::to_string(first) +
                    " on (a gallery holds 72)");

    // The session is opened only after all checks have passed, so a refused batch changes nothing.
    session.Open(gallery);
    session.Pictures.SetWorkers(jobs);
    // Each picture is told as soon as it is stored for good, so a run that is stopped
    // half way has said exactly what it added.
    std::size_t added = 0;
    session.Pictures.PictureAdded = [&](int number, const fs::path& file) {
        // std::endl flushes, so each line reaches the output as soon as the picture is stored.
        io.Out << number << "\t" << file.string() << std::endl;
        ++added;
    };
    if (line.Has("--at")) {
        // The offset is the first index of the page that holds first, and Image1Click gets first's
        // 1-based place on that page: with first = Cells + 1 the offset is Cells and the place is
        // 1.
        session.Pictures.SetPageOffset((first - 1) / Editor::Cells * Editor::Cells);
        session.Pictures.Image1Click((first - 1) % Editor::Cells + 1);
        session.Pictures.AddPictureFiles(files);
    } else {
        // Numbers are chosen as each picture is stored: another program may add too.
        session.Pictures.AppendPictureFiles(files);
    }
    // Files that could not be read were named on standard error.
    return added == files.size() ? 0 : 1;
}

int Import(CliSession& session, const CommandLine& line, const Streams& io) {
    const fs::path file = line.Operands[0];
    // Progress output is switched on for the import, and Finish ends it before the Id line so the
    // Id stands alone.
    session.Progress.Quiet = false;
    GalleryImport import({session.State, session.Pictures, session.EditorPage, session.Projects,
                          session.Ask, session.Texts, session.Time, LocaleDecimalSeparator(),
                          SettingProblems});
    import.Workers = Jobs(line);
    import.Run(file);
    session.Progress.Finish();
    io.Out << session.State.GalleryId << "\n";
    return 0;
}

// What show prints of a value: pictures by their size, a password never.
std::string Shown(const std::string& section, const std::string& key, const std::string& value) {
    // Both checks ignore letter case in names; an empty value is shown as it is, so an empty
    // password reads as empty rather than masked.
    if (EqualsIgnoreCase(key, "Background picture") && !value.empty())
        return "(JPEG picture, " + std::to_string(TMegaIni::DecodeBinaryText(value).size()) +
               " bytes)";
    if (EqualsIgnoreCase(section, "FTP") && EqualsIgnoreCase(key, "Password") && !value.empty())
        return "***";
    return value;
}

// The settings as JSON: each section and key once, as the program reads them (the first
// section of a name, letter case ignored, and the first line of a key).
void ShowJson(const GalleryListEntry& gallery, const TMegaIni& settings, std::ostream& out) {
    out << "{\"id\": " << JsonString(gallery.Id) << ", \"name\": " << JsonString(gallery.Name)
        << ", \"settings\": {";
    // Section names are kept lowercased, keys as written, so "[ftp]" after "[FTP]" is skipped but
    // "password" and "Password" count as different keys.
    std::set<std::string> sections, keys;
    std::string section;
    // skipping starts true, so lines before the first section are left out; open says whether a
    // section object must be closed; firstKey decides whether a comma goes before the next key.
    bool open = false, skipping = true, firstKey = true;
    for (const std::string& text : settings.Lines()) {
        if (IsSectionLine(text)) {
            const std::string_view trimmed = TrimBlanks(text);
            // Strips the brackets of the trimmed line: "[FTP]" gives "FTP".
            section = std::string(trimmed.substr(1, trimmed.size() - 2));
            skipping = !sections.insert(ToLowerAscii(section)).second;
            if (skipping)
                continue;
            out << (open ? "},\n  " : "\n  ") << JsonString(section) << ": {";
            open = true;
            // The keys are reset for each section, so the same key in two sections appears in
            // both.
            keys.clear();
            firstKey = true;
            continue;
        }
        const std::string key = KeyOfLine(text);
        // Lines with no key, and every line of a skipped section, are left out.
        if (skipping || key.empty() || !keys.insert(key).second)
            continue;
        out << (firstKey ? "" : ", ") << JsonString(key) << ": "
            << JsonString(Shown(section, key, ValueOfLine(text)));
        firstKey = false;
    }
    // Closes the last section's object, then the settings and the outer object; a text with no
    // sections gives "\"settings\": {}}".
    out << (open ? "}\n}}\n" : "}}\n");
}

int Show(CliSession& session, const CommandLine& line, const Streams& io) {
    const GalleryListEntry gallery = session.FindGallery(line.Operands[0]);
    const TMegaIni settings = StoredSettings(session, gallery.Id);
    if (line.Has("--json")) {
        ShowJson(gallery, settings, io.Out);
        return 0;
    }
    // Unlike ShowJson, the text form prints every line as stored, repeated sections and keys
    // included.
    std::string section;
    for (const std::string& text : settings.Lines()) {
        if (IsSectionLine(text)) {
            const std::string_view trimmed = TrimBlanks(text);
            section = std::string(trimmed.substr(1, trimmed.size() - 2));
            io.Out << text << "\n";
            continue;
        }
        const auto equals = text.find('=');
        // Lines without '=' and lines before any section go out unchanged.
        if (equals == std::string::npos || section.empty()) {
            io.Out << text << "\n";
            continue;
        }
        const std::string key = text.substr(0, equals);
        // The key is printed as written, spacing included, while the masking decision uses
        // KeyOfLine's form of it.
        io.Out << key << "=" << Shown(section, KeyOfLine(text), text.substr(equals + 1)) << "\n";
    }
    return 0;
}

int Set(CliSession& session, const CommandLine& line, const Streams&) {
    const GalleryListEntry gallery = session.FindGallery(line.Operands[0]);
    // Names as the settings reader sees them, so no spelling of a key slips past a rule
    // below (a blank after "Password" would store it in clear).
    const std::string section(TrimBlanks(line.Operands[1]));
    const std::string key(TrimBlanks(line.Operands[2]));
    const std::string& value = line.Operands[3];
    // The explicit length 3 keeps the NUL in the view; built from the literal alone, the view
    // would end at the NUL.
    constexpr std::string_view breaking("\r\n\0", 3);
    // Refuses names that would start a new line, section or key once written: '=' in the key,
    // brackets in the section, line breaks or NUL in either. The value itself is checked further
    // down.
    if (section.empty() || key.empty() || key.find('=') != std::string::npos ||
        section.find_first_of("[]") != std::string::npos ||
        (section + key).find_first_of(breaking) != std::string::npos)
        throw UsageError("a section and a key need a name without \"[\", \"]\", \"=\" and line "
                         "breaks");
    // The gallery is opened only after its names have passed these checks.
    session.Open(gallery);
    // Names and values are held to the table of keys the settings reader and the dialog use.
    const GallerySettingKey* known = FindGallerySettingKey(section, key);
    // A key missing from the table is still treated as the password when it reads FTP and
    // Password, letter case ignored.
    const bool password =
        known ? known->Kind == SettingKind::Password
              : EqualsIgnoreCase(section, "FTP") && EqualsIgnoreCase(key, "Password");
    // The password goes where the settings dialog puts it: never into the settings text.
    if (password) {
        session.Passwords.Write(gallery.Id, value);
        // Kept for this command only, the password would be gone when it ends.
        if (!session.Passwords.Remembers())
            throw Error("the FTP password was not kept: no keyring answers on this computer; "
                        "give it to upload with --password-stdin instead");
        // Any password the settings text held is blanked, so it lives only in the password store.
        session.State.GalleryIni.WriteString("FTP", "Password", "");
    } else if (EqualsIgnoreCase(section, "Gallery") && key == "LastPage") {
        // The page count is the editor's: it shows that many pages, never fewer than hold
        // pictures.
        const int pictures =
            (session.State.Store().HighestPictureNumber(gallery.Id) + Editor::Cells - 1) /
            Editor::Cells;
        // Only one digit from 1 to 6 is accepted; "06", "7" and "" all give 0 and are refused.
        const int pages =
            value.size() == 1 && value[0] >= '1' && value[0] <= '6' ? value[0] - '0' : 0;
        if (pages == 0)
            throw Error("LastPage is the number of pages, from 1 to 6, not \"" + value + "\"");
        if (pages < pictures)
            throw Error("\"" + gallery.Name + "\" needs " + std::to_string(pictures) +
                        " pages: page " + std::to_string(pictures) + " holds pictures");
        // The page count is changed through the editor's ShowPages, not written into the text
        // directly.
        session.Pictures.ShowPages(pages);
    } else if (auto problem = SettingValueProblem(section, key, value)) {
        throw Error(*problem);
    } else {
        session.State.GalleryIni.WriteString(section, key, value);
    }
    // Each branch that did not throw ends here, so one save covers them all.
    session.Projects.SaveGallerySettings();
    // Read back as the program reads it: a value that did not arrive is an error, never a
    // silent success.
    const std::string stored = StoredSettings(session, gallery.Id).ReadString(section, key, "");
    // A value with blanks around it reads back without them, so the check compares against the
    // trimmed value; for a password the text must read empty.
    const std::string expected = password ? "" : std::string(TrimBlanks(value));
    if (stored != expected)
        throw Error("[" + section + "] " + key + " of \"" + gallery.Name +
                    "\" was not stored: it reads \"" + stored + "\"");
    return 0;
}

fs::path HomeFolder() {
    const char* home = std::getenv("HOME");
    // An unset HOME gives an empty path.
    return home ? fs::path(home) : fs::path();
}

// The create half of create and publish: writes the gallery into its target folder, names
// what was left out on standard error and returns what the run made.
CreateRun::Made CreateSite(CliSession& session, const GalleryListEntry& gallery,
                           GallerySettings& settings, const CommandLine& line, const Streams& io,
                           const std::function<void(int)>& gauge) {
    // Jobs is read first, so a bad --jobs fails before anything is prepared or written.
    const int jobs = Jobs(line);
    // The page count PrepareGenerate returns is handed on to CreateRun.
    const int pages = session.Pictures.PrepareGenerate();
    if (line.Has("--out")) {
        // --out takes the place of the target directory in these settings, and the folder is made
        // together with any missing parents.
        settings.TargetDirectory = line.Options.at("--out");
        std::error_code error;
        fs::create_directories(settings.TargetDirectory, error);
        if (error)
            throw EInOutError("Cannot create folder \"" + settings.TargetDirectory +
                              "\": " + error.message());
    } else if (settings.TargetDirectory.empty()) {
        throw Error("\"" + gallery.Name +
                    "\" has no target directory: use --out DIR, or set it with "
                    "picturon-cli set GALLERY Gallery \"Target directory\" DIR");
    }
    session.Progress.Quiet = false;
    CreateRun::Inputs inputs =
        CreateRun::For({session.State.Store(), gallery.Id, session.State.GalleryIni, settings,
                        pages, session.Resources, HomeFolder(), session.Folders.DataFolder(),
                        session.Texts.ActiveLanguageFile()});
    inputs.Progress = gauge;
    // Nothing is opened once a page is written.
    inputs.OpenPage = [](const fs::path&) {};
    inputs.Workers = jobs;
    inputs.Everything = line.Has("--all");
    if (line.Has("--force"))
        inputs.Confirm = [](const std::string&) { return true; };
    std::vector<std::string> problems;
    CreateRun run(std::move(inputs));
    try {
        problems = run.Run();
    } catch (const EForeignTargetFolder& e) {
        session.Progress.Finish();
        throw Error(std::string(e.what()) +
                    " Add --force to write the gallery into it anyway, replacing only files "
                    "of the gallery's own names.");
    } catch (...) {
        // Any other error is passed on unchanged after the progress line is ended.
        session.Progress.Finish(); // the error gets a line of its own
        throw;
    }
    // The bar is ended only when there is something to print; otherwise it is left running, so in
    // publish the upload carries on along the same bar.
    if (!problems.empty() || !run.Warnings().empty())
        session.Progress.Finish();
    for (const auto& problem : problems)
        io.Err << "picturon-cli: " << problem << "\n";
    for (const auto& remark : run.Warnings())
        io.Err << "picturon-cli: warning: " << remark << "\n";
    // The counts of what the run made, used by publish for its summary.
    return run.Counts();
}

int Create(CliSession& session, const CommandLine& line, const Streams& io) {
    const GalleryListEntry gallery = session.FindGallery(line.Operands[0]);
    session.Open(gallery);
    // A store local to this call is passed in place of session.Passwords, so reading the settings
    // for create leaves the stored FTP password alone.
    SessionPasswordStore noPasswordNeeded;
    GallerySettings settings =
        ReadGallerySettings(session.State.GalleryIni, noPasswordNeeded, gallery.Id);
    CreateSite(session, gallery, settings, line, io,
               [&](int percent) { session.Progress.Show(percent); });
    session.Progress.Finish();
    // Prints the folder actually written, which is the --out folder when one was given.
    io.Out << settings.TargetDirectory << "\n";
    return 0;
}

// The gallery's server is set; raises when it is not.
void RequireServer(const GalleryListEntry& gallery, const GallerySettings& settings) {
    if (settings.Server.empty())
        throw Error("\"" + gallery.Name +
                    "\" has no FTP server: set it with picturon-cli set GALLERY FTP Server HOST");
}

// The FTP password: from the first input line when asked, else from the keyring, else
// what the settings text held.
std::string UploadPassword(CliSession& session, const GalleryListEntry& gallery,
                           const GallerySettings& settings, const CommandLine& line,
                           const Streams& io) {
    std::string password = settings.Password;
    if (line.Has("--password-stdin")) {
        // getline clears the string first, so empty input gives an empty password rather than the
        // stored one; a trailing CR from CRLF input is dropped: "secret\r\n" gives "secret".
        std::getline(io.In, password);
        if (!password.empty() && password.back() == '\r')
            password.pop_back();
    } else if (const auto stored = session.Passwords.Read(gallery.Id)) {
        password = *stored;
    }
    return password;
}

// How to switch a gallery to plain FTP, for a server that offers no TLS.
std::string PlainFtpHint(const GalleryListEntry& gallery) {
    return "To upload by plain FTP anyway: picturon-cli set \"" + gallery.Name +
           "\" FTP Protocol FTP";
}

// The upload's checks without sending: connection, login, trust, a writable remote folder,
// then what an upload would send and remove, by the manifest the server keeps.
int DryRun(CliSession& session, const GalleryListEntry& gallery, const GallerySettings& settings,
           const std::string& password, const CommandLine& line, const Streams& io) {
    UploadRequest request =
        TransferRequestFor(settings, settings.TargetDirectory, session.Folders.FtpLogPath(), false);
    request.Password = password;
    request.SendEverything = line.Has("--all");
    // The client is chosen by the protocol in the request's trust settings.
    const std::unique_ptr<UploadClient> client = NewModuleUploadClient(*request.Trust.Protocol);
    ConnectionTestResult result = TestConnection(request, *client, session.Texts, {}, true);
    using Outcome = ConnectionTestResult::Outcome;
    const std::string seen = result.UntrustedFingerprint;
    // Only a fingerprint that is new is accepted, never a changed host key, even with
    // --accept-new; the connection is then tested again with the accepted fingerprint.
    if (result.Found == Outcome::Untrusted && !result.HostKeyChanged && line.Has("--accept-new")) {
        AcceptFingerprint(request.Trust, seen);
        // Saved under the protocol's fingerprint key, so later uploads trust the server without
        // --accept-new.
        session.State.GalleryIni.WriteString("FTP", FingerprintKey(*request.Trust.Protocol), seen);
        session.Projects.SaveGallerySettings();
        io.Err << "picturon-cli: accepted the fingerprint " << seen << " for \"" << gallery.Name
               << "\"\n";
        result = TestConnection(request, *client, session.Texts, {}, true);
    }
    // Every outcome but Ready raises; a changed host key gets no --accept-new hint, since it would
    // not be accepted.
    switch (result.Found) {
    case Outcome::Ready:
        break;
    case Outcome::NoTls:
        throw Error(result.Line + " " + PlainFtpHint(gallery));
    case Outcome::Untrusted:
        throw Error(result.Line + (result.HostKeyChanged
                                       ? ""
                                       : " Add --accept-new to accept it for this gallery."));
    default:
        throw Error(result.Line);
    }
    io.Out << result.Line << "\n";
    const UploadReport& plan = result.Plan;
    for (const auto& file : plan.WouldSend)
        io.Out << "send " << file << "\n";
    for (const auto& file : plan.WouldRemove)
        io.Out << "remove " << file << "\n";
    // The translated text's %d places are filled in order with the counts to send, unchanged and
    // to remove, for example "3 would be sent, 10 are unchanged, 0 would be removed"; a text with
    // fewer %d leaves the later counts out.
    std::string counts = session.Texts.LangText(
        "Messages", "%d would be sent, %d are unchanged, %d would be removed; nothing was sent");
    for (const std::size_t value :
         {plan.WouldSend.size(), static_cast<std::size_t>(plan.Unchanged), plan.WouldRemove.size()})
        if (const auto at = counts.find("%d"); at != std::string::npos)
            counts.replace(at, 2, std::to_string(value));
    io.Out << counts << "\n";
    // Exits with 1 when the connection was lost while the plan was made.
    return plan.ConnectionLost ? 1 : 0;
}

// Status is the command's exit code; Files is how many files the upload sent.
struct Sent {
    int Status = 0;
    int Files = 0;
};

// The upload half of upload and publish: sends what changed, prints the transfer log.
Sent SendSite(CliSession& session, const GalleryListEntry& gallery, const GallerySettings& settings,
              const std::string& password, const CommandLine& line, const Streams& io,
              const std::function<void(int)>& gauge) {
    // The same request is built as in DryRun, so the dry run checks what this upload would do.
    UploadRequest request =
        TransferRequestFor(settings, settings.TargetDirectory, session.Folders.FtpLogPath(), false);
    request.Password = password;
    request.SendEverything = line.Has("--all");
    const std::unique_ptr<UploadClient> client = NewModuleUploadClient(*request.Trust.Protocol);
    session.Progress.Quiet = false;
    UploadResult result;
    {
        // The busy cursor is held across both runs, the retry after an accepted fingerprint
        // included.
        const BusyCursor busy(session.GalleriesPage);
        const UploadHooks hooks{gauge, {}};
        result = RunUpload(request, *client, session.Texts, hooks);
        const std::string seen = result.UntrustedFingerprint;
        // As in DryRun, a new fingerprint is accepted only with --accept-new and never for a
        // changed host key, and the whole upload then runs again.
        if (!seen.empty() && !result.HostKeyChanged && line.Has("--accept-new")) {
            AcceptFingerprint(request.Trust, seen);
            session.State.GalleryIni.WriteString("FTP", FingerprintKey(*request.Trust.Protocol),
                                                 seen);
            session.Projects.SaveGallerySettings();
            // The bar is ended first, so the accepted-fingerprint line stands on a line of its
            // own.
            session.Progress.Finish();
            const bool hostKey = request.Trust.Protocol->Proof == ServerProof::HostKey;
            io.Err << "picturon-cli: accepted the " << (hostKey ? "host key" : "certificate")
                   << " with the SHA-256 fingerprint " << seen << " for \"" << gallery.Name
                   << "\"\n";
            result = RunUpload(request, *client, session.Texts, hooks);
        }
    }
    session.Progress.Finish();
    if (result.NoTls)
        throw Error(result.Problem + " " + PlainFtpHint(gallery));
    // A fingerprint still untrusted after the retry, or one not accepted, ends the command with an
    // error.
    if (!result.UntrustedFingerprint.empty())
        throw Error(
            session.Texts.TranslateMessage(result.Problem) +
            (result.HostKeyChanged ? "" : " Add --accept-new to accept it for this gallery."));
    if (!ReportUpload(result, request, session.Ask, session.Texts, {}))
        return {1, result.Report.Sent};
    // The whole transfer log file is printed as it stands.
    const std::string log = ReadWholeFile(session.Folders.FtpLogPath());
    io.Out << log;
    // Folders that exist already are error lines on every upload after the first; a
    // file that did not arrive is a failure.
    const std::string fileFailed =
        session.Texts.LangText("Messages", "ERROR! Could not transfer file");
    // Success is decided by searching the log for the translated file failure text.
    return {log.find(fileFailed) == std::string::npos ? 0 : 1, result.Report.Sent};
}

int Upload(CliSession& session, const CommandLine& line, const Streams& io) {
    const GalleryListEntry gallery = session.FindGallery(line.Operands[0]);
    session.Open(gallery);
    // The password store is asked only once there is something to upload.
    SessionPasswordStore notAskedYet;
    const GallerySettings settings =
        ReadGallerySettings(session.State.GalleryIni, notAskedYet, gallery.Id);
    std::error_code error;
    // The target must already be a folder, as create leaves it; the error_code overload makes a
    // missing one give false instead of throwing.
    if (settings.TargetDirectory.empty() || !fs::is_directory(settings.TargetDirectory, error))
        throw Error("nothing to upload: the target directory \"" + settings.TargetDirectory +
                    "\" does not exist; run picturon-cli create first");
    RequireServer(gallery, settings);
    const std::string password = UploadPassword(session, gallery, settings, line, io);
    // The dry run comes after the password is read, so --password-stdin still consumes its input
    // line.
    if (line.Has("--dry-run"))
        return DryRun(session, gallery, settings, password, line, io);
    return SendSite(session, gallery, settings, password, line, io,
                    [&](int percent) { session.GalleriesPage.SetProgress(percent); })
        .Status;
}

// create, then upload what changed, on one bar; the last line says what both did.
int Publish(CliSession& session, const CommandLine& line, const Streams& io) {
    const GalleryListEntry gallery = session.FindGallery(line.Operands[0]);
    session.Open(gallery);
    SessionPasswordStore notAskedYet;
    GallerySettings settings =
        ReadGallerySettings(session.State.GalleryIni, notAskedYet, gallery.Id);
    // Nothing is made for an upload that could not start.
    RequireServer(gallery, settings);
    const std::string password = UploadPassword(session, gallery, settings, line, io);
    const auto bar = [&](int percent) { session.Progress.Show(percent); };
    // The same bar serves both halves, each through its own PublishGauge.
    const CreateRun::Made made =
        CreateSite(session, gallery, settings, line, io, PublishGauge(bar, false));
    const Sent sent =
        SendSite(session, gallery, settings, password, line, io, PublishGauge(bar, true));
    // The summary line is printed only when the upload succeeded.
    if (sent.Status == 0)
        io.Out << PublishSummary(made, sent.Files, session.Texts) << "\n";
    return sent.Status;
}

// rotate and flip: NUM is a picture number or "all"; each picture turned is printed.
int Turn(CliSession& session, const CommandLine& line, const Streams& io,
         const std::map<std::string, PictureTurn>& turns) {
    const GalleryListEntry gallery = session.FindGallery(line.Operands[0]);
    const std::string& which = line.Operands[1];
    const auto turn = turns.find(line.Operands[2]);
    // An unknown direction lists the accepted ones in map order, for example "left or right".
    if (turn == turns.end()) {
        std::string names;
        for (const auto& [name, unused] : turns)
            names += (names.empty() ? "" : " or ") + name;
        throw UsageError(line.Command + " needs " + names + ", not \"" + line.Operands[2] + "\"");
    }
    std::vector<int> numbers;
    // "all" collects every taken number; a gallery with no pictures prints nothing and exits with
    // 0.
    if (which == "all") {
        for (int number = 1; number <= Editor::MaxPictures; ++number)
            if (session.State.Store().PictureNumberTaken(gallery.Id, number))
                numbers.push_back(number);
    } else {
        // A single number is parsed and checked against the store before the gallery is opened.
        numbers.push_back(ParseNumber(which, "NUM"));
        if (!session.State.Store().PictureNumberTaken(gallery.Id, numbers.front()))
            throw Error("\"" + gallery.Name + "\" has no picture " + which);
    }
    session.Open(gallery);
    for (int number : numbers) {
        session.Pictures.TurnPicture(number, turn->second);
        // Each number is printed once its picture has been turned.
        io.Out << number << "\n";
    }
    return 0;
}

int Rotate(CliSession& session, const CommandLine& line, const Streams& io) {
    return Turn(session, line, io,
                {{"left", PictureTurn::RotateLeft}, {"right", PictureTurn::RotateRight}});
}

int Flip(CliSession& session, const CommandLine& line, const Streams& io) {
    return Turn(
        session, line, io,
        {{"horizontal", PictureTurn::FlipHorizontal}, {"vertical", PictureTurn::FlipVertical}});
}

int Rename(CliSession& session, const CommandLine& line, const Streams&) {
    const GalleryListEntry gallery = session.FindGallery(line.Operands[0]);
    if (line.Operands[1].empty())
        throw UsageError("a gallery needs a name");
    // Rename selects the gallery rather than opening it, and gives the new name as the session's
    // answer before RenameGallery runs.
    session.Select(gallery);
    session.Ask.Answers = {line.Operands[1]};
    session.Projects.RenameGallery();
    return 0;
}

int Delete(CliSession& session, const CommandLine& line, const Streams&) {
    // Delete likewise selects the gallery before DeleteGallery runs.
    session.Select(session.FindGallery(line.Operands[0]));
    session.Projects.DeleteGallery();
    return 0;
}

int Backup(CliSession& session, const CommandLine&, const Streams& io) {
    session.Progress.Quiet = false;
    // False means a recent backup was kept; both cases exit with 0.
    const bool written = BackupDatabase(session.State.GalleryDb(), session.Folders.BackupPath(),
                                        session.Time, session.GalleriesPage);
    session.Progress.Finish();
    if (written)
        io.Out << session.Folders.BackupPath().string() << "\n";
    else
        io.Err << "picturon-cli: the backup " << session.Folders.BackupPath().string()
               << " is less than a day old and was kept\n";
    return 0;
}

// Runs without a session: the database it replaces may be one no session opens.
int Restore(const CommandLine& line, const Streams& io) {
    // The folders come from --data-dir as the session would choose them, without opening the
    // database.
    const DataFolders folders = ChooseFolders(line.DataFolder);
    const fs::path database = folders.DatabasePath(), backup = folders.BackupPath();
    std::optional<std::string> damage;
    // With no database at all the backup is put in place without a damage check, and no kept-aside
    // file is reported.
    const bool exists = fs::exists(database);
    if (exists) {
        damage = FindDamage(database);
        // FindDamage gives a description when the database is damaged; a sound one is replaced
        // only with --force.
        if (!damage && !line.Has("--force"))
            throw Error("the gallery database \"" + database.string() +
                        "\" is sound: nothing was restored (--force restores the backup all "
                        "the same)");
    }
    const fs::path keptAs =
        KeptAsideName(database, damage ? "damaged" : "replaced", std::chrono::system_clock::now());
    RestoreBackup(database, backup, keptAs);
    io.Out << database.string() << " now holds the backup made "
           << LocalTimeText(std::chrono::file_clock::to_sys(fs::last_write_time(backup)));
    if (exists)
        io.Out << "; the " << (damage ? "damaged" : "replaced") << " database is kept as "
               << keptAs.string();
    io.Out << "\n";
    return 0;
}

int RunSessionCommand(const CommandLine& line, const Streams& io) {
    using Command = int (*)(CliSession&, const CommandLine&, const Streams&);
    // Each command of the parser's table except restore has an entry here.
    static const std::map<std::string, Command> commands = {
        {"list", List},       {"new", New},       {"add", Add},       {"import", Import},
        {"show", Show},       {"set", Set},       {"create", Create}, {"upload", Upload},
        {"publish", Publish}, {"rename", Rename}, {"delete", Delete}, {"backup", Backup},
        {"rotate", Rotate},   {"flip", Flip},
    };
    // A fresh session per command, from --data-dir, writing its messages to the error stream.
    CliSession session(line.DataFolder, io.Err, io.Terminal);
    return commands.at(line.Command)(session, line, io);
}

} // namespace

int RunCommand(const CommandLine& line, const Streams& io) {
    // restore runs before any session is made, since the database it replaces may be one no
    // session can open.
    if (line.Command == "restore")
        return Restore(line, io);
    try {
        return RunSessionCommand(line, io);
    } catch (const EDatabaseDamaged& damage) {
        // A damaged database met by any session command becomes advice built from the chosen data
        // folders.
        throw Error(DamagedDatabaseAdvice(ChooseFolders(line.DataFolder), damage));
    }
}

} // namespace picturon::cli

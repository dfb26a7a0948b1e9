// What picturon-cli stores survives a kill at any moment, a second program writing the
// same database, a full disk and hostile texts; a killed backup or upload loses nothing.
#include "ChildProcess.h"
#include "FileDamage.h"
#include "FileTree.h"
#include "FtpServer.h"
#include "ImageFixtures.h"
#include "JpegImage.h"
#include "MegaIni.h"
#include "SQLiteDatabase.h"
#include "SecretServiceSession.h"
#include "TempDir.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using picturon::TMegaIni;
using picturon::TSQLiteDatabase;

namespace {

// An unset or empty variable gives the fallback; any other text goes through atoi, so a value that
// is not a number, such as "abc", gives 0 (no kill rounds at all) rather than the fallback.
int EnvironmentNumber(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

// What the database holds of one gallery, read as a second program would.
struct StoredGallery {
    // False when the Project table has no row of that Id; the picture rows are still read, so rows
    // left without their gallery show up in PictureBytes.
    bool Exists = false;
    // An ordered map, so rbegin() gives the highest picture number, which the page checks rely on.
    std::map<int, std::size_t> PictureBytes; // number -> size of the stored picture
    // Stays empty when the gallery is missing or its Settings column is NULL, so every read then
    // returns the caller's default.
    TMegaIni Settings;
};

// Each test gets its own TempDir, with the program's data folder at dir/"data", and one lazily
// opened connection to the database that the children write.
class StorageSafetyTest : public testing::Test {
protected:
    std::vector<std::string> Command(std::vector<std::string> args) const {
        // Every child is pointed at the test's own data folder, so no test reads or writes the
        // user's real data; args is taken by value, so the caller's vector stays reusable, as the
        // kill loops do with add.
        args.insert(args.begin(), {PICTURON_CLI, "--data-dir", (dir / "data").string()});
        return args;
    }

    // Runs a command to its end; returns its status, its output in out.
    int Run(std::vector<std::string> args, std::string* out = nullptr,
            std::optional<rlim_t> fileSizeLimit = std::nullopt) {
        // The optional file size limit is how the full-disk tests make writes fail at a chosen
        // size without filling a real disk.
        ChildProcess child({Command(std::move(args)), dir / "out", dir / "err", fileSizeLimit});
        const int status = child.Wait();
        if (out)
            *out = fixtures::ReadBytes(dir / "out");
        // LastError is refreshed on every Run, even when out is null, so a later check of it
        // always reads the error text of the latest run.
        LastError = fixtures::ReadBytes(dir / "err");
        return status;
    }

    std::string Ok(std::vector<std::string> args) {
        std::string out;
        // EXPECT rather than ASSERT: a failed command marks the test failed, with its error text,
        // but the output is still returned and the test goes on.
        EXPECT_EQ(Run(std::move(args), &out), 0) << LastError;
        return out;
    }

    std::string NewGallery(const std::string& name) {
        const std::string out = Ok({"new", name});
        // The Id is the first line of the output of new; output without a newline gives npos to
        // substr, which then returns all of it.
        return out.substr(0, out.find('\n'));
    }

    std::vector<std::string> Photos(const std::string& prefix, int count, int width = 320) {
        std::vector<std::string> files;
        for (int i = 1; i <= count; ++i) {
            // Files are numbered from 1, so the third photo of prefix "photo " is "photo 3.jpg"; a
            // later call with the same prefix writes over the earlier files.
            files.push_back((dir / (prefix + std::to_string(i) + ".jpg")).string());
            // Height is three quarters of the width in integer arithmetic: 320 gives 240, 1600
            // gives 1200.
            fixtures::WritePhoto(files.back(), width, width * 3 / 4);
        }
        return files;
    }

    // A new gallery of count photos; returns its Id.
    std::string GalleryOfPhotos(const std::string& name, int count, int width) {
        const std::string id = NewGallery(name);
        std::vector<std::string> add = {"add", id};
        // The prefix gets a trailing space, so the gallery "Backed up" holds "Backed up 1.jpg" to
        // "Backed up 12.jpg".
        for (const auto& photo : Photos(name + " ", count, width))
            add.push_back(photo);
        Ok(add);
        return id;
    }

    // When to kill a command: at any moment of an undisturbed run's length, or a little
    // after it.
    std::chrono::microseconds KillDelay(std::chrono::steady_clock::duration length,
                                        double stretch = 1) {
        const auto microseconds = std::chrono::duration_cast<std::chrono::microseconds>(length);
        // Uniform over 0 to length times stretch: a 2 s run with stretch 1.25 gives 0 to 2,500,000
        // µs, so about a fifth of the kills come after an undisturbed run would have ended. The
        // fixture's Random is seeded from PICTURON_CRASH_SEED, so a failing sequence can be run
        // again.
        return std::chrono::microseconds(std::uniform_int_distribution<long>(
            0, static_cast<long>(static_cast<double>(microseconds.count()) * stretch))(Random));
    }

    TSQLiteDatabase& Db() {
        // Opened on first use, after earlier commands have created the file, and kept open across
        // the children's runs.
        if (!Db_)
            Db_ = std::make_unique<TSQLiteDatabase>(dir / "data" / "Picturon.db");
        return *Db_;
    }

    StoredGallery Stored(const std::string& id) {
        StoredGallery gallery;
        // Ids are bound as parameters, so the hostile Id tests read exactly the row they name.
        auto project = Db().Query("SELECT Settings FROM Project WHERE Id = ?", {id});
        gallery.Exists = project.RowCount() > 0;
        if (gallery.Exists)
            if (const auto settings = project.AsBlob("Settings"))
                gallery.Settings.LoadFromStream(*settings);
        auto pics =
            Db().Query("SELECT Num, length(Pic) AS Bytes FROM Pics WHERE ProjectId = ?", {id});
        for (; !pics.AtEnd(); pics.MoveNext())
            gallery.PictureBytes[static_cast<int>(pics.AsInteger("Num"))] =
                static_cast<std::size_t>(pics.AsInteger("Bytes"));
        return gallery;
    }

    // The database is whole, and no picture row lacks its picture or its gallery.
    void ExpectSound() {
        // integrity_check answers with the single row "ok" only when SQLite finds nothing wrong in
        // the whole file.
        EXPECT_EQ(Db().Query("PRAGMA integrity_check").AsText(0), "ok");
        // Counts picture rows missing their picture or thumbnail, or whose ProjectId names no
        // gallery; any of these would be a half-stored picture.
        EXPECT_EQ(Db().Query("SELECT count(*) AS n FROM Pics WHERE Pic IS NULL OR Thumb IS NULL "
                             "OR ProjectId NOT IN (SELECT Id FROM Project)")
                      .AsInteger("n"),
                  0);
    }

    // Every picture the output reported ("number<TAB>file" lines) is stored with the file's
    // name as its title, and the page count shows it.
    void ExpectReportedPictures(const std::string& id, const std::string& output) {
        const StoredGallery gallery = Stored(id);
        std::istringstream lines(output);
        std::string line;
        while (std::getline(lines, line)) {
            // A line reads "number<TAB>path"; the path after the tab can hold spaces, as the photo
            // names do.
            const int number = std::stoi(line.substr(0, line.find('\t')));
            // stem() drops the folder and ".jpg", so "/tmp/t/photo 3.jpg" gives the title "photo
            // 3".
            const std::string title = fs::path(line.substr(line.find('\t') + 1)).stem().string();
            // A reported number with no stored row counts as 0 bytes, so this check fails instead
            // of at() throwing.
            EXPECT_GT(gallery.PictureBytes.count(number) ? gallery.PictureBytes.at(number) : 0u, 0u)
                << line;
            EXPECT_EQ(gallery.Settings.ReadString("Pic" + std::to_string(number), "Title1", ""),
                      title);
        }
        // With twelve pictures to a page, LastPage must reach ceil(highest number / 12): a highest
        // number of 13 gives (13 + 11) / 12 = 2. An empty gallery skips the check.
        if (!gallery.PictureBytes.empty()) {
            EXPECT_GE(gallery.Settings.ReadInteger("Gallery", "LastPage", 0),
                      (gallery.PictureBytes.rbegin()->first + 11) / 12);
        }
    }

    // Removed with the fixture, so every test starts from an empty data folder.
    TempDir dir;
    std::string LastError;
    // Seed 1 unless PICTURON_CRASH_SEED is set; the tests that take their own copy of the seed
    // draw their delays from a separate generator.
    std::mt19937 Random{static_cast<unsigned>(EnvironmentNumber("PICTURON_CRASH_SEED", 1))};

private:
    std::unique_ptr<TSQLiteDatabase> Db_;
};

} // namespace

TEST_F(StorageSafetyTest, AKilledAddOrImportKeepsEveryReportedPictureAndTheDatabaseWhole) {
    // Twelve rounds unless PICTURON_CRASH_KILLS is set; even rounds kill an add, odd ones kill an
    // import.
    const int kills = EnvironmentNumber("PICTURON_CRASH_KILLS", 12);
    std::mt19937 random(static_cast<unsigned>(EnvironmentNumber("PICTURON_CRASH_SEED", 1)));
    const auto photos = Photos("photo ", 14);
    // add[1] is the gallery Id, filled in before each run.
    std::vector<std::string> add = {"add", ""};
    add.insert(add.end(), photos.begin(), photos.end());
    add.push_back("--jobs=3"); // pictures decoded on threads while others are stored

    // A gallery data file of the same pictures.
    std::string gdf = "[General]\r\nLastPage=2\r\n";
    for (int i = 0; i < 14; ++i)
        gdf += "[Pic" + std::to_string(i + 1) + "]\r\nTitle1=t" + std::to_string(i + 1) +
               "\r\nPic=" + TMegaIni::EncodeBinaryText(fixtures::ReadBytes(photos[i])) + "\r\n";
    fixtures::WriteBytes(dir / "Crash.gdf", gdf);

    // How long an undisturbed run takes, to spread the kills over it.
    add[1] = NewGallery("Timing");
    auto started = std::chrono::steady_clock::now();
    Ok(add);
    const auto addTime = std::chrono::steady_clock::now() - started;
    started = std::chrono::steady_clock::now();
    Ok({"import", (dir / "Crash.gdf").string()});
    const auto importTime = std::chrono::steady_clock::now() - started;

    // Counts only kills that landed while the command still ran; kills after it ended still test
    // the checks but are reported apart.
    int killedMidway = 0;
    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        const bool adding = k % 2 == 0;
        // An import takes no gallery Id, so add[1] is left empty on import rounds, where add is
        // not used.
        const std::string id = adding ? NewGallery("Crash " + std::to_string(k)) : "";
        add[1] = id;
        const auto length = adding ? addTime : importTime;
        const auto delay = std::chrono::microseconds(std::uniform_int_distribution<long>(
            0, std::chrono::duration_cast<std::chrono::microseconds>(length).count())(random));
        // The number of galleries before the killed run, to bound how many one killed import may
        // add.
        const auto before = Db().Query("SELECT Id FROM Project").RowCount();
        fixtures::WriteBytes(dir / "out", ""); // a child killed before it opened it says nothing
        {
            ChildProcess child(
                {Command(adding ? add
                                : std::vector<std::string>{"import", "--jobs=3",
                                                           (dir / "Crash.gdf").string()}),
                 dir / "out", dir / "err", std::nullopt});
            std::this_thread::sleep_for(delay);
            child.Kill();
            // A shell-style status of 128 plus the signal number means SIGKILL ended the child, so
            // the kill landed before the command finished.
            killedMidway += child.Wait() == 128 + SIGKILL;
        }
        ExpectSound();
        if (adding) {
            // Whatever the killed add had reported before it died must be stored in full and
            // titled.
            ExpectReportedPictures(id, fixtures::ReadBytes(dir / "out"));
            std::string out;
            // The same add of all fourteen files runs again to its end; its own reported pictures
            // must then be stored too.
            EXPECT_EQ(Run(add, &out), 0) << LastError; // the rest goes in after the kill
            ExpectReportedPictures(id, out);
        } else {
            // A killed import made a whole gallery or none.
            auto galleries = Db().Query("SELECT Id FROM Project");
            for (; !galleries.AtEnd(); galleries.MoveNext()) {
                // Every gallery is checked, not only the newest, so a gallery left whole in an
                // earlier round must still be whole.
                const StoredGallery gallery = Stored(galleries.AsText("Id"));
                // Galleries of this data file are told apart by the first picture's title "t1";
                // each must hold all fourteen pictures, never a part of them.
                if (gallery.Settings.ReadString("Pic1", "Title1", "") == "t1") {
                    EXPECT_EQ(gallery.PictureBytes.size(), 14u);
                }
            }
            // RowCount is read after the loop; a killed import may leave at most one new gallery.
            EXPECT_LE(galleries.RowCount(), before + 1);
            // An undisturbed import after each kill, so every later round checks a database with
            // one more whole imported gallery.
            Ok({"import", (dir / "Crash.gdf").string()});
        }
    }
    ExpectSound();
    // The figures show how many kills really landed mid-run for this seed and machine speed.
    std::cout << "[ figures  ] " << kills << " kills (" << killedMidway << " while running), add "
              << std::chrono::duration<double>(addTime).count() << " s, import "
              << std::chrono::duration<double>(importTime).count() << " s\n";
}

// Two children add to the same gallery at once: both are started before either is waited for.
TEST_F(StorageSafetyTest, TwoProgramsAddingToOneGalleryStoreEveryPicture) {
    const std::string id = NewGallery("Shared");
    const auto first = Photos("first ", 10, 200);
    const auto second = Photos("second ", 10, 200);
    std::vector<std::string> addFirst = {"add", id}, addSecond = {"add", id};
    addFirst.insert(addFirst.end(), first.begin(), first.end());
    addSecond.insert(addSecond.end(), second.begin(), second.end());
    {
        ChildProcess one({Command(addFirst), dir / "out1", dir / "err1", std::nullopt});
        ChildProcess two({Command(addSecond), dir / "out2", dir / "err2", std::nullopt});
        EXPECT_EQ(one.Wait(), 0) << fixtures::ReadBytes(dir / "err1");
        EXPECT_EQ(two.Wait(), 0) << fixtures::ReadBytes(dir / "err2");
    }
    ExpectSound();
    const StoredGallery gallery = Stored(id);
    // Twenty distinct numbers with the highest being 20, so neither program took a number the
    // other used, and none was skipped.
    EXPECT_EQ(gallery.PictureBytes.size(), 20u);
    EXPECT_EQ(gallery.PictureBytes.rbegin()->first, 20);
    ExpectReportedPictures(id, fixtures::ReadBytes(dir / "out1"));
    ExpectReportedPictures(id, fixtures::ReadBytes(dir / "out2"));
    // Twenty pictures at twelve to a page need exactly (20 + 11) / 12 = 2 pages.
    EXPECT_EQ(gallery.Settings.ReadInteger("Gallery", "LastPage", 0), 2);
}

TEST_F(StorageSafetyTest, AFullDiskDuringAddLosesNothingStoredBefore) {
    const std::string id = NewGallery("Full");
    std::vector<std::string> add = {"add", id};
    for (const auto& photo : Photos("kept ", 2))
        add.push_back(photo);
    Ok(add);
    // The size after two small pictures; the limit below leaves 8192 bytes above it, too little
    // for three 1600 by 1200 photos.
    const auto size = fs::file_size(dir / "data" / "Picturon.db");
    add = {"add", id};
    for (const auto& photo : Photos("big ", 3, 1600))
        add.push_back(photo);
    std::string out;
    // The add must fail, not end as if all went well.
    EXPECT_NE(Run(add, &out, size + 8192), 0);
    // rfind from position 0 checks that the error text starts with the program's prefix.
    EXPECT_EQ(LastError.rfind("picturon-cli: ", 0), 0u) << LastError;
    ExpectSound();
    // Pictures reported before the disk filled must be stored whole; the earlier ones must keep
    // their titles.
    ExpectReportedPictures(id, out);
    EXPECT_EQ(Stored(id).Settings.ReadString("Pic2", "Title1", ""), "kept 2");
    // One output line per picture stored before the failure.
    const auto reported = static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n'));
    Ok(add); // with room again, the same command succeeds
    // The rerun adds all three photos again, so the total is the two kept, the ones stored before
    // the failure and three new ones: with one reported, 2 + 1 + 3 = 6.
    EXPECT_EQ(Stored(id).PictureBytes.size(), 2u + reported + 3u);
}

TEST_F(StorageSafetyTest, HostileNamesAndValuesChangeOnlyWhatTheyName) {
    // Names that are column names, that hold quotes or SQL, a line break, a tab and a control
    // byte; each must end up only as text.
    const std::string names[] = {"Id",          "ProjectId",
                                 "a\"b",        "x'); DROP TABLE Pics; --",
                                 "line\nbreak", "tab\tand\x01control"};
    // A gallery with one picture that no command in the loop names; it must keep that picture
    // through every deletion.
    const std::string bystander = NewGallery("Bystander");
    Ok({"add", bystander, Photos("by ", 1)[0]});
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // A name is one line of every list; a value, one line of the settings.
        if (name.find('\n') != std::string::npos) {
            // A name with a line break is refused with status 1 by both new and set, so it never
            // reaches a list or the settings.
            EXPECT_EQ(Run({"new", name}), 1);
            EXPECT_NE(LastError.find("name cannot hold a line break"), std::string::npos)
                << LastError;
            EXPECT_EQ(Run({"set", bystander, "Gallery", "Title1", name}), 1) << LastError;
            continue;
        }
        const std::string id = NewGallery(name);
        // A file name holding line breaks and an INI section header; as a picture title it must
        // not start a section of its own.
        fixtures::WritePhoto((dir / "x\n[FTP]\nServer=evil.example.jpg").string(), 40, 30);
        Ok({"add", id, (dir / "x\n[FTP]\nServer=evil.example.jpg").string()});
        Ok({"set", id, "Gallery", "Title1", name});
        // A value with a line break is refused, and the error names both the key and its section.
        EXPECT_NE(Run({"set", id, "Gallery", "Title2", "two\nlines"}), 0);
        EXPECT_NE(LastError.find("\"Title2\" in [Gallery] cannot hold a line break"),
                  std::string::npos)
            << LastError;
        const StoredGallery gallery = Stored(id);
        EXPECT_EQ(gallery.Settings.ReadString("FTP", "Server", ""), "");
        // The title turns each line break into a space and drops ".jpg", and no [FTP] section
        // appears.
        EXPECT_EQ(gallery.Settings.ReadString("Pic1", "Title1", ""), "x [FTP] Server=evil.example");
        // The refused set left Title2 as it was.
        EXPECT_EQ(gallery.Settings.ReadString("Gallery", "Title2", ""), name); // as new made it

        // The JSON forms are valid for any text: a real parser reads them.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"show", id, "--json"}, {"list", "--json"}}) {
            const std::string json = Ok(args);
            fixtures::WriteBytes(dir / "shown.json", json);
            // python3's json.load exits with status 0 only when the whole file parses, so tabs,
            // quotes and the control byte must all be escaped.
            EXPECT_EQ(std::system(
                          ("/usr/bin/python3 -c 'import json,sys; json.load(open(sys.argv[1]))' " +
                           (dir / "shown.json").string())
                              .c_str()),
                      0)
                << json;
        }
        // Deleting a gallery with a hostile name removes it, and the bystander keeps its one
        // picture.
        Ok({"delete", id});
        EXPECT_FALSE(Stored(id).Exists);
        EXPECT_EQ(Stored(bystander).PictureBytes.size(), 1u);
    }
}

// Ids come from the database file; one written by another program may hold anything.
TEST_F(StorageSafetyTest, HostileIdsInADatabaseFileReachOnlyTheirOwnRows) {
    NewGallery("Bystander");
    // The first Project row is the only gallery so far, so this reads the bystander's Id straight
    // from the file.
    const std::string bystander = Db().Query("SELECT Id FROM Project").AsText("Id");
    Ok({"add", bystander, Photos("by ", 1)[0]});
    const std::string ids[] = {"ProjectId", "Id", "a\"b", "Num"};
    for (const std::string& id : ids) {
        // Rows written past the program, with Ids that are column names or hold a quote, each
        // given a copy of the bystander's one picture row.
        Db().Execute("INSERT INTO Project(Id, Name) VALUES(?, ?)", {id, "Odd " + id});
        Db().Execute("INSERT INTO Pics(ProjectId, Num, Format, Pic, Thumb) "
                     "SELECT ?, Num, Format, Pic, Thumb FROM Pics WHERE ProjectId = ?",
                     {id, bystander});
    }
    const std::string listed = Ok({"list"});
    for (const std::string& id : ids)
        EXPECT_NE(listed.find(id + "\tOdd " + id + "\t1\t1\n"), std::string::npos) << listed;
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        // set and delete by each odd Id must touch only that Id's rows; after each one, the
        // bystander's picture and its own title are checked again.
        Ok({"set", id, "Gallery", "Title1", "set"});
        Ok({"delete", id});
        EXPECT_FALSE(Stored(id).Exists);
        EXPECT_EQ(Stored(bystander).PictureBytes.size(), 1u);
        // The title new gave it, never the one set for another Id.
        EXPECT_EQ(Stored(bystander).Settings.ReadString("Gallery", "Title1", ""), "Bystander");
    }
    ExpectSound();
}

TEST_F(StorageSafetyTest, AKilledCreateNeverTouchesUserFilesAndTheNextOneCompletes) {
    const int kills = EnvironmentNumber("PICTURON_CRASH_KILLS", 12);
    std::mt19937 random(static_cast<unsigned>(EnvironmentNumber("PICTURON_CRASH_SEED", 1)));
    const std::string id = NewGallery("Site");
    std::vector<std::string> add = {"add", id};
    // Fourteen photos fill two pages, at a width of 640 so that create takes long enough to be
    // killed mid-run.
    for (const auto& photo : Photos("site ", 14, 640))
        add.push_back(photo);
    Ok(add);
    const fs::path site = dir / "site";
    fs::create_directories(site / "page1" / "holiday");
    // Files of the user's own, with names and places that a site could also have; no run may
    // change or remove them.
    const std::map<fs::path, std::string> userFiles = {
        {site / "notes.txt", "mine"},
        {site / "page1" / "holiday" / "IMG_0001.jpg", "my photo"},
        {site / "page1" / "my-thesis.odt", "my thesis"},
        {site / "index10.html", "my page"},
    };
    for (const auto& [file, text] : userFiles)
        fixtures::WriteBytes(file, text);
    // The first create into a folder that already holds the user's files passes --force; all later
    // runs into the same site go without it.
    Ok({"set", id, "Gallery", "Target directory", site.string()});
    const auto started = std::chrono::steady_clock::now();
    Ok({"create", id, "--force"});
    // The length of one full run, which spreads the kill delays below.
    const auto createTime = std::chrono::steady_clock::now() - started;

    // Every file of the site is whole: pages end as pages do, pictures decode.
    const auto expectWholeSite = [&] {
        // User files are skipped for pages and pictures; no ZIP in the site belongs to the user.
        for (const auto& entry : fs::recursive_directory_iterator(site)) {
            const std::string path = entry.path().string();
            if (entry.path().extension() == ".html" && !userFiles.count(entry.path())) {
                EXPECT_NE(fixtures::ReadBytes(path).find("</html>"), std::string::npos) << path;
            }
            if (entry.path().extension() == ".jpg" && !userFiles.count(entry.path())) {
                picturon::TJPEGImage picture;
                EXPECT_NO_THROW(picture.LoadFromBytes(fixtures::ReadBytes(path))) << path;
                EXPECT_NO_THROW(picture.ToBitmap()) << path;
            }
            if (entry.path().extension() == ".zip") { // ends with its closing record
                const std::string zip = fixtures::ReadBytes(path);
                // The end of central directory record is 22 bytes long when the archive has no
                // comment, so a whole ZIP ends with its signature 22 bytes before the end.
                EXPECT_TRUE(zip.size() >= 22 && zip.compare(zip.size() - 22, 4, "PK\x05\x06") == 0)
                    << path;
            }
        }
    };
    // The site is the one a full run into an empty folder makes, whatever runs were
    // killed before: the files of pictures kept from earlier runs included.
    const auto expectSameAsAFullRun = [&] {
        const fs::path fresh = dir / "fresh";
        fs::remove_all(fresh);
        // A full run into an emptied folder gives the reference tree; the target is set back to
        // the site afterwards, so the next round still works on it.
        Ok({"set", id, "Gallery", "Target directory", fresh.string()});
        Ok({"create", id});
        Ok({"set", id, "Gallery", "Target directory", site.string()});
        auto made = FileTree(site), expected = FileTree(fresh);
        // The program's own bookkeeping files are left out of the comparison.
        for (auto* files : {&made, &expected})
            for (const char* own : {".picturon-manifest", ".picturon-record"})
                files->erase(own);
        for (const auto& [file, text] : userFiles)
            made.erase(file.lexically_relative(site).generic_string());
        EXPECT_TRUE(made == expected);
    };
    int killedMidway = 0;
    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        // Every other run publishes one language only, so stale files are removed too;
        // every third makes every picture again, the others only the pages.
        Ok({"set", id, "Gallery", "Title1", "run " + std::to_string(k)});
        // Odd rounds publish one language only, even rounds all of them.
        Ok({"set", id, "Gallery", "Use language", k % 2 ? "1" : "0"});
        if (k % 3 == 0)
            Ok({"set", id, "Gallery", "Output quality", std::to_string(80 + k % 20)});
        // The originals' ZIP, written in pieces, is made in two runs of four and removed after.
        Ok({"set", id, "Gallery", "Originals download", k % 4 < 2 ? "1" : "0"});
        const auto delay = std::chrono::microseconds(std::uniform_int_distribution<long>(
            0, std::chrono::duration_cast<std::chrono::microseconds>(createTime).count())(random));
        {
            ChildProcess child({Command({"create", id}), dir / "out", dir / "err", std::nullopt});
            std::this_thread::sleep_for(delay);
            child.Kill();
            killedMidway += child.Wait() == 128 + SIGKILL;
        }
        // The user's files must be unchanged after every kill, whatever the run was doing.
        for (const auto& [file, text] : userFiles)
            EXPECT_EQ(fixtures::ReadBytes(file.string()), text) << file;
        // The site must be whole right after the kill, and again after a create run to its end.
        expectWholeSite();
        Ok({"create", id});
        expectWholeSite();
        expectSameAsAFullRun();
    }
    // After the last round, no temporary file of the program remains anywhere in the site.
    for (const auto& entry : fs::recursive_directory_iterator(site))
        EXPECT_EQ(entry.path().string().find(".picturon-tmp"), std::string::npos) << entry.path();
    std::cout << "[ figures  ] " << kills << " kills of create (" << killedMidway
              << " while running), create " << std::chrono::duration<double>(createTime).count()
              << " s\n";
}

TEST_F(StorageSafetyTest, ASettingThatCannotTakeEffectIsRefused) {
    const std::string id = NewGallery("Pages");
    // --at 13 puts the one picture first on the second page, so pages 1 to 6 are the values
    // allowed.
    std::vector<std::string> add = {"add", id, "--at", "13"};
    add.push_back(Photos("second page ", 1)[0]);
    Ok(add);
    const auto pages = [&] { return Stored(id).Settings.ReadInteger("Gallery", "LastPage", 0); };
    Ok({"set", id, "Gallery", "LastPage", "4"});
    EXPECT_EQ(pages(), 4);
    for (const char* value : {"1", "7", "two", ""}) {
        SCOPED_TRACE(value);
        // Each refused value leaves LastPage at 4: 1 would drop the second page, 7 is beyond the
        // range, and "two" and "" are not numbers.
        EXPECT_EQ(Run({"set", id, "Gallery", "LastPage", value}), 1);
        EXPECT_EQ(pages(), 4);
    }
    // LastError here is that of the last refused value, the empty one.
    EXPECT_NE(LastError.find("from 1 to 6"), std::string::npos) << LastError;
    // Run again with "1" to read the message for a page that still holds pictures.
    Run({"set", id, "Gallery", "LastPage", "1"});
    EXPECT_NE(LastError.find("page 2 holds pictures"), std::string::npos) << LastError;

    // Without a keyring the password would live only as long as the command.
    ChildProcess noKeyring({Command({"set", id, "FTP", "Password", "secret"}),
                            dir / "out",
                            dir / "err",
                            std::nullopt,
                            {"DBUS_SESSION_BUS_ADDRESS=unix:path=" + (dir / "no-bus").string()}});
    EXPECT_EQ(noKeyring.Wait(), 1);
    const std::string error = fixtures::ReadBytes(dir / "err");
    EXPECT_NE(error.find("the FTP password was not kept"), std::string::npos) << error;
    // The refusal must not show the password itself.
    EXPECT_EQ(error.find("secret"), std::string::npos) << error;
    // instr over every gallery's Settings checks that the password was not written to the database
    // instead.
    EXPECT_EQ(Db().Query("SELECT count(*) AS n FROM Project WHERE instr(Settings, 'secret') > 0")
                  .AsInteger("n"),
              0);
}

namespace {

// What a command killed or failed may have left in the data folder: anything but the
// database and its backup.
std::vector<std::string> Leftovers(const fs::path& data) {
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        // FTPLog.txt is allowed as well; names come in directory order, which is fine for the
        // checks against an empty list and against the list read right before.
        if (name != "Picturon.db" && name != "Picturon.db.bak" && name != "FTPLog.txt")
            left.push_back(name);
    }
    return left;
}

void MakeOlderThanADay(const fs::path& file) {
    // 48 hours back, well over a day; the backup tests age the file before every backup they
    // expect to be written.
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(48));
}

} // namespace

TEST_F(StorageSafetyTest, AKilledBackupLeavesTheOldOneWholeAndTheNextStartNothingElse) {
    const int kills = EnvironmentNumber("PICTURON_CRASH_KILLS", 12);
    // Twelve photos at 1600 wide make the database large enough for a backup to take measurable
    // time.
    const std::string id = GalleryOfPhotos("Backed up", 12, 1600);
    const fs::path data = dir / "data", backup = data / "Picturon.db.bak";
    // A first backup, then an aged one timed as a replacement, so the timed run does the same work
    // as the killed ones.
    Ok({"backup"});
    MakeOlderThanADay(backup);
    const auto started = std::chrono::steady_clock::now();
    Ok({"backup"});
    const auto backupTime = std::chrono::steady_clock::now() - started;

    int killedMidway = 0, replaced = 0, leftBehind = 0;
    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        const std::string title = "run " + std::to_string(k);
        // A new title each round, so a replaced backup can be told to come from this round.
        Ok({"set", id, "Gallery", "Title1", title});
        const std::string before = fixtures::ReadBytes(backup);
        MakeOlderThanADay(backup);
        // The stretch of 1.25 also kills some runs after they have put the new backup in place.
        const auto delay = KillDelay(backupTime, 1.25); // some after the new one is in place
        {
            ChildProcess child({Command({"backup"}), dir / "out", dir / "err", std::nullopt});
            std::this_thread::sleep_for(delay);
            child.Kill();
            killedMidway += child.Wait() == 128 + SIGKILL;
        }
        // The backup is the one before or a whole new one, never a part of one.
        if (fixtures::ReadBytes(backup) != before) {
            ++replaced;
            TSQLiteDatabase copy(backup);
            EXPECT_EQ(copy.Query("PRAGMA integrity_check").AsText(0), "ok");
            TMegaIni settings;
            settings.LoadFromStream(
                *copy.Query("SELECT Settings FROM Project WHERE Id = ?", {id}).AsBlob("Settings"));
            EXPECT_EQ(settings.ReadString("Gallery", "Title1", ""), title);
        }
        // Counts rounds where the kill left a temporary file behind.
        leftBehind += !Leftovers(data).empty();
        Ok({"list"}); // the next start
        // The next command, whatever it does, must remove every temporary file left behind.
        EXPECT_EQ(Leftovers(data), std::vector<std::string>{});
    }
    std::cout << "[ figures  ] " << kills << " kills of backup (" << killedMidway
              << " while running, " << replaced << " after the new backup was in place, "
              << leftBehind << " leaving a temporary file for the next start), backup "
              << std::chrono::duration<double>(backupTime).count() << " s of "
              << fs::file_size(data / "Picturon.db") << " bytes\n";
}

TEST_F(StorageSafetyTest, ABackupThatCannotBeWrittenKeepsTheOldOneAndLeavesNothing) {
    const std::string id = GalleryOfPhotos("Full disk", 3, 1600);
    const fs::path data = dir / "data", backup = data / "Picturon.db.bak";
    Ok({"backup"});
    const std::string before = fixtures::ReadBytes(backup);
    Ok({"set", id, "Gallery", "Title1", "changed"});
    MakeOlderThanADay(backup);
    // Half the database's size, too little for the new backup to be written; the run must end with
    // status 1.
    EXPECT_EQ(Run({"backup"}, nullptr, fs::file_size(data / "Picturon.db") / 2), 1);
    EXPECT_NE(LastError.find("picturon-cli: "), std::string::npos) << LastError;
    // The error names the backup file that could not be written.
    EXPECT_NE(LastError.find(backup.string()), std::string::npos) << LastError;
    EXPECT_EQ(fixtures::ReadBytes(backup), before);
    // Neither the old backup nor any temporary file is changed or left.
    EXPECT_EQ(Leftovers(data), std::vector<std::string>{});
}

TEST_F(StorageSafetyTest, ADamagedDatabaseIsNeverWrittenOrBackedUpAndItsBackupComesBack) {
    const fs::path data = dir / "data", database = data / "Picturon.db",
                   backup = data / "Picturon.db.bak";
    GalleryOfPhotos("Backed up", 6, 1600);
    Ok({"backup"});
    // Aged 72 hours; the second gallery comes after this backup, so a restore must bring back only
    // the first one.
    fs::last_write_time(backup, fs::file_time_type::clock::now() - std::chrono::hours(72));
    GalleryOfPhotos("Made later", 6, 1600);
    // Damages the middle of the file only.
    DamageMiddle(database);
    const std::string damaged = fixtures::ReadBytes(database), good = fixtures::ReadBytes(backup);

    const std::string photo = Photos("refused ", 1)[0];
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"list"}, {"new", "Refused"}, {"add", "Backed up", photo}, {"backup"}}) {
        SCOPED_TRACE(args[0]);
        EXPECT_EQ(Run(args), 1);
        EXPECT_EQ(LastError.rfind("picturon-cli: ", 0), 0u) << LastError;
        // The error is one line, naming the damaged file and pointing to restore.
        EXPECT_EQ(std::count(LastError.begin(), LastError.end(), '\n'), 1) << LastError;
        EXPECT_NE(LastError.find(database.string() + "\" is damaged"), std::string::npos)
            << LastError;
        EXPECT_NE(LastError.find("picturon-cli restore"), std::string::npos) << LastError;
    }
    // Neither file changed by a single byte.
    EXPECT_EQ(fixtures::ReadBytes(database), damaged);
    EXPECT_EQ(fixtures::ReadBytes(backup), good);

    std::string restored;
    ASSERT_EQ(Run({"restore"}, &restored), 0) << LastError;
    const std::string list = Ok({"list"});
    EXPECT_NE(list.find("Backed up"), std::string::npos) << list;
    EXPECT_EQ(list.find("Made later"), std::string::npos) << list;
    ExpectSound();
    // Restoring leaves the backup as it was.
    EXPECT_EQ(fixtures::ReadBytes(backup), good);
    // The damaged file is kept under a name that says what it is, and the output names it.
    const auto kept = Leftovers(data);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].rfind("Picturon.db.damaged-", 0), 0u) << kept[0];
    EXPECT_EQ(fixtures::ReadBytes(data / kept[0]), damaged);
    EXPECT_NE(restored.find(kept[0]), std::string::npos) << restored;
    // A sound database is replaced only when asked for by name.
    EXPECT_EQ(Run({"restore"}), 1);
    EXPECT_NE(LastError.find("is sound: nothing was restored"), std::string::npos) << LastError;
    // The refused restore renames or writes nothing in the data folder.
    EXPECT_EQ(Leftovers(data), kept);
}

TEST_F(StorageSafetyTest, AnotherProgramsDatabaseIsRefusedAndGetsNothingAdded) {
    const fs::path database = dir / "data" / "Picturon.db";
    fs::create_directories(database.parent_path());
    {
        // In a block of its own so that the connection is closed before the program's commands
        // run.
        TSQLiteDatabase other(database);
        other.Execute("CREATE TABLE Notes(Day TEXT, Text TEXT)");
        // A SQLite file with a table of another program, which Picturon must not take as its own.
        other.Execute("INSERT INTO Notes VALUES('Monday', 'dentist')");
    }
    const std::string before = fixtures::ReadBytes(database);
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"list"}, {"new", "Trip"}}) {
        SCOPED_TRACE(args[0]);
        EXPECT_EQ(Run(args), 1);
        EXPECT_EQ(std::count(LastError.begin(), LastError.end(), '\n'), 1) << LastError;
        EXPECT_NE(LastError.find(database.string()), std::string::npos) << LastError;
        EXPECT_NE(LastError.find("is not a gallery database of Picturon"), std::string::npos)
            << LastError;
    }
    // The refused commands added no table or row to the file.
    EXPECT_EQ(fixtures::ReadBytes(database), before);
}

TEST_F(StorageSafetyTest, AKilledOrCutOffUploadIsCompletedByTheNextRun) {
    SecretServiceSession::Shared(); // the keyring the programs started here use
    const int kills = EnvironmentNumber("PICTURON_CRASH_KILLS", 12);
    const fs::path root = dir / "server", site = dir / "site";
    fs::create_directories(root);
    // Held in an optional so the server can be stopped mid-upload and started again on the same
    // folder.
    std::optional<FtpServer> server(std::in_place, root, "uploader", "s3cret");
    const std::string id = GalleryOfPhotos("Uploaded", 14, 640);
    Ok({"set", id, "Gallery", "Target directory", site.string()});
    Ok({"create", id});
    Ok({"set", id, "FTP", "Server", server->Address()});
    // The server is set to plain FTP to match the test server.
    Ok({"set", id, "FTP", "Protocol", "FTP"}); // the test server speaks plain FTP
    Ok({"set", id, "FTP", "User", server->User});
    // The password is stored in the shared keyring, so the children started later can log in.
    Ok({"set", id, "FTP", "Password", server->Password});

    // Every file the create run wrote is on the server as it is here (pages in the
    // server's line ends).
    const auto expectWholeOnServer = [&] {
        std::istringstream manifest(fixtures::ReadBytes(site / ".picturon-manifest"));
        std::string file;
        std::getline(manifest, file); // the line that marks it as ours
        while (std::getline(manifest, file)) {
            std::string local = fixtures::ReadBytes(site / file);
            if (file.ends_with(".html"))
                std::erase(local, '\r');
            // A file missing on the server compares as "<missing>", so the failure says which.
            EXPECT_EQ(fs::exists(root / file) ? fixtures::ReadBytes(root / file) : "<missing>",
                      local)
                << file;
        }
        // No temporary file may stay in the data folder after a whole upload.
        EXPECT_EQ(Leftovers(dir / "data"), std::vector<std::string>{});
    };
    const auto started = std::chrono::steady_clock::now();
    Ok({"upload", id});
    const auto uploadTime = std::chrono::steady_clock::now() - started;
    expectWholeOnServer();

    int killedMidway = 0, cutMidway = 0;
    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        // So that a run always has work to do: files gone from the server behind the
        // upload's back, which only sending everything puts back.
        fs::remove_all(root / "page1");
        const auto delay = KillDelay(uploadTime);
        // Rounds 2, 5, 8 and 11 stop the server; with twelve rounds that gives four cut-offs and
        // eight kills.
        const bool cutOff = k % 3 == 2; // the server goes away instead
        {
            ChildProcess child(
                {Command({"upload", id, "--all"}), dir / "out", dir / "err", std::nullopt});
            std::this_thread::sleep_for(delay);
            if (cutOff) {
                server.reset();
                const int status = child.Wait();
                // A run with its server gone must end on its own, with success if it had finished
                // or status 1 if not, never hang or crash.
                EXPECT_TRUE(status == 0 || status == 1) << status;
                cutMidway += status == 1;
                server.emplace(root, "uploader", "s3cret");
                // The new server may have a new address, so the gallery is pointed at it before
                // the next upload.
                Ok({"set", id, "FTP", "Server", server->Address()});
            } else {
                child.Kill();
                killedMidway += child.Wait() == 128 + SIGKILL;
            }
        }
        // An undisturbed upload of everything must then leave the server as the site is.
        Ok({"upload", id, "--all"});
        expectWholeOnServer();
    }
    std::cout << "[ figures  ] " << kills << " interrupted uploads (" << killedMidway
              << " killed and " << cutMidway << " cut off while running), upload "
              << std::chrono::duration<double>(uploadTime).count() << " s\n";
}

/*
 * Tests the gallery workflow of GalleryProjects against a real database file in a temporary
 * directory, with the window, prompter and clock replaced by objects that record or answer. The
 * fixture opens the database first; GalleryProjects then gets references to the fixture's state,
 * window, prompter, translator, clock and password store. Actions follow the order a user would
 * take: NewGallery makes and opens a gallery, ListGalleries or GalleriesAction fills the list, and
 * EntryClick picks the entry that RenameGallery, DeleteGallery and LoadGallery then act on. Checks
 * look at the database rows, the AppState fields, the password store and the ordered event strings
 * the window records.
 */
#include "GalleryProjects.h"

#include "Errors.h"
#include "FakeMainWindow.h"
#include "FakePrompter.h"
#include "GalleryId.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace picturon;

namespace {

// Now returns whatever the test put in now, so the time-based gallery ids are predictable; two
// galleries made at the same instant get the same id.
struct FixedClock : Clock {
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
    std::chrono::system_clock::time_point Now() const override { return now; }
};

class GalleryProjectsTest : public testing::Test {
protected:
    // Members are initialised in declaration order, so the TempDir exists before the database is
    // opened here, and projects, declared last, is built only after everything it refers to.
    GalleryProjectsTest() { state.OpenDatabase(dir / "Picturon.db"); }

    // A gallery made through the page, as the user makes one.
    std::string NewGallery(const std::string& name) {
        // The queued answer is what the name prompt receives; the millisecond step gives every
        // gallery a new id, since a repeated id makes the insert throw (see
        // AFailedInsertLeavesTheOpenGalleryOpen).
        prompter.inputAnswers.push_back(name);
        clock.now += std::chrono::milliseconds(1);
        projects.NewGallery();
        // NewGallery opens the gallery it made, so the id held by the state is the new gallery's
        // id.
        return state.GalleryId;
    }

    void AddPictureRow(const std::string& id, int num) {
        // The thumb text carries the number, so a preview can be traced back to the row it came
        // from.
        state.Store().StorePictureRow(id, num, "pic", "thumb" + std::to_string(num));
    }

    // A linear search over the listed entries; -1 when the id is not listed, which EntryClick
    // takes as no selection.
    int IndexOf(const std::string& id) const {
        for (std::size_t i = 0; i < projects.Entries().size(); ++i)
            if (projects.Entries()[i].Id == id)
                return static_cast<int>(i);
        return -1;
    }

    TempDir dir;
    AppState state;
    FakeMainWindow window;
    FakePrompter prompter;
    Translator texts;
    FixedClock clock;
    SessionPasswordStore passwords;
    // The same window object fills two parameters, so every call made through either one lands in
    // its single event list.
    GalleryProjects projects{{state, window, window, prompter, texts, clock, passwords, '.'}};
};

} // namespace

TEST_F(GalleryProjectsTest, NewGalleryInsertsARowAndEmptiesTheEditor) {
    // A fixed instant lets the expected id be computed from the same time the gallery was made at.
    clock.now = std::chrono::system_clock::time_point(std::chrono::milliseconds(1700000000000));
    // Left over from the gallery that was open before; the new gallery must start without it.
    state.GalleryIni.WriteString("Pic1", "Title1", "from the gallery open before");
    prompter.inputAnswers = {"Holiday"};
    projects.NewGallery();

    EXPECT_EQ(prompter.asked, (std::vector<std::string>{"input: Please enter galley name"}));
    EXPECT_EQ(state.GalleryName, "Holiday");
    EXPECT_EQ(state.GalleryId, GalleryIdFromTime(ToLocalDateTime(clock.now), '.'));
    const auto rows = state.Store().SelectGalleries();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Id, state.GalleryId);
    EXPECT_EQ(rows[0].Name, "Holiday");
    EXPECT_TRUE(state.GalleryIni.Lines().empty());
    // The events fix the order of steps: page buttons reset, editor emptied, thumbs reloaded, and
    // the title shows "New gallery" before it shows the chosen name.
    EXPECT_EQ(window.events,
              (std::vector<std::string>{"first page button only", "page offset 0",
                                        "disable for new gallery", "load page thumbs", "progress 0",
                                        "title New gallery", "title Holiday", "page editor"}));
}

TEST_F(GalleryProjectsTest, CancellingTheNameKeepsTheOpenGallery) {
    const std::string id = NewGallery("Open");
    window.events.clear();
    // An empty answer counts as cancelling: no row, no state change and no window event.
    prompter.inputAnswers = {""};
    projects.NewGallery();
    EXPECT_EQ(state.GalleryId, id);
    EXPECT_EQ(state.GalleryName, "Open");
    EXPECT_TRUE(window.events.empty());
    EXPECT_EQ(state.Store().SelectGalleries().size(), 1u);
}

TEST_F(GalleryProjectsTest, ANewGalleryStartsWithItsDefaultsStoredAtOnce) {
    // The callback gets the fresh settings document and the chosen name; here it writes the name
    // into the Gallery section.
    projects.SetNewGallerySettings([](TMegaIni& settings, const std::string& name) {
        settings.WriteString("Gallery", "Title1", name);
    });
    state.GalleryIni.WriteString("Pic1", "Title1", "from the gallery open before");
    const std::string id = NewGallery("Lake");
    EXPECT_EQ(state.GalleryIni.ReadString("Gallery", "Title1", ""), "Lake");
    EXPECT_EQ(state.GalleryIni.ReadString("Pic1", "Title1", ""), "");
    // Stored before anything else happens: a crash now still leaves them with the gallery.
    EXPECT_EQ(state.Store().LoadGallerySettings(id), state.GalleryIni.SaveToString());
    // Later saves merge with them as with any stored settings.
    state.GalleryIni.WriteString("Gallery", "Title2", "See");
    // Saving merges the document into what is stored, so both the Title1 written at creation and
    // the new Title2 survive.
    projects.SaveGallerySettings();
    TMegaIni stored;
    stored.LoadFromStream(*state.Store().LoadGallerySettings(id));
    EXPECT_EQ(stored.ReadString("Gallery", "Title1", ""), "Lake");
    EXPECT_EQ(stored.ReadString("Gallery", "Title2", ""), "See");
}

TEST_F(GalleryProjectsTest, AFailedInsertLeavesTheOpenGalleryOpen) {
    const std::string id = NewGallery("First");
    // NewGallery is called directly, so the clock is not advanced and the id repeats; the state
    // must be replaced only after the insert succeeds.
    prompter.inputAnswers = {"Same millisecond"};
    EXPECT_THROW(projects.NewGallery(), ESQLiteException); // the clock did not move
    EXPECT_EQ(state.GalleryId, id);
    EXPECT_EQ(state.GalleryName, "First");
}

TEST_F(GalleryProjectsTest, TheListShowsEveryGalleryAndMarksTheOpenOneById) {
    // Two galleries with one name: the list keeps both, and the open one is found by its id,
    // giving selection 1.
    const std::string first = NewGallery("Twin");
    const std::string second = NewGallery("Twin");
    projects.GalleriesAction();
    ASSERT_EQ(window.list.size(), 2u);
    EXPECT_EQ(window.list[0].Id, first);
    EXPECT_EQ(window.list[1].Id, second);
    EXPECT_EQ(window.listSelection, 1);
    EXPECT_TRUE(window.galleryButtons);
    EXPECT_EQ(window.page, Page::Projects);
    EXPECT_EQ(window.title, "Galleries");

    // Clicking outside any entry clears the selection and disables the gallery buttons.
    projects.EntryClick(-1);
    EXPECT_FALSE(window.galleryButtons);
}

TEST_F(GalleryProjectsTest, PreviewShowsThumbnailsAndTitlesOnlyWithStoredSettings) {
    const std::string id = NewGallery("Trip");
    for (int num : {14, 2})
        AddPictureRow(id, num);
    // The list must be filled before EntryClick, which works on indexes into it.
    projects.ListGalleries();
    projects.EntryClick(IndexOf(id));
    // Two picture rows exist, but the gallery's Settings column is still NULL, so no preview is
    // shown.
    EXPECT_TRUE(window.preview.empty()); // Settings is still NULL

    state.GalleryIni.WriteString("Pic2", "Title1", "Beach");
    state.GalleryIni.WriteString("Pic14", "Title2", "Strand");
    projects.SaveGallerySettings();
    window.events.clear();
    projects.EntryClick(IndexOf(id));
    // The preview is in numeric picture order, 2 before 14, though 14 was stored first; a title
    // with no key in its Pic section reads as empty.
    ASSERT_EQ(window.preview.size(), 2u);
    EXPECT_EQ(window.preview[0].Thumb, "thumb2");
    EXPECT_EQ(window.preview[0].Title1, "Beach");
    EXPECT_EQ(window.preview[0].Title2, "");
    EXPECT_EQ(window.preview[1].Thumb, "thumb14");
    EXPECT_EQ(window.preview[1].Title2, "Strand");
    // Reading the preview is framed by a busy and a normal cursor event.
    EXPECT_EQ(window.events, (std::vector<std::string>{"busy", "normal"}));
}

TEST_F(GalleryProjectsTest, RenameOffersTheOldNameAndRenamesTheOpenGalleryToo) {
    const std::string id = NewGallery("Old name");
    projects.ListGalleries();
    projects.EntryClick(IndexOf(id));
    // Quotes, a comma and brackets check that the name is stored exactly as typed.
    prompter.inputAnswers = {"New \"name\", (2)"};
    projects.RenameGallery();
    // The prompter records the offered old name in brackets after the question.
    EXPECT_EQ(prompter.asked.back(), "input: Please enter new gallery name [Old name]");
    EXPECT_EQ(state.Store().SelectGalleries()[0].Name, "New \"name\", (2)");
    EXPECT_EQ(window.list[0].Name, "New \"name\", (2)");
    EXPECT_EQ(state.GalleryName, "New \"name\", (2)");

    // An empty answer leaves the stored name as it is.
    prompter.inputAnswers = {""};
    projects.RenameGallery();
    EXPECT_EQ(state.Store().SelectGalleries()[0].Name, "New \"name\", (2)");

    // Loading the renamed open gallery keeps what it holds and names it anew.
    state.GalleryIni.WriteString("Gallery", "Unsaved", "x");
    // The renamed gallery is the open one, so loading it only updates the title and does not
    // reread its settings.
    projects.LoadGallery();
    EXPECT_EQ(window.title, "New \"name\", (2)");
    EXPECT_EQ(state.GalleryIni.ReadString("Gallery", "Unsaved", ""), "x");
}

TEST_F(GalleryProjectsTest, DeletingAnotherGalleryLeavesNoGalleryOpen) {
    const std::string other = NewGallery("Other");
    AddPictureRow(other, 1);
    const std::string open = NewGallery("Open");
    AddPictureRow(open, 1);
    // Passwords are kept per gallery id; deleting one gallery must remove that gallery's entry
    // only.
    passwords.Write(other, "other's secret");
    passwords.Write(open, "open's secret");
    projects.ListGalleries();
    // The gallery selected for deletion is not the one that is open.
    projects.EntryClick(IndexOf(other));

    // Refusing the confirmation deletes nothing and keeps the password.
    prompter.confirmAnswers = {false};
    projects.DeleteGallery();
    EXPECT_EQ(state.Store().SelectGalleries().size(), 2u);
    EXPECT_TRUE(passwords.Read(other));

    window.events.clear();
    prompter.confirmAnswers = {true};
    projects.DeleteGallery();
    // The question names the gallery, when it was made and what goes with it.
    EXPECT_EQ(prompter.asked.back(), "confirm: Delete the gallery \"Other\" made " +
                                         GalleryIdMadeText(other) +
                                         " with its 1 pictures and texts? This cannot be undone.");
    const auto rows = state.Store().SelectGalleries();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Id, open);
    EXPECT_EQ(state.Store().PictureCount(other), 0);
    EXPECT_EQ(state.Store().PictureCount(open), 1);
    EXPECT_FALSE(passwords.Read(other));
    EXPECT_EQ(passwords.Read(open), "open's secret");
    EXPECT_EQ(window.list.size(), 1u);
    // After deleting, the list is refilled with nothing selected, and the open gallery is closed
    // as well, though its rows stay.
    EXPECT_EQ(window.listSelection, -1);
    EXPECT_FALSE(window.galleryButtons);
    EXPECT_TRUE(state.GalleryId.empty());
    EXPECT_TRUE(state.GalleryName.empty());
    EXPECT_EQ(window.title, "New gallery");

    // With no gallery open, a save writes nothing, so the open gallery's Settings stay NULL.
    projects.SaveGallerySettings(); // what closing would do
    EXPECT_FALSE(state.Store().LoadGallerySettings(open).has_value());
}

TEST_F(GalleryProjectsTest, LoadingReadsTheSettingsOfAnotherGalleryOnly) {
    const std::string stored = NewGallery("Stored");
    state.GalleryIni.WriteString("Pic1", "Title1", "Saved title");
    // The last visible page is written into the Gallery section as LastPage when saving.
    window.lastVisiblePage = 3;
    projects.SaveGallerySettings();
    // Every line ends in CR LF and each section is preceded by an empty line; Gallery comes after
    // Pic1 because LastPage is only written at save time.
    EXPECT_EQ(state.Store().LoadGallerySettings(stored),
              "\r\n[Pic1]\r\nTitle1=Saved title\r\n\r\n[Gallery]\r\nLastPage=3\r\n");
    const std::string empty = NewGallery("Never saved");
    projects.ListGalleries();

    window.events.clear();
    projects.EntryClick(IndexOf(stored));
    projects.LoadGallery();
    EXPECT_EQ(state.GalleryId, stored);
    EXPECT_EQ(state.GalleryName, "Stored");
    EXPECT_EQ(state.GalleryIni.ReadString("Pic1", "Title1", ""), "Saved title");
    // Settings are read under a busy cursor first; only after that are the title, page buttons,
    // page offset, run button and thumbs updated, before the editor page opens with its first cell
    // selected.
    EXPECT_EQ(window.events,
              (std::vector<std::string>{"busy", "normal", "title Stored", "refresh page buttons",
                                        "page offset 0", "update run button", "load page thumbs",
                                        "normal", "page editor", "select first cell"}));

    // The open gallery is not read again: what the document holds stays.
    state.GalleryIni.WriteString("Pic1", "Title1", "Edited");
    window.events.clear();
    projects.LoadGallery();
    EXPECT_EQ(state.GalleryIni.ReadString("Pic1", "Title1", ""), "Edited");
    // Loading the gallery that is already open skips rereading and the page-button refresh, but
    // still selects the first cell.
    EXPECT_FALSE(window.Saw("refresh page buttons"));
    EXPECT_TRUE(window.Saw("select first cell"));

    projects.EntryClick(IndexOf(empty));
    projects.LoadGallery();
    // A gallery whose settings were never saved loads as an empty document.
    EXPECT_TRUE(state.GalleryIni.Lines().empty());
}

TEST_F(GalleryProjectsTest, GalleriesOfTheSameNameAreToldApartWhenLoading) {
    const std::string first = NewGallery("Twin");
    state.GalleryIni.WriteString("Gallery", "Title1", "first");
    projects.SaveGallerySettings();
    const std::string second = NewGallery("Twin");
    projects.GalleriesAction();
    // Both entries are named "Twin"; the index chosen in the list decides which gallery is loaded.
    projects.EntryClick(IndexOf(first));
    projects.LoadGallery();
    EXPECT_EQ(state.GalleryId, first);
    EXPECT_EQ(state.GalleryIni.ReadString("Gallery", "Title1", ""), "first");
}

TEST_F(GalleryProjectsTest, AFailedLoadKeepsTheOpenGallery) {
    const std::string gone = NewGallery("Gone");
    const std::string open = NewGallery("Open");
    state.GalleryIni.WriteString("Gallery", "Title1", "open gallery");
    projects.ListGalleries();
    projects.EntryClick(IndexOf(gone));
    // The row is removed straight through SQL, so the list still shows an entry for a gallery that
    // is gone.
    state.GalleryDb().Execute("DELETE FROM Project WHERE Name = 'Gone'"); // behind the list's back
    // The load fails before the open gallery is replaced, so its id and document stay.
    EXPECT_THROW(projects.LoadGallery(), Error);
    EXPECT_EQ(state.GalleryId, open);
    EXPECT_EQ(state.GalleryIni.ReadString("Gallery", "Title1", ""), "open gallery");
}

TEST_F(GalleryProjectsTest, TheEditorTitleNamesTheOpenGallery) {
    // With no gallery open the editor title is the "New gallery" text.
    projects.EditorAction();
    EXPECT_EQ(window.title, "New gallery");
    NewGallery("Mine");
    projects.EditorAction();
    EXPECT_EQ(window.title, "Mine");
    EXPECT_EQ(window.page, Page::MainGallery);
}

// Another program (a second window, picturon-cli) works on the same gallery meanwhile.
TEST_F(GalleryProjectsTest, TwoProgramsSavingOneGalleryKeepBothTheirChanges) {
    const std::string id = NewGallery("Shared");
    // A second AppState on the same file acts as another program with its own document.
    AppState other;
    other.OpenDatabase(dir / "Picturon.db");
    FakeMainWindow otherWindow;
    GalleryProjects otherProjects{
        {other, otherWindow, otherWindow, prompter, texts, clock, passwords, '.'}};
    otherProjects.ListGalleries();
    // Index 0 is the only gallery in the file.
    otherProjects.EntryClick(0);
    otherProjects.LoadGallery();

    state.GalleryIni.WriteString("Pic1", "Title1", "mine");
    projects.SaveGallerySettings();
    AddPictureRow(id, 14); // their picture on page 2
    other.GalleryIni.WriteString("Pic14", "Title1", "theirs");
    // The other program's save merges with what is stored, so "mine" in Pic1 stays beside "theirs"
    // in Pic14.
    otherProjects.SaveGallerySettings();
    state.GalleryIni.WriteString("Gallery", "Title1", "gallery title");
    // This save merges again: it keeps their Pic14 title, adds the gallery title and also brings
    // their title into this program's document.
    projects.SaveGallerySettings();

    TMegaIni stored;
    stored.LoadFromStream(*state.Store().LoadGallerySettings(id));
    EXPECT_EQ(stored.ReadString("Pic1", "Title1", ""), "mine");
    EXPECT_EQ(stored.ReadString("Pic14", "Title1", ""), "theirs");
    EXPECT_EQ(stored.ReadString("Gallery", "Title1", ""), "gallery title");
    EXPECT_EQ(stored.ReadInteger("Gallery", "LastPage", 0), 2); // covers their picture
    EXPECT_EQ(state.GalleryIni.ReadString("Pic14", "Title1", ""), "theirs");

    otherProjects.ListGalleries();
    otherProjects.EntryClick(0);
    prompter.confirmAnswers.push_back(true);
    // After the other program deletes the gallery, a save here must raise an Error naming the
    // gallery instead of writing into no row.
    otherProjects.DeleteGallery();
    try {
        projects.SaveGallerySettings();
        FAIL() << "a save into a deleted gallery reported success";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("\"Shared\" does not exist any more"),
                  std::string::npos)
            << e.what();
    }
}

// The fraction is the time of day: 0.6575578704 × 24 ≈ 15.78 hours, and 0.78 × 60 ≈ 46.9 minutes,
// shown as 15:46, so minutes are cut off, not rounded; ",5" is half a day, 12:00, with a comma
// accepted like a point. Empty text, non-numbers, negatives, overflow and trailing letters all
// give an empty text.
TEST(GalleryIdMadeTextTest, TellsTheDayAndTimeOfADayCount) {
    EXPECT_EQ(GalleryIdMadeText("39433.6575578704"), "2007-12-17 15:46");
    EXPECT_EQ(GalleryIdMadeText("45352,5"), "2024-03-01 12:00");
    for (const char* odd : {"", "ProjectId", "a\"b", "-5", "1e300", "39433.5x"})
        EXPECT_EQ(GalleryIdMadeText(odd), "") << odd;
}

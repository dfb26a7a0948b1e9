/*
 * Drives the galleries page. It keeps the listed galleries and the selected index, and reaches the
 * store, view, editor and prompter through the shared Services. It switches the open gallery by
 * changing GalleryId, GalleryName and the settings document in AppState. StoredSettings holds the
 * settings text as last read or written, and SaveGallerySettings passes it to the merge alongside
 * the database's copy. ListGalleries refills Entries_ and Selected_, and each action on one
 * gallery first checks SelectedEntry, which is null when nothing is selected.
 */
#include "GalleryProjects.h"

#include "Errors.h"
#include "GalleryId.h"
#include "MessageFormat.h"
#include "SettingsMerge.h"

#include <algorithm>

namespace picturon {

const GalleryListEntry* GalleryProjects::SelectedEntry() const {
    // Selected_ is kept at -1 or at a valid index into Entries_ by EntryClick, ListGalleries and
    // Reopen.
    return Selected_ >= 0 ? &Entries_[static_cast<std::size_t>(Selected_)] : nullptr;
}

void GalleryProjects::ShowList() {
    S_.View.ShowGalleryList(Entries_, Selected_);
    S_.View.SetGalleryButtonsEnabled(Selected_ >= 0);
}

std::string GalleryProjects::NewGalleryId() const {
    return GalleryIdFromTime(ToLocalDateTime(S_.Time.Now()), S_.DecimalSeparator);
}

void GalleryProjects::GalleriesAction() {
    // Typed edits are stored before the editor page is left.
    if (S_.State.GalleryIsOpen())
        SaveGallerySettings();
    ListGalleries();
    S_.View.ShowPage(Page::Projects);
    S_.View.SetTitle(S_.View.GalleriesCaption());
}

void GalleryProjects::ListGalleries() {
    Entries_.clear();
    Selected_ = -1;
    // The preview is emptied before the query, so a failing query leaves no old thumbnails on
    // screen.
    S_.View.ShowPreview({});
    Entries_ = S_.State.Store().SelectGalleries();
    // The open gallery is marked by its Id: names need not be unique.
    if (S_.State.GalleryIsOpen()) {
        for (std::size_t i = 0; i < Entries_.size(); ++i) {
            if (Entries_[i].Id == S_.State.GalleryId) {
                Selected_ = static_cast<int>(i);
                break;
            }
        }
    }
    ShowList();
    // The marked gallery shows its pictures, as it would after a click.
    PreviewGallery();
}

void GalleryProjects::EntryClick(int index) {
    // An out-of-range index is treated like a click on no entry.
    Selected_ = index >= 0 && static_cast<std::size_t>(index) < Entries_.size() ? index : -1;
    S_.View.SetGalleryButtonsEnabled(Selected_ >= 0);
    if (Selected_ >= 0)
        PreviewGallery();
}

void GalleryProjects::PreviewGallery() {
    const GalleryListEntry* entry = SelectedEntry();
    if (!entry)
        return;
    BusyCursor busy(S_.View);
    S_.View.ShowPreview({});
    std::vector<PreviewEntry> preview;
    // A gallery without stored settings previews nothing, because titles come from each picture's
    // section in its settings, e.g. Pic3 for picture 3.
    if (const auto settings = S_.State.Store().LoadGallerySettings(entry->Id)) {
        TMegaIni texts;
        texts.LoadFromStream(*settings);
        for (const auto& thumb : S_.State.Store().PreviewThumbs(entry->Id)) {
            const std::string section = "Pic" + std::to_string(thumb.Num);
            // A picture without a stored thumbnail gets an empty Thumb.
            preview.push_back({thumb.Thumb.value_or(std::string()),
                               texts.ReadString(section, "Title1", ""),
                               texts.ReadString(section, "Title2", "")});
        }
    }
    S_.View.ShowPreview(preview);
}

void GalleryProjects::NewGallery() {
    const std::string name =
        S_.Ask.InputText(S_.Texts.LangText("Captions", "New gallery"),
                         S_.Texts.LangText("Messages", "Please enter galley name"));
    // An empty name creates nothing.
    if (name.empty())
        return;
    // The identity changes only once the row exists, so a failed insert leaves the
    // open gallery as it was.
    const std::string id = NewGalleryId();
    S_.State.Store().InsertGallery(id, name);
    S_.State.GalleryName = name;
    S_.State.GalleryId = id;
    ResetForNewGallery();
    if (FillNew_) {
        // The filled document is stored at once and recorded as StoredSettings, so the first save
        // merges against it.
        FillNew_(S_.State.GalleryIni, name);
        const std::string settings = S_.State.GalleryIni.SaveToString();
        S_.State.Store().StoreGallerySettings(id, settings);
        S_.State.StoredSettings = settings;
    }
    // Set again because ResetForNewGallery put the generic "New gallery" caption in the title.
    S_.View.SetTitle(S_.State.GalleryName);
    S_.View.ShowPage(Page::MainGallery);
}

void GalleryProjects::ResetForNewGallery() {
    // Both the document and its merge base are emptied, so a later save carries nothing over from
    // the previous gallery.
    S_.State.GalleryIni.Clear();
    S_.State.StoredSettings.clear();
    S_.Editor.ShowFirstPageButtonOnly();
    S_.Editor.SetPageOffset(0);
    S_.Editor.DisableForNewGallery();
    S_.Editor.LoadPageThumbs();
    S_.View.SetProgress(0);
    S_.View.SetTitle(S_.Texts.LangText("Captions", "New gallery"));
}

void GalleryProjects::RenameGallery() {
    if (!SelectedEntry())
        return;
    // A non-const reference, because the list entry itself takes the new name.
    GalleryListEntry& entry = Entries_[static_cast<std::size_t>(Selected_)];
    const std::string name = S_.Ask.InputTextWith(
        S_.Texts.LangText("Captions", "Rename gallery"),
        S_.Texts.LangText("Messages", "Please enter new gallery name"), entry.Name);
    if (name.empty())
        return;
    S_.State.Store().RenameGallery(entry.Id, name);
    // The open gallery goes by its new name at once (the editor's title too).
    if (entry.Id == S_.State.GalleryId && entry.Name == S_.State.GalleryName)
        S_.State.GalleryName = name;
    entry.Name = name;
    ShowList();
}

void GalleryProjects::DeleteGallery() {
    const GalleryListEntry* entry = SelectedEntry();
    if (!entry)
        return;
    // The question says what goes, so two galleries of one name are told apart.
    const std::string made = GalleryIdMadeText(entry->Id);
    // An Id that is not a day count gives an empty made text, and then the question is asked
    // without the date.
    const std::string question =
        made.empty()
            ? FormatText(S_.Texts.LangText("Messages",
                                           "Delete the gallery \"%s\" with its %d "
                                           "pictures and texts? This cannot be undone."),
                         {entry->Name, std::to_string(entry->Pictures)})
            : FormatText(S_.Texts.LangText("Messages", "Delete the gallery \"%s\" made %s with "
                                                       "its %d pictures and texts? This cannot be "
                                                       "undone."),
                         {entry->Name, made, std::to_string(entry->Pictures)});
    if (!S_.Ask.ConfirmDefaultNoTitled(S_.Texts.LangText("Captions", "Delete gallery"), question))
        return;
    S_.State.Store().DeleteGallery(entry->Id);
    // The gallery's password entry is deleted with it, under the same Id.
    S_.Passwords.Delete(entry->Id);
    Entries_.erase(Entries_.begin() + Selected_);
    Selected_ = -1;
    ShowList();
    S_.View.ShowPreview({});
    S_.State.GalleryName.clear();
    S_.State.GalleryId.clear();
    ResetForNewGallery();
}

void GalleryProjects::LoadGallery() {
    const GalleryListEntry* entry = SelectedEntry();
    if (!entry)
        return;
    // Loaded anew unless it is the open gallery under its open name; the Id tells
    // apart galleries of the same name.
    const bool otherGallery =
        entry->Id != S_.State.GalleryId || entry->Name != S_.State.GalleryName;
    if (otherGallery) {
        S_.View.ShowPreview({});
        // Read before the identity changes, so a failed read cannot leave one
        // gallery's settings under another gallery's Id.
        const auto settings = S_.State.Store().LoadGallerySettings(entry->Id);
        // Missing settings alone is not an error, since a gallery may exist without them; only a
        // missing row throws.
        if (!settings && !S_.State.Store().GalleryExists(entry->Id))
            throw Error("The gallery \"" + entry->Name + "\" does not exist any more.");
        S_.State.GalleryId = entry->Id;
        S_.State.GalleryName = entry->Name;
        S_.View.SetTitle(S_.State.GalleryName);
        S_.State.GalleryIni.Clear();
        if (settings)
            S_.State.GalleryIni.LoadFromStream(*settings);
        S_.State.StoredSettings = settings.value_or(std::string());
        // The page buttons follow LastPage of the newly loaded document, and the editor starts at
        // the first page.
        S_.Editor.RefreshPageButtons();
        S_.Editor.SetPageOffset(0);
    } else {
        S_.View.SetTitle(S_.State.GalleryName); // it may have been renamed since it was opened
    }
    S_.Editor.UpdateRunButton();
    S_.Editor.LoadPageThumbs();
    S_.View.SetBusy(false);
    S_.View.ShowPage(Page::MainGallery);
    S_.Editor.SelectFirstCell();
}

void GalleryProjects::Reopen(const OpenPlace& place) {
    if (place.GalleryId.empty())
        return;
    // Searches the list already loaded, so ListGalleries must have run before.
    const auto found = std::find_if(Entries_.begin(), Entries_.end(),
                                    [&](const auto& entry) { return entry.Id == place.GalleryId; });
    if (found == Entries_.end())
        return;
    Selected_ = static_cast<int>(found - Entries_.begin());
    LoadGallery();
    S_.Editor.GoToEditorPage(place.EditorPage);
    // LoadGallery shows the editor; going back to the galleries page relists, so the opened
    // gallery is marked and previewed.
    if (place.Shown == Page::Projects) {
        ListGalleries();
        S_.View.ShowPage(Page::Projects);
        S_.View.SetTitle(S_.View.GalleriesCaption());
    } else if (place.Shown != Page::MainGallery) {
        S_.View.ShowPage(place.Shown);
    }
}

void GalleryProjects::SaveGallerySettings() {
    AppState& state = S_.State;
    S_.Editor.StoreTypedTexts();
    // With no gallery open, only the page count is written into the document and nothing is
    // stored.
    if (state.GalleryId.empty()) {
        state.GalleryIni.WriteInteger("Gallery", "LastPage", S_.Editor.LastVisiblePage());
        return;
    }
    GalleryStore& store = state.Store();
    // Read, merge and write as one: another program saving the same gallery meanwhile
    // keeps its changes, and this program's are never half stored.
    TSQLiteTransaction transaction(store.Database());
    // Pages of twelve pictures, rounded up: a highest number of 12 gives 1 page and 13 gives 2.
    const int picturePages = (store.HighestPictureNumber(state.GalleryId) + 11) / 12;
    // LastPage never drops below the pages that hold stored pictures, even when fewer buttons are
    // visible.
    state.GalleryIni.WriteInteger("Gallery", "LastPage",
                                  std::max(S_.Editor.LastVisiblePage(), picturePages));
    const auto theirs = store.LoadGallerySettings(state.GalleryId);
    if (!theirs && !store.GalleryExists(state.GalleryId))
        throw Error("The gallery \"" + state.GalleryName +
                    "\" does not exist any more: another program deleted it.");
    const std::string mine = state.GalleryIni.SaveToString();
    // MergeSettingsText gets the last stored text, this program's document and the database's
    // current text, in that order.
    const std::string merged =
        MergeSettingsText(state.StoredSettings, mine, theirs.value_or(std::string()));
    // An empty merge result leaves the stored row unchanged.
    if (!merged.empty())
        store.StoreGallerySettings(state.GalleryId, merged);
    // The commit comes before memory is updated, so a failure before it leaves StoredSettings as
    // it was.
    transaction.Commit();
    // The document is reloaded only when the merge result differs from this program's document.
    if (merged != mine)
        state.GalleryIni.LoadFromStream(merged);
    state.StoredSettings = merged;
}

void GalleryProjects::StoreOpenGallery() {
    if (S_.State.GalleryIsOpen())
        SaveGallerySettings();
}

void GalleryProjects::EditorAction() {
    S_.View.ShowPage(Page::MainGallery);
    S_.View.SetTitle(S_.State.GalleryIsOpen() ? S_.State.GalleryName
                                              : S_.Texts.LangText("Captions", "New gallery"));
}

} // namespace picturon

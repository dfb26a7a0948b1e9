/*
 * Fake main window that serves as the RunWindow, GalleriesView and EditorLink all at once, on top
 * of FakeWindow's placement. Most calls append a short text to events, so tests can compare the
 * exact order of calls or check for one with Saw. Calls that carry data also keep it in a field,
 * and the query methods return fields that a test can preset. ShowPreview and
 * SetGalleryButtonsEnabled only store their argument, so they never appear in events.
 */
#pragma once

#include "EditorLink.h"
#include "FakeFormWindow.h"
#include "GalleriesView.h"
#include "RunWindow.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// Records, in order, what the program asks of the main window.
struct FakeMainWindow : FakeWindow,
                        picturon::RunWindow,
                        picturon::GalleriesView,
                        picturon::EditorLink {
    // In call order, one entry per logged call.
    std::vector<std::string> events;
    std::vector<picturon::GalleryListEntry> list;
    // Stays -1 until ShowGalleryList is called.
    int listSelection = -1;
    std::vector<picturon::PreviewEntry> preview;
    bool galleryButtons = false;
    std::string title;
    picturon::Page page = picturon::Page::MainGallery;
    int lastVisiblePage = 1;
    int editorPage = 1;
    picturon::ProgramOptions applied;
    std::filesystem::path donation;

    void Log(std::string event) { events.push_back(std::move(event)); }
    // Checks only that the event occurred somewhere, not where it falls in the order.
    bool Saw(const std::string& event) const {
        return std::find(events.begin(), events.end(), event) != events.end();
    }

    // RunWindow
    void ShowSplash() override { Log("splash"); }
    void SetSplashProgress(int percent) override { Log("splash " + std::to_string(percent)); }
    void CloseSplash() override { Log("close splash"); }
    void Pause(int ms) override { Log("pause " + std::to_string(ms)); }
    void AcceptDroppedFiles() override { Log("accept drops"); }
    // Keeps the options and donation file so a test can inspect what was applied.
    void ApplyOptions(const picturon::ProgramOptions& options,
                      const std::filesystem::path& donationFile) override {
        applied = options;
        donation = donationFile;
        Log("apply options");
    }
    void PreparePages() override { Log("prepare pages"); }
    void DockTitleBar() override { Log("dock title bar"); }
    void HideIdColumn() override { Log("hide id column"); }
    // Writes the same donation field as ApplyOptions, so the later of the two calls wins.
    void ApplyLanguage(const std::filesystem::path& donationFile) override {
        donation = donationFile;
        Log("apply language");
    }

    // GalleriesView
    void SetProgress(int percent) override { Log("progress " + std::to_string(percent)); }
    void SetBusy(bool busy) override { Log(busy ? "busy" : "normal"); }
    void ShowGalleryList(const std::vector<picturon::GalleryListEntry>& galleries,
                         int selected) override {
        list = galleries;
        listSelection = selected;
        Log("list");
    }
    void ShowPreview(const std::vector<picturon::PreviewEntry>& entries) override {
        preview = entries;
    }
    void SetGalleryButtonsEnabled(bool enabled) override { galleryButtons = enabled; }
    void SetTitle(const std::string& text) override {
        title = text;
        Log("title " + text);
    }
    std::string GalleriesCaption() const override { return "Galleries"; }
    void ShowPage(picturon::Page p) override {
        page = p;
        // Indexed by Page's integer value, so the order of these names must follow the order of
        // the enum's values.
        const char* names[] = {"editor", "help", "about", "options", "galleries"};
        Log(std::string("page ") + names[static_cast<int>(p)]);
    }
    picturon::Page PageShown() const override { return page; }

    // EditorLink
    int LastVisiblePage() const override { return lastVisiblePage; }
    void RefreshPageButtons() override { Log("refresh page buttons"); }
    // Resets lastVisiblePage, so a later LastVisiblePage call reflects the change.
    void ShowFirstPageButtonOnly() override {
        lastVisiblePage = 1;
        Log("first page button only");
    }
    void SetPageOffset(int offset) override { Log("page offset " + std::to_string(offset)); }
    void DisableForNewGallery() override { Log("disable for new gallery"); }
    void UpdateRunButton() override { Log("update run button"); }
    void LoadPageThumbs() override { Log("load page thumbs"); }
    void SelectFirstCell() override { Log("select first cell"); }
    int ShownEditorPage() const override { return editorPage; }
    // Updates editorPage, so ShownEditorPage follows the last page chosen.
    void GoToEditorPage(int number) override {
        editorPage = number;
        Log("editor page " + std::to_string(number));
    }
};

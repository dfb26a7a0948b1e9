#pragma once

#include "AppState.h"
#include "GalleryActions.h"
#include "GalleryDialog.h"
#include "PasswordKeeper.h"
#include "Publisher.h"

#include <filesystem>
#include <functional>

namespace picturon {

// The editor page's Publish button: the open gallery created and uploaded as its stored
// settings say, with the password the keyring keeps, without opening the settings dialog.
class EditorPublish {
public:
    struct Services {
        AppState& State;
        GalleryActions& Gallery; // stores a fingerprint the user accepted
        Prompter& Ask;
        const Translator& Texts;
        PasswordKeeper& Passwords;
        JobRunner& Jobs;
        std::function<void(int percent)> Progress;
        // Told when a publish starts and once it has ended: the button and Cancel follow.
        std::function<void()> Changed;
        std::function<void(const std::filesystem::path&)> OpenFile;
    };

    EditorPublish(Services services, GalleryDialog::Folders folders);

    // pageCount: the pages the editor shows, once it has stored the selected picture's texts.
    void PublishClick(int pageCount);
    void CancelClick();
    // Waiting for the keyring or publishing.
    bool Running() const { return Waiting_ || Publish_.Running(); }

private:
    Services S_;
    GalleryDialog::Folders F_;
    Publisher Publish_;
    bool Waiting_ = false;
    bool CancelledWhileWaiting_ = false;
};

} // namespace picturon

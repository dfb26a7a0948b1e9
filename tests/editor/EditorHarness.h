#pragma once

#include "AppState.h"
#include "Editor.h"
#include "FakeEditorWindow.h"
#include "FakePrompter.h"
#include "GalleryProjects.h"
#include "ImageFixtures.h"
#include "JpegCodec.h"
#include "TempDir.h"

#include <filesystem>
#include <string>

// A real database in a temporary folder, the editor and the gallery operations wired
// as the program wires them, and a recording window.
struct FixedClock : picturon::Clock {
    std::chrono::system_clock::time_point now =
        std::chrono::system_clock::time_point(std::chrono::milliseconds(1700000000000));
    std::chrono::system_clock::time_point Now() const override { return now; }
};

class EditorHarness {
public:
    EditorHarness() {
        state.OpenDatabase(dir / "Picturon.db");
        editor.Connect(projects);
    }

    std::string NewGallery(const std::string& name) {
        prompter.inputAnswers.push_back(name);
        clock.now += std::chrono::milliseconds(1);
        projects.NewGallery();
        return state.GalleryId;
    }

    // A real JPEG file of the given size; returns its path.
    std::filesystem::path Jpeg(const std::string& name, int width = 64, int height = 48) {
        const auto path = dir / name;
        fixtures::WriteBytes(path, picturon::EncodeJpeg(fixtures::Pattern(width, height), 85));
        return path;
    }

    std::string Settings() {
        return state.Store().LoadGallerySettings(state.GalleryId).value_or("");
    }

    TempDir dir;
    picturon::AppState state;
    FakeEditorWindow window;
    FakePrompter prompter;
    picturon::Translator texts;
    FixedClock clock;
    picturon::SessionPasswordStore passwords;
    picturon::Editor editor{state, window, prompter, texts};
    picturon::GalleryProjects projects{
        {state, window, editor, prompter, texts, clock, passwords, '.'}};
};

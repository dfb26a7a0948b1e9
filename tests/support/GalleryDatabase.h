#pragma once

#include "GalleryStore.h"

#include <filesystem>
#include <random>
#include <string>
#include <vector>

// A gallery database file as the program writes it: each gallery named gets a few
// pictures of photo size, so the file is mostly chains of picture pages.
inline void MakeGalleryDatabase(const std::filesystem::path& file,
                                const std::vector<std::string>& names, int picturesEach = 4) {
    picturon::TSQLiteDatabase db(file);
    picturon::GalleryStore store(db);
    store.EnsureTables();
    std::mt19937 random(7);
    for (const std::string& name : names) {
        const std::string id = "1." + std::to_string(store.SelectGalleries().size() + 1);
        store.InsertGallery(id, name);
        for (int num = 1; num <= picturesEach; ++num) {
            std::string picture(60000, '\0');
            for (char& c : picture)
                c = static_cast<char>(random());
            store.StorePictureRow(id, num, picture, picture.substr(0, 900));
        }
    }
}

// The names of the galleries the file holds, in the order they were made.
inline std::vector<std::string> GalleryNames(const std::filesystem::path& file) {
    picturon::TSQLiteDatabase db(file);
    std::vector<std::string> names;
    for (const auto& gallery : picturon::GalleryStore(db).SelectGalleries())
        names.push_back(gallery.Name);
    return names;
}

#pragma once

namespace picturon {

// What the editor needs of the gallery operations: starting a new gallery when
// pictures arrive while none is open, and storing the open gallery's settings.
class GalleryActions {
public:
    virtual ~GalleryActions() = default;
    virtual void NewGallery() = 0;
    virtual void SaveGallerySettings() = 0;
};

} // namespace picturon

#pragma once

#include "OutputFolder.h"
#include "PageGenerator.h"
#include "PictureExport.h"

#include <string>
#include <vector>

namespace picturon {

// How a gallery's pages look: each style writes the pages of a create run, and the
// pictures they show through the run's picture export.
class PageStyle {
public:
    // What a style writes with: the run's inputs, its output folder and picture export.
    struct Parts {
        const PageGenerator::Inputs& Inputs;
        OutputFolder& Output;
        PictureExport& Pictures;
    };

    virtual ~PageStyle() = default;
    // Writes the page of that number and language and every file it needs.
    virtual void Generate(int page, int language) = 0;
    // What the pages warn about (colours hard to read and the like).
    virtual std::vector<std::string> Warnings() const { return {}; }
};

} // namespace picturon

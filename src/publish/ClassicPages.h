#pragma once

#include "PageStyle.h"

#include <string>
#include <vector>

namespace picturon {

// The classic page style: one HTML page per gallery page and language with its style
// sheet and script inside, a thumbnail column, one large picture cell and a window for
// the enlarged picture; JPEG pictures padded to their boxes.
class ClassicPages : public PageStyle {
public:
    explicit ClassicPages(Parts parts);

    void Generate(int page, int language) override;

    // The lines of a page, as Generate writes them (its pictures are exported too).
    std::vector<std::string> PageLines(int page, int language);

private:
    std::string LanguageSwitchEntry(int language);
    // Beside the copyright, when the gallery offers its originals.
    std::string DownloadLink(int language) const;

    Parts P_;
};

} // namespace picturon

/*
 * Supplies a gallery's frame. It lists the frame folders and picks one by name. It gives the HTML
 * lines a page puts around its picture for frame style 1 or 2, copies the eight pieces into the
 * output once a run, and places the pieces for the preview.
 */
#include "Frames.h"

#include "AsciiText.h"
#include "FileIO.h"
#include "OutputFolder.h"

namespace picturon {

namespace fs = std::filesystem;

std::vector<std::string> ListFrames(const fs::path& folder) {
    std::vector<std::string> frames;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    // A listing error, a missing folder among them, ends the loop and returns what was gathered so
    // far.
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code kind;
        if (!name.empty() && name.front() != '.' && it->is_directory(kind) && !it->is_symlink(kind))
            frames.push_back(name);
    }
    return frames;
}

std::vector<std::string> FrameOpeningLines(int frame) {
    // Style 1 is a three by three table: its outer cells show the pieces from frame/ and its
    // middle cell holds the picture, and the closing lines end that row and add the bottom one.
    if (frame == 1)
        return {
            "<br>",
            "<table border=\"0\" align=\"center\" cellspacing=\"0\" cellpadding=\"0\" "
            "bgcolor=\"#FFFFFF\">",
            "<tr><td><img src=\"frame/tl.jpg\"></td><td background=\"frame/tc.jpg\"></td><td><img "
            "src=\"frame/tr.jpg\"></td></tr>",
            "<tr><td background=\"frame/ml.jpg\"></td><td>"};
    if (frame == 2)
        return {"<font size=\"1\">&nbsp;<br></font>",
                "<table border=\"3\" align=\"center\" cellspacing=\"0\" cellpadding=\"0\" "
                "bgcolor=\"#FFFFFF\">",
                "<tr><td>"};
    return {};
}

std::vector<std::string> FrameClosingLines(int frame) {
    if (frame == 1)
        return {
            "</td><td background=\"frame/mr.jpg\"></td></tr>",
            "<tr><td><img src=\"frame/bl.jpg\"></td><td background=\"frame/bc.jpg\"></td><td><img "
            "src=\"frame/br.jpg\"></td></tr>",
            "</table>"};
    if (frame == 2)
        return {"</td></tr></table>"};
    return {};
}

std::string ChooseFrame(const std::vector<std::string>& frames, const std::string& frameName) {
    for (const auto& frame : frames)
        if (EqualsIgnoreCase(frame, frameName))
            return frame;
    return frames.empty() ? std::string() : frames.front();
}

void WriteFrameFiles(OutputFolder& output, const fs::path& frameFolder) {
    std::error_code error;
    for (const char* piece : FramePieces) {
        const std::string file = std::string("frame/") + piece;
        if (output.WrittenThisRun(file) || !fs::is_regular_file(frameFolder / piece, error))
            continue;
        output.Write(file, ReadWholeFile(frameFolder / piece));
    }
}

std::array<PiecePlace, 8> FramePreviewLayout(const std::array<PieceSize, 8>& s, int left, int top) {
    // Example at 0,0 with TL 10x8, TC 40x8, TR 10x8 and ML 10x30: TC sits at 10,0, TR at 50,0, ML
    // at 0,8 and MR at 50,8, and BL, BC and BR sit at 0, 10 and 50 across 38. The bottom row's top
    // comes from the left column alone.
    enum { TL, TC, TR, ML, MR, BL, BC, BR };
    std::array<PiecePlace, 8> p;
    p[TL] = {left, top};
    p[TC] = {p[TL].Left + s[TL].Width, top};
    p[TR] = {p[TC].Left + s[TC].Width, top};
    p[ML] = {left, p[TL].Top + s[TL].Height};
    p[MR] = {p[TR].Left, p[TR].Top + s[TR].Height};
    p[BL] = {left, p[ML].Top + s[ML].Height};
    p[BC] = {p[TC].Left, p[BL].Top};
    p[BR] = {p[TR].Left, p[BC].Top};
    return p;
}

} // namespace picturon

#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace picturon {

// The eight pieces of a graphic frame, in the order they are loaded and written.
inline constexpr std::array<const char*, 8> FramePieces = {"tl.jpg", "tc.jpg", "tr.jpg", "ml.jpg",
                                                           "mr.jpg", "bl.jpg", "bc.jpg", "br.jpg"};

// The frames found in the folder: its sub-folders, in the order the system lists
// them, except those whose name begins with "."; a missing folder gives none.
std::vector<std::string> ListFrames(const std::filesystem::path& folder);

// The frame a gallery uses: the listed frame named frameName (letter case ignored),
// else the first listed one; empty when none is listed. Only a listed name is ever
// returned, so a name from a settings text cannot lead out of the frames folder.
std::string ChooseFrame(const std::vector<std::string>& frames, const std::string& frameName);

// The lines a page holds around its picture: frame 1 graphic, 2 HTML, 0 none.
std::vector<std::string> FrameOpeningLines(int frame);
std::vector<std::string> FrameClosingLines(int frame);

class OutputFolder;

// Writes the pieces of the frame folder into frame/ of the output, each once a run, so
// the first page of a run decides the frame of the whole gallery. A missing piece
// writes no file; pieces are copied byte for byte.
void WriteFrameFiles(OutputFolder& output, const std::filesystem::path& frameFolder);

// Where the preview shows each piece, from the pieces' sizes, with the top left corner
// at origin: corners and edges in a ring, each at its own size.
struct PiecePlace {
    int Left = 0, Top = 0;
    friend bool operator==(const PiecePlace&, const PiecePlace&) = default;
};
struct PieceSize {
    int Width = 0, Height = 0;
};
std::array<PiecePlace, 8> FramePreviewLayout(const std::array<PieceSize, 8>& sizes, int left,
                                             int top);

} // namespace picturon

#include "CellGrid.h"

#include <algorithm>
#include <utility>

namespace picturon {

namespace {

// Cells this large are worth the buttons' words giving way, not larger ones.
constexpr int CellsBeforeWords = 150;

CellGrid Largest(const CellRoom& room, int rightWidth) {
    const int width =
        std::min(room.pageWidth * 45 / 100, room.pageWidth - rightWidth - room.leastMiddle);
    // The gauge below, and a margin above and below the cells' panel.
    const int height = room.pageHeight - room.gauge - 2 * CellGrid::Margin;
    CellGrid best;
    best.cell = 0;
    for (const auto& [columns, rows] : {std::pair{2, 6}, {3, 4}, {4, 3}}) {
        CellGrid grid{columns, rows, 0};
        const int across = (width - 4 * CellGrid::Margin) / columns - CellGrid::Gap;
        const int down = (height - CellGrid::Margin) / rows - CellGrid::Gap;
        grid.cell = std::min({across, down, CellGrid::Largest});
        if (grid.cell > best.cell)
            best = grid;
    }
    if (best.cell < CellGrid::Smallest)
        return CellGrid{};
    return best;
}

} // namespace

CellGrid FitCellGrid(const CellRoom& room) {
    const CellGrid words = Largest(room, room.rightWithWords);
    const CellGrid icons = Largest(room, room.rightIconsOnly);
    return words.cell >= std::min(icons.cell, CellsBeforeWords) ? words : icons;
}

} // namespace picturon

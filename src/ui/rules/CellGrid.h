#pragma once

namespace picturon {

// What the editor page offers its cells: the page's size, the button column's width with
// and without the buttons' words, the width the big view and the texts keep at least,
// and the height of the gauge below the cells.
struct CellRoom {
    int pageWidth = 0;
    int pageHeight = 0;
    int rightWithWords = 0;
    int rightIconsOnly = 0;
    int leastMiddle = 400;
    int gauge = 40;
};

// The twelve cells in columns x rows, numbered row by row, each cell pixels square, with
// the selection frame's room around each.
struct CellGrid {
    static constexpr int Smallest = 48, Largest = 220;
    static constexpr int Gap = 8, Margin = 4;

    int columns = 2;
    int rows = 6;
    int cell = Smallest;

    int Step() const { return cell + Gap; }
    // The cells' panel and the left column that holds it and the gauge.
    int Width() const { return columns * Step() + Margin; }
    int Height() const { return rows * Step() + Margin; }
    int LeftWidth() const { return Width() + 3 * Margin; }
    // The top left corner of cell 1 to 12 in the cells' panel.
    int X(int cellNumber) const { return Margin + (cellNumber - 1) % columns * Step(); }
    int Y(int cellNumber) const { return Margin + (cellNumber - 1) / columns * Step(); }
};

// The grid with the largest cells that fits: the cells take no more than 45 % of the
// page's width and leave the big view its least width beside the button column. The
// buttons keep their words unless that costs the cells size they need (150 pixels, or
// what they would get without the words when less). A page too small for anything
// larger gets two columns of six cells of 48 pixels.
CellGrid FitCellGrid(const CellRoom& room);

} // namespace picturon

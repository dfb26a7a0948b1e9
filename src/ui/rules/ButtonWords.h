#pragma once

#include <vector>

namespace picturon {

// How wide a button is showing its icon alone, and with its word beside the icon.
struct ButtonWidths {
    int iconOnly = 0;
    int withWord = 0;
};

// Buttons standing in rows and columns; each column is as wide as its widest button,
// spacing apart, inside margins (both sides together).
struct ButtonGrid {
    std::vector<std::vector<ButtonWidths>> rows;
    int spacing = 0;
    int margins = 0;
};

struct ButtonColumn {
    bool words = false;
    int width = 0;                         // the column the grids stand in
    std::vector<std::vector<int>> columns; // each grid's column widths, in the style chosen
};

// The buttons show their words when every grid, with words, fits the available width;
// otherwise icons alone. The column is as wide as its widest grid, and at least least.
ButtonColumn FitButtonColumn(int available, const std::vector<ButtonGrid>& grids, int least);

} // namespace picturon

/*
 * Decides whether button grids show words by measuring every grid with words first and falling
 * back to icons alone. Each grid's column widths are the widest button in each column, and rows
 * may differ in length.
 */
#include "ButtonWords.h"

#include <algorithm>
#include <cstddef>

namespace picturon {

namespace {

std::vector<int> ColumnWidths(const ButtonGrid& grid, bool words) {
    std::vector<int> columns;
    for (const auto& row : grid.rows)
        for (std::size_t c = 0; c < row.size(); ++c) {
            // A row longer than any before adds columns, starting at zero width.
            if (columns.size() <= c)
                columns.resize(c + 1, 0);
            columns[c] = std::max(columns[c], words ? row[c].withWord : row[c].iconOnly);
        }
    return columns;
}

int GridWidth(const ButtonGrid& grid, const std::vector<int>& columns) {
    int width = grid.margins;
    for (const int column : columns)
        width += column;
    if (!columns.empty())
        width += grid.spacing * static_cast<int>(columns.size() - 1);
    return width;
}

} // namespace

ButtonColumn FitButtonColumn(int available, const std::vector<ButtonGrid>& grids, int least) {
    const auto place = [&](bool words) {
        ButtonColumn column{words, least, {}};
        for (const auto& grid : grids) {
            column.columns.push_back(ColumnWidths(grid, words));
            column.width = std::max(column.width, GridWidth(grid, column.columns.back()));
        }
        return column;
    };
    ButtonColumn withWords = place(true);
    bool fits = true;
    for (std::size_t g = 0; g < grids.size(); ++g)
        fits = fits && GridWidth(grids[g], withWords.columns[g]) <= available;
    return fits ? withWords : place(false);
}

} // namespace picturon

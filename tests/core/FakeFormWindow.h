/*
 * Fake FormWindow whose placement and colour are public fields: setters write them, getters return
 * them, Maximize only sets the flag, and the screen size never changes.
 */
#pragma once

#include "FormWindow.h"

// A window's placement as plain fields, on a screen of 1921 x 1081.
struct FakeWindow : picturon::FormWindow {
    // Defaults are a 300 by 200 window at the origin, not maximised.
    int left = 0, top = 0, width = 300, height = 200;
    bool maximized = false;
    std::int32_t color = 0;
    int Left() const override { return left; }
    int Top() const override { return top; }
    int Width() const override { return width; }
    int Height() const override { return height; }
    bool IsMaximized() const override { return maximized; }
    std::int32_t Color() const override { return color; }
    int ScreenWidth() const override { return 1921; }
    int ScreenHeight() const override { return 1081; }
    void SetLeft(int v) override { left = v; }
    void SetTop(int v) override { top = v; }
    void SetWidth(int v) override { width = v; }
    void SetHeight(int v) override { height = v; }
    void Maximize() override { maximized = true; }
    void SetColor(std::int32_t v) override { color = v; }
};

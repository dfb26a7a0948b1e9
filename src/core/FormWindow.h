#pragma once

#include <cstdint>

namespace picturon {

// What the settings document needs of a window to store and restore its placement.
class FormWindow {
public:
    virtual ~FormWindow() = default;

    virtual int Left() const = 0;
    virtual int Top() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool IsMaximized() const = 0;
    virtual std::int32_t Color() const = 0;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;

    virtual void SetLeft(int) = 0;
    virtual void SetTop(int) = 0;
    virtual void SetWidth(int) = 0;
    virtual void SetHeight(int) = 0;
    virtual void Maximize() = 0;
    virtual void SetColor(std::int32_t) = 0;
};

} // namespace picturon

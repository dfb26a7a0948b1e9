#pragma once

namespace picturon {

// The main window's progress gauge and busy cursor.
class ProgressAndCursor {
public:
    virtual ~ProgressAndCursor() = default;
    virtual void SetProgress(int percent) = 0;
    virtual void SetBusy(bool busy) = 0;
};

// Shows the busy cursor for the lifetime of the object, also when an error leaves early.
class BusyCursor {
public:
    explicit BusyCursor(ProgressAndCursor& ui) : Ui_(ui) { Ui_.SetBusy(true); }
    ~BusyCursor() { Ui_.SetBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    ProgressAndCursor& Ui_;
};

} // namespace picturon

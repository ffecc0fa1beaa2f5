#pragma once
// Measures a font on a thread of its own while the window's controls are made. The first text
// measurement of a process fills the toolkit's font database and finds the face's fallbacks
// (some milliseconds, kept for every thread); done beside the controls, the window's scaling to
// the screen finds them ready. The face itself is loaded again by the GUI thread, as each
// thread keeps its own.

#include <QFont>
#include <thread>

class FontWarmUp {
public:
    explicit FontWarmUp(const QFont& font);
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

private:
    std::thread measurer_;
};

#pragma once
// Measures a font on a thread of its own while the window's controls are made. The first text
// measurement of a process fills the toolkit's font database and finds the face's fallbacks
// (some milliseconds, kept for every thread); done beside the controls, the window's scaling to
// the screen finds them ready. The face itself is loaded again by the GUI thread, as each
// thread keeps its own.

#include <QFont>
#include <atomic>
#include <memory>
#include <thread>

class FontWarmUp {
public:
    explicit FontWarmUp(const QFont& font);
    // Waits for a measurement under way. One not begun by now is called off: on a busy machine
    // the thread may not have been given a processor yet, and the window would wait for it.
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

private:
    // Set by whichever comes first: the thread as it begins, or the destructor.
    std::shared_ptr<std::atomic<bool>> claimed_;
    std::thread measurer_;
};

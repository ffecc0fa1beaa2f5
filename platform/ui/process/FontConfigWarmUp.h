#pragma once
// Reads the system's font configuration on a thread of its own while the toolkit connects to
// the display. Reading it (some hundred XML files and the font caches) is the largest single
// cost of the first text measurement, and nothing else at start-up depends on it; done side by
// side, the window appears sooner.

#include <thread>

class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp() { wait(); }
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    // Returns once the configuration is read. Called before the first text is measured: a
    // second reader started meanwhile would read it all again rather than wait.
    void wait();

private:
    std::thread reader_;
};

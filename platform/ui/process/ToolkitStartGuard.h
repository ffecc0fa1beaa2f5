#pragma once
// While it lives, the toolkit's start-up is watched: when the toolkit cannot start (most often
// because there is no display to open a window on), it would print several lines about its
// plugins and abort with a core dump. Instead the program prints one line that says what is
// missing and ends with exit code 1. The toolkit's other start-up messages pass as usual.

class ToolkitStartGuard {
public:
    explicit ToolkitStartGuard(const char* programName);
    ~ToolkitStartGuard();
    ToolkitStartGuard(const ToolkitStartGuard&) = delete;
    ToolkitStartGuard& operator=(const ToolkitStartGuard&) = delete;
};

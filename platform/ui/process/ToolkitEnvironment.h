#pragma once
// The toolkit takes a few settings from the process's environment alone, and reads them once,
// while its application object is made (ToolkitScaling.h, ToolkitSharedMemory.h). What the
// player sets there is for its own toolkit: a program it starts (the browser, the sound server)
// must get the user's environment, or a browser built on the same toolkit would open unscaled
// on a high-density screen. So each such setting notes the user's own value first, and all are
// put back as the user had them once the toolkit has read them.

#include <QByteArray>
#include <optional>
#include <vector>

class ToolkitEnvironment {
public:
    // Sets `name` to `value`, noting what the user had (nothing, or a value).
    void set(const char* name, const char* value);
    // Puts every noted variable back as the user had it: the same value, or none.
    void restore();

private:
    struct Noted {
        const char* name;
        std::optional<QByteArray> userValue;
    };
    std::vector<Noted> noted_;
};

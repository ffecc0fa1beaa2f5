#include "platform/ui/process/ToolkitStartGuard.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

QtMessageHandler previousHandler = nullptr;
const char* program = "";
// Warnings are held back until the start has succeeded: when it fails, they only repeat in
// the toolkit's words what the one line says.
struct HeldMessage {
    QtMsgType type;
    const char* category;  // the toolkit's categories are static strings
    QString text;
};
std::vector<HeldMessage> held;

std::string describeMissingDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool hasX11 = x11 != nullptr && *x11 != '\0';
    const bool hasWayland = wayland != nullptr && *wayland != '\0';
    if (!hasX11 && !hasWayland)
        return "no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return std::string("the window could not be opened on the display \"") +
           (hasX11 ? x11 : wayland) + "\"";
}

void watchStart(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        held.push_back({type, context.category, text});
        return;
    }
    std::fprintf(stderr, "%s: %s\n", program, describeMissingDisplay().c_str());
    std::fflush(stderr);
    // The toolkit is half made: no clean-up can run safely now.
    std::_Exit(1);
}

}  // namespace

ToolkitStartGuard::ToolkitStartGuard(const char* programName) {
    program = programName;
    previousHandler = qInstallMessageHandler(watchStart);
}

ToolkitStartGuard::~ToolkitStartGuard() {
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& message : held)
        qt_message_output(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category),
                          message.text);
    held.clear();
}

/*
 * Builds a five-word hint property from the requested decorations and puts it on the native
 * window. askForDecorations checks that X11 is in use and the native window exists, then fills two
 * parallel bit masks, one for what the user may do and one for what the frame shows. It sends them
 * under the atom that atomNamed looks up, or returns without touching the property if a check or
 * the lookup fails.
 */
#include "platform/ui/form/WindowDecorations.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// The property's fields and bits, as window managers read them.
constexpr std::uint32_t kHintFunctions = 1u << 0;
constexpr std::uint32_t kHintDecorations = 1u << 1;

// Bit 0 is left out of both masks: by Motif convention it means everything, with the other bits
// then taken away.
constexpr std::uint32_t kFunctionResize = 1u << 1;
constexpr std::uint32_t kFunctionMove = 1u << 2;
constexpr std::uint32_t kFunctionMinimize = 1u << 3;
constexpr std::uint32_t kFunctionMaximize = 1u << 4;
constexpr std::uint32_t kFunctionClose = 1u << 5;

constexpr std::uint32_t kDecorationBorder = 1u << 1;
constexpr std::uint32_t kDecorationResizeHandles = 1u << 2;
constexpr std::uint32_t kDecorationTitle = 1u << 3;
constexpr std::uint32_t kDecorationMenu = 1u << 4;
constexpr std::uint32_t kDecorationMinimize = 1u << 5;
constexpr std::uint32_t kDecorationMaximize = 1u << 6;

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    // xcb hands over a malloc'd reply, so free must release it.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

void askForDecorations(QWidget& window, const WindowDecorations& decorations) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr ||
        !window.testAttribute(Qt::WA_WState_Created))
        return;
    xcb_connection_t* connection = x11->connection();
    // Moving and closing are asked for even without a title. With the default arguments functions
    // is 4 + 32 = 36 and frame is 2 + 8 + 16 = 26.
    std::uint32_t functions = kFunctionMove | kFunctionClose;
    std::uint32_t frame = kDecorationBorder;
    if (decorations.title) frame |= kDecorationTitle | kDecorationMenu;
    if (decorations.minimize) {
        functions |= kFunctionMinimize;
        frame |= kDecorationMinimize;
    }
    if (decorations.sizeable) {
        functions |= kFunctionResize;
        frame |= kDecorationResizeHandles;
        // A maximize request counts only for a sizeable window; on a fixed one it sets neither
        // bit.
        if (decorations.maximize) {
            functions |= kFunctionMaximize;
            frame |= kDecorationMaximize;
        }
    }
    // Flags, functions, decorations, input mode, status.
    const std::uint32_t hints[5] = {kHintFunctions | kHintDecorations, functions, frame, 0, 0};
    const xcb_atom_t atom = atomNamed(connection, "_MOTIF_WM_HINTS");
    if (atom == XCB_ATOM_NONE) return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), atom, atom, 32, 5, hints);
    // xcb buffers requests, so without this the change could wait for some later traffic.
    xcb_flush(connection);
}

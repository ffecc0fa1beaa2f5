#pragma once
// What a top-level window asks of an X11 window manager's frame (the _MOTIF_WM_HINTS property):
// the toolkit asks for resize handles and the resize function on every titled window, fixed in
// size or not, so a window that cannot be resized states its own. Nothing anywhere but on X11.

class QWidget;

struct WindowDecorations {
    bool title = true;      // a title bar, with the window menu and the close box
    bool minimize = false;  // a minimize box, and the window may be minimised
    bool maximize = false;  // a maximize box, and the window may be maximised
    bool sizeable = false;  // resize handles, and the window may be resized
};

// Replaces the toolkit's hints for `window`, a top-level window whose native window exists.
// Called before it is shown, the window manager takes them with the window; later, it follows
// their change.
void askForDecorations(QWidget& window, const WindowDecorations& decorations);

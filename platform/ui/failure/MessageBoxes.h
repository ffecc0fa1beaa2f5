#pragma once
// The two standard error boxes. Tests replace the presenter to see what would be shown
// without a modal loop.

#include <functional>
#include <string>

enum class MessageBoxKind {
    StartupFailure,  // captioned "Application Error", no owner, blocks every window
    HandlerFailure,  // captioned with the application title, owned by the application
};

struct MessageBoxRequest {
    MessageBoxKind kind;
    std::string caption;
    std::string text;
};

using MessageBoxPresenter = std::function<void(const MessageBoxRequest&)>;

// Shows the box and returns when it is dismissed.
void showErrorBox(const MessageBoxRequest& request);

// Dismisses every box on show as its OK button would, so that each showErrorBox returns once
// the caller is back in the box's event loop. For the end of the session.
void dismissErrorBoxes();

// Replaces how boxes are shown; an empty presenter restores the real boxes.
void setMessageBoxPresenter(MessageBoxPresenter presenter);

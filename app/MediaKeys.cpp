#include "app/MediaKeys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>
#include <memory>

#include "app/WindowControls.h"
#include "platform/desktop/MediaRequests.h"
#include "player/TForm1.h"

namespace {

using desktop::MediaRequest;
using desktop::PlayState;

struct MediaKey {
    Qt::Key key;
    MediaRequest request;
};

// Most keyboards' single play key sends XF86AudioPlay, and desktops take it as play/pause;
// answered as Play, it could never pause on a plain window manager.
constexpr MediaKey kMediaKeys[] = {
    {Qt::Key_MediaPlay, MediaRequest::PlayPause},
    {Qt::Key_MediaPause, MediaRequest::Pause},
    {Qt::Key_MediaTogglePlayPause, MediaRequest::PlayPause},
    {Qt::Key_MediaStop, MediaRequest::Stop},
    {Qt::Key_MediaNext, MediaRequest::Next},
    {Qt::Key_MediaPrevious, MediaRequest::Previous},
};

// The panel knows the state from the traffic it watches; the window asks, as PAWS does.
PlayState stateOf(TForm1& form) {
    if (form.MediaPlayer1 == nullptr) return PlayState::NoDisc;
    switch (form.MediaPlayer1->Mode()) {
        case mpPlaying:
            return PlayState::Playing;
        case mpPaused:
            return PlayState::Paused;
        default:
            return PlayState::Stopped;
    }
}

}  // namespace

void answerMediaKeys(TForm1& form) {
    QWidget* window = form.widget();
    if (window == nullptr) return;
    // One set of controls for all the keys; the shortcuts, and so the controls, go with the
    // window.
    auto controls = std::make_shared<WindowControls>(form);
    for (const MediaKey& each : kMediaKeys) {
        auto* shortcut = new QShortcut(QKeySequence(each.key), window);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(false);
        QObject::connect(shortcut, &QShortcut::activated,
                         [form = &form, controls, request = each.request] {
                             desktop::runMediaRequest(request, stateOf(*form), *controls);
                         });
    }
}

#pragma once
// Shared pieces of the window tests: forms that record which handler ran, the player's window
// over a fake CD drive, and helpers to load layouts.

#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/form/TForm.h"
#include "player/TForm1.h"
#include "tests/media/RecordingMci.h"

namespace uitest {

// A window whose handlers record their own names in `calls`.
class RecordingForm : public TForm {
public:
    explicit RecordingForm(const std::vector<std::string>& handlers = {});
    std::vector<std::string> calls;
};

// A fake "CDAudio" device with a disc in it, for the player window's media player to open.
struct FakeCdDrive {
    FakeCdDrive();
    fakemci::RecordingMci fake;
};

// The player's own window with its own fields and the real component classes, over a fake
// drive that outlives it (a base is built before and released after the window). Every
// handler that the window binds records its name in `calls` instead of running.
class RecordingPlayerForm : private FakeCdDrive, public TForm1 {
public:
    RecordingPlayerForm();
    std::vector<std::string> calls;
};

QString sourcePath(const QString& relative);
QString resourceFolder();

// The player's own layout, read with its own pictures and the player's component classes.
std::unique_ptr<RecordingPlayerForm> loadPlayerForm(TForm::TextHeightMeasure measure = {});

// Shows the window and waits until it can be grabbed.
void showAndExpose(TForm& form);

// Writes `text` as `name` into `dir` and returns its path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text);

// "<class>: <message>" of the exception that loading `text` raises; "" if it loads.
std::string loadError(const std::string& text, const std::vector<std::string>& handlers = {},
                      const QString& pictureFolder = resourceFolder());

// Width of `text` laid out as one line in `font`, as a label draws it.
int textWidth(const TFont& font, const QString& text);

QImage backgroundPicture();
QImage iconPicture(const QString& file);

}  // namespace uitest

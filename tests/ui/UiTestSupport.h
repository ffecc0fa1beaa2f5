#pragma once
// Shared pieces of the window tests: a form that records which handler ran, stand-ins for the
// two component classes that live outside the framework, and helpers to load layouts.

#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TForm.h"

namespace uitest {

// The handler names that the player layout binds.
extern const std::vector<std::string> kPlayerHandlers;

// A window whose handlers record their own names in `calls`.
class RecordingForm : public TForm {
public:
    explicit RecordingForm(const std::vector<std::string>& handlers = kPlayerHandlers);
    std::vector<std::string> calls;
};

// Registers TMediaPlayer and TGoToWeb stand-ins with the plain members the layout sets.
void registerStandIns();

QString sourcePath(const QString& relative);
QString resourceFolder();

// The player's own layout, read with its own pictures (stand-ins registered).
std::unique_ptr<RecordingForm> loadPlayerForm(TForm::TextHeightMeasure measure = {});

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

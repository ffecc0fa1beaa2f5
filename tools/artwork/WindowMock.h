#pragma once
// A rough picture of the whole player window built from the written resource files, to judge
// the artwork with the texts over it: background, icons through their masks, labels in their
// colours, and plain stand-ins for the two push buttons.

#include <QImage>
#include <QString>

class WindowMock {
public:
    // `resources` holds background.bmp and the five button icons. Needs a QGuiApplication
    // (fonts). Returns a null image if a file does not load.
    static QImage compose(const QString& resources);
};

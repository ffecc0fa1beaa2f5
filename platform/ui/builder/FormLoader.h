#pragma once
// Builds a window from its stored layout.

#include <QString>
#include <functional>

class TForm;

// Reads `layoutFile` (a plain path or a ":/..." resource), applies the root object's
// properties to `form`, creates each component with the form as owner in stored order, sets
// their properties, binds their events to the form's handlers by name and loads their pictures
// from `pictureFolder`; then scales the window to the screen, calls `afterRead` (if given) and
// runs the loaded hooks of the form and of each component in read order. `afterRead` is the
// place to give components settings that do not come from the layout.
//
// Layout faults raise EReadError as "<file name>:<line>: <message>"; a damaged picture raises
// EInvalidGraphic and a missing system timer EOutOfResources. Whatever was created before a
// failure stays owned by `form`.
void loadForm(TForm& form, const QString& layoutFile, const QString& pictureFolder,
              const std::function<void(TForm&)>& afterRead = {});

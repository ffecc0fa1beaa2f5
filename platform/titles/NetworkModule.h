#pragma once
// Loading the lookup's network side (Fetcher.h) from its module the first time it is needed.

#include <QString>
#include <memory>

#include "platform/titles/Fetcher.h"

namespace titles {

// Where the module is installed for the running program: beside its binary (a build folder),
// else in the program's own folder of the library directory, relative to the binary's; empty
// when it is in neither.
QString findNetworkModule();

// A fetcher from the module at `path`, or null with the reason in `problem`. The module stays
// loaded for the rest of the process.
std::unique_ptr<Fetcher> loadNetworkModule(const QString& path, QString& problem);

}  // namespace titles

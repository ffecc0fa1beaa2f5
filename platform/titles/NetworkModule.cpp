/*
 * Finds the network module's file and makes a fetcher from it; an empty path from
 * findNetworkModule is accepted by loadNetworkModule, which reports it as a problem like a failed
 * load.
 */
#include "platform/titles/NetworkModule.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace titles {

QString findNetworkModule() {
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString& folder : {here, here + QStringLiteral("/" RIZUR_INSTALLED_MODULE_FOLDER)}) {
        const QString path = folder + QStringLiteral("/" RIZUR_NETWORK_MODULE_NAME);
        if (QFileInfo(path).isFile()) return QFileInfo(path).canonicalFilePath();
    }
    return {};
}

std::unique_ptr<Fetcher> loadNetworkModule(const QString& path, QString& problem) {
    if (path.isEmpty()) {
        problem = QStringLiteral(RIZUR_NETWORK_MODULE_NAME " is not installed");
        return nullptr;
    }
    // RTLD_NOW makes an unresolved function fail here, with a message, rather than at its first
    // call.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        problem = path + QStringLiteral(" cannot be loaded: ") + QString::fromLocal8Bit(dlerror());
        return nullptr;
    }
    const auto make = reinterpret_cast<MakeFetcher>(dlsym(handle, kFetcherEntry));
    if (make == nullptr) {
        dlclose(handle);
        problem = path + QStringLiteral(" is not the player's network module");
        return nullptr;
    }
    // The handle is dropped without dlclose: the fetcher's code, its destructor included, lives in
    // the module and must stay mapped.
    return std::unique_ptr<Fetcher>(make());
}

}  // namespace titles

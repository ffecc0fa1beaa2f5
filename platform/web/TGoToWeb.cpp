#include "platform/web/TGoToWeb.h"

#include <QDesktopServices>
#include <QUrl>

bool TGoToWeb::OpenUrl() {
    const QUrl url(QString::fromStdString(Url), QUrl::StrictMode);
    // Only web addresses go out: a file path or another scheme in Url would make the desktop
    // open or run something local.
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https")) return false;
    return QDesktopServices::openUrl(url);
}

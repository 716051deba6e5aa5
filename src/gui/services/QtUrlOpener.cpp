#include "gui/services/QtUrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace cs48213::gui {

void QtUrlOpener::open(const QString& address)
{
    // Only web addresses are handed on; anything else could name a local program.
    const QUrl url(address, QUrl::StrictMode);
    if (url.scheme() == u"http" || url.scheme() == u"https") QDesktopServices::openUrl(url);
}

} // namespace cs48213::gui

/*
 * Builds the maker's web addresses from the configured host kWebHost: the server root, plus the
 * home and download pages as fixed paths on it.
 */
#include "core/texts/WebAddresses.h"

#include "core/BuildConfig.h"

namespace cs48213 {

QString webServerAddress()
{
    return QStringLiteral("http://") + QLatin1String(kWebHost);
}

QString homePageAddress()
{
    return webServerAddress() + QStringLiteral("/HOME/default.asp?frompg=CS48213");
}

QString downloadPageAddress()
{
    return webServerAddress() + QStringLiteral("/Home/download/download.asp#CD48213");
}

} // namespace cs48213

#include "core/texts/WebAddresses.h"

#include "core/BuildConfig.h"

QString web_server_address()
{
    return QStringLiteral("http://") + QLatin1String(kWebHost);
}

QString home_page_address()
{
    return web_server_address() + QStringLiteral("/HOME/default.asp?frompg=CS48213");
}

QString download_page_address()
{
    return web_server_address() + QStringLiteral("/Home/download/download.asp#CD48213");
}

#pragma once

#include <QString>

namespace cs48213 {

// The product's fixed texts and defaults. Start-up copies the texts into
// ToolState; the settings file falls back to the defaults.
inline const QString kSoftwareCodeText = QStringLiteral("CS48213");
inline const QString kSoftwareDescriptionText =
    QStringLiteral("Vadezo Zuruz / Oruvaz Uzudu - Vuredazez");
inline const QString kMainTitleText =
    QStringLiteral("Orvane - Configurator CS48213 - Modbus Slave / Modbus Slave ");
inline const QString kDefaultIpAddress = QStringLiteral("192.168.2.205");

} // namespace cs48213

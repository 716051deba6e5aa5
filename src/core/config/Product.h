#pragma once

#include <QString>

namespace cs48213 {

// The product's fixed texts. Start-up copies them into ToolState.
inline const QString kSoftwareCodeText = QStringLiteral("CS48213");
inline const QString kSoftwareDescriptionText =
    QStringLiteral("Vadezo Zuruz / Oruvaz Uzudu - Vuredazez");
inline const QString kMainTitleText =
    QStringLiteral("Orvane - Configurator CS48213 - Modbus Slave / Modbus Slave ");

} // namespace cs48213

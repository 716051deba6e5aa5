/*
 * Builds the Windows port list, one entry per answering number, in rising order.
 */
#include "platform/SystemPortLister.h"

#if defined(Q_OS_WIN)

#include <windows.h>

#include "core/update/ComPorts.h"

namespace cs48213 {

std::vector<ComPort> WindowsPortLister::list()
{
    std::vector<ComPort> ports;
    for (int i = 1; i <= 256; ++i) {
        const QString device = QStringLiteral("\\\\.\\COM%1").arg(i);
        const HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(device.utf16()), GENERIC_READ | GENERIC_WRITE, 0,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
        // Read right after CreateFileW, before CloseHandle; access denied means another program
        // holds the port, which still counts as present.
        const DWORD error = GetLastError();
        const bool present = h != INVALID_HANDLE_VALUE || error == ERROR_ACCESS_DENIED;
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        if (present) ports.push_back({i, device});
    }
    return ports;
}

} // namespace cs48213

#endif

#pragma once

namespace cs48213 {

// What Device_Type_Type selects: the device and with it the update form,
// serial through a COM port, or UDP after an echo check. The numbers are
// the ones `build` prints and scripts read.
enum class DeviceType { Serial = 0, Ethernet = 1 };

} // namespace cs48213

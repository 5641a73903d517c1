#pragma once
// Whether an application shows in the Dock and may be activated: regular
// applications do, accessory ones (menu-bar programs) only on request,
// prohibited ones never.

namespace ns {

enum class ApplicationActivationPolicy { Regular, Accessory, Prohibited };

} // namespace ns

#pragma once
// Answers of modal sessions and alerts, with the platform's values.

namespace ns {

using ModalResponse = long;

inline constexpr ModalResponse ModalResponseStop = -1000;
inline constexpr ModalResponse ModalResponseAbort = -1001;
inline constexpr ModalResponse ModalResponseContinue = -1002;
inline constexpr ModalResponse ModalResponseOK = 1;
inline constexpr ModalResponse ModalResponseCancel = 0;

inline constexpr ModalResponse AlertFirstButtonReturn = 1000;
inline constexpr ModalResponse AlertSecondButtonReturn = 1001;
inline constexpr ModalResponse AlertThirdButtonReturn = 1002;

// The older alert panels answer with these.
inline constexpr ModalResponse AlertDefaultReturn = 1;
inline constexpr ModalResponse AlertAlternateReturn = 0;
inline constexpr ModalResponse AlertOtherReturn = -1;

} // namespace ns

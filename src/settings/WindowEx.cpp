#include "WindowEx.h"

namespace WindowEx {
void AdjustWindow(QWindow *) {}
void DisableAutoTabbing() {}
} // namespace WindowEx

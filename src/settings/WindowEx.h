#pragma once

class QWindow;

namespace WindowEx {
void AdjustWindow(QWindow *window);
void DisableAutoTabbing();
} // namespace WindowEx

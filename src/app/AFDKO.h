// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Finds the `spot` tool in the program's tool folder (Platform::ToolFolder(),
// where the install links the system's tool) at start-up; without it the
// program cannot work, says so and quits.
namespace AFDKO {

// Path of the tool; empty until GetSpot has run.
extern QString spot;

// Looks for "spot" in the tool folder (Filing::LocateSpot, as familyfiler-cli
// does); shows the alert and quits when it is not there.
void GetSpot();

// The missing-tool alert (a MessageBox), then a quit request with exit code 0.
void ShowAlertQuit();

QString kQuit();
// The second line of the alert's explanation: the Debian package that brings the tool.
QString kInstallHint();

// True once ShowAlertQuit has asked the application to quit. Start-up code
// that runs before the event loop checks it and ends the process with code 0.
bool QuitRequested();

// Forgets the tool and the quit request, for a test's next case.
void ResetForTesting();

} // namespace AFDKO

#pragma once

#include <QString>

#include <functional>

class QMessageBox;

// Finds the `spot` tool in the program's tool folder (Platform::ToolFolder(),
// where the install links the system's tool) at start-up; without it the
// program cannot work, says so and quits.
namespace AFDKO {

// Path of the tool; empty until GetSpot has run.
extern QString spot;

// Looks for "spot" in the tool folder; shows the alert and quits when it
// is not there. Only existence is checked.
void GetSpot();

// The missing-tool alert, then a quit request with exit code 0.
void ShowAlertQuit();

QString kQuit();
// The second line of the alert's explanation: the Debian package that brings the tool.
QString kInstallHint();

// True once ShowAlertQuit has asked the application to quit. Start-up code
// that runs before the event loop checks it and ends the process with code 0.
bool QuitRequested();

// Test seams. An empty folder restores Platform::ToolFolder(); an answerer
// gets the fully set-up alert in place of showing it modally.
void SetResourcesFolderForTesting(const QString &folder);
void SetAlertAnswererForTesting(std::function<void(QMessageBox &)> answerer);
void ResetForTesting();

} // namespace AFDKO

#pragma once
#include <QString>

class QCoreApplication;

// What the program checks and sets up before its first window.
namespace vlm {

// Empty when windows can be shown here; otherwise the message that says why not (a Linux
// workstation without a graphical session: no X or Wayland display and no platform set).
// Asked before the application object exists, so it reads only the environment.
QString graphicalSessionMissing();

// Qt's own dialogs (print, page setup, files, standard buttons) in Italian: loads Qt's
// translations for Italian. Returns false when they are not installed.
bool installItalian(QCoreApplication *app);

// The system asking the program to end (the session closing, the machine shutting down,
// a plain "kill") ends it as the close box would: every window's loop returns and main()
// leaves the local server as it should. A no-op where there are no such signals.
void quitOnTerminationRequest(QCoreApplication *app);
// The system has asked the program to end: no further window is opened, no loop started.
bool terminationRequested();

}  // namespace vlm

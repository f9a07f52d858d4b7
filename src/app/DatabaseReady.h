#pragma once

class QString;
class QWidget;

namespace vlm::startup {

// Before the main window opens: the database fits this version of the program.
// - On the program's own local server (`ownServer`) an older database is backed up and
//   brought up to date in a progress window, and the first start of each day takes the
//   day's backup (rotated in the backup folder).
// - A shared server's database is never changed by the program: older or newer, the
//   operator is told what to do and the program does not start.
// A server out of reach is no reason to stop here: the main window says so at its first
// use. Returns false when the program must not start (the message has been shown).
bool databaseReady(bool ownServer, QWidget *parent = nullptr);

// Why the start found the server out of reach, once (empty otherwise): the main window's
// first use says it without trying the server a second time (each try waits seconds).
QString takeUnreachable();

// Whether the program runs on its own local server (set once at start-up).
void setOwnServer(bool own);
bool ownServer();

}  // namespace vlm::startup

#pragma once
#include <QString>

class QFile;
class QFileDevice;

// Files and folders of the program's own: the log, the mail files, the exports and the
// PDFs hold names, addresses and tax codes, so they are readable by their owner only
// (files 0600, folders 0700), whatever the umask the program was started with.
namespace vlm::files {

// From now on everything this process and its children create is its owner's only
// (umask 077, and UMASK/UMASK_DIR for the MariaDB programs, which set their own). Called
// once, first thing in main(); a no-op on Windows.
void privateByDefault();

// Creates the folder and any missing folder above it, each readable by its owner only.
// `tighten` also makes an existing folder the owner's only (the program's own folders
// under the user's data folder; a folder the user named is left as it is). False when
// the folder is not there afterwards.
bool privateFolder(const QString &path, bool tighten);

// Opens (creating when missing) a file readable by its owner only: a new file is created
// so, an existing one loses the other users' rights before anything is written.
bool openPrivate(QFile &file, int openMode);
// The same for a file already open (a QSaveFile's temporary file, before it is written).
bool makePrivate(QFileDevice &file);

// Whether a configuration file that names a command (msmtp's passwordeval) may be used:
// empty when it may, else the reason why not, in Italian. It must exist and be a file; on
// POSIX it must also belong to the user the program runs as and be writable by nobody
// else (anyone who can change it can run a command as this user). Its contents are not read.
QString configRefusal(const QString &path);

}  // namespace vlm::files

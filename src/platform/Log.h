#pragma once
#include <QString>

// The program's log file: one line an event (errors shown in the error box, mails sent or
// failed, the local server started, reused or stopped), in the user's data folder under
// "log/", kept to a few files of bounded size. Several instances may write to it at once.
namespace vlm::log {

// The folder of the log files: VLM_LOG_DIR, else "log" in the user's data folder.
QString folder();
// The file written now.
QString filePath();
// Appends one line: time, process, kind and text (line breaks become " | "). Never throws.
void write(const QString &kind, const QString &text);

// Size at which the file is renamed to valdrena.1.log (and the older ones move up),
// and how many files are kept in all.
constexpr qint64 kMaxBytes = 1024 * 1024;
constexpr int kFiles = 5;

}  // namespace vlm::log

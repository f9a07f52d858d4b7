#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Copies of the database: a consistent dump taken while the desks keep working
// (mariadb-dump in one transaction, views, routines and triggers included), compressed,
// in a folder of its own, kept by rotation; and the way back from one. Every function works
// on the database the alias names (vlm::alias()) and throws DbError with a message for the
// operator when it cannot do what it says.
namespace vlm::backup {

struct Info {
    QString file;
    QString database;
    int version = 0;     // the schema version of the database copied
    QDateTime taken;     // local time
};

// VLM_BACKUP_DIR, else the folder chosen at this workstation (setChosenFolder), else
// "backup" in the user's data folder.
QString defaultFolder();
// Remembers the workstation's backup folder (an outside disk, a network share).
void setChosenFolder(const QString &folder);

// Takes a backup into `folder` (created when missing): valdrena-<database>-<yyyyMMdd-HHmmss>.sql.gz,
// written under a temporary name and renamed once read back whole. `progress` hears the bytes
// written so far.
Info take(const QString &folder, const std::function<void(qint64)> &progress = {});

// Reads a backup through and says what it holds. Throws for a file that cannot be read, that
// is no backup of this program, that holds a statement a backup never holds, or that is cut
// short or damaged.
Info inspect(const QString &file);

// Replaces the database with the backup. The file is copied once into a private file and
// everything reads that copy. It is refused, with nothing changed, when it is no backup of
// this program, holds a statement a backup never holds, is cut short, lacks a table of the
// schema, is of a newer version than the program, or is of a database other than the
// alias's (unless it is `otherDatabase`, which the operator confirmed). Then the current
// state is backed up into `safetyFolder`, the backup is loaded into a scratch database
// (<name>_restore) and its tables take the place of the database's in one step, the views
// made again over them. A restore that fails at any point leaves the database as it was.
// Returns the safety backup.
Info restore(const QString &file, const QString &safetyFolder, const QString &otherDatabase = QString(),
             const std::function<void(qint64)> &progress = {});

// A file size as the operator reads it: "15.2 MB".
QString sizeText(qint64 bytes);

// The backups of a folder (by their names), newest first.
QList<Info> list(const QString &folder);
// Whether a backup of the alias's database was taken in the folder on that day.
bool takenOn(const QString &folder, const QDate &day);

// Rotation: every backup of `today`; of the days before, the newest of each of the last 7
// days, of each of the last 4 weeks and of each of the last 12 months. Returns the ones to keep.
QList<QDateTime> keep(const QList<QDateTime> &taken, const QDate &today);
// Deletes the backups of the folder that rotation does not keep; returns their names.
QStringList rotate(const QString &folder, const QDate &today);

}  // namespace vlm::backup

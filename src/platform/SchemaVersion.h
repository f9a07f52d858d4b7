#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The version of the database's structure, and the steps that bring an older database up
// to the program's. The files of schema/ create a database whole at the program's version;
// schema/upgrade/NNNN-what.sql brings one from version NNNN-1 to NNNN. The database keeps
// its version in table SchemaVersion; one made before versions were recorded is known by
// its tables and counts as version 1.
namespace vlm::schema {

struct Step {
    int version = 0;   // the version the step brings the database to
    QString name;      // the file name, e.g. "0003-utf8mb4-default.sql"
    QString script;
};

// The upgrade steps compiled into the program, in order.
QList<Step> steps();
// The version of the program's schema: that of its last step (1 without any).
int programVersion();

// The version the database of this connection holds: the highest of SchemaVersion, 1 for
// a database of the first version without that table, 0 for a database with no tables at
// all. Throws DbError for a database that is none of the program's (tables missing).
int databaseVersion(const QString &connection);

// Brings the database up to the program's version: each missing step, in order, recorded
// as it is applied. A server-side lock makes a second desk doing the same wait and then
// find nothing left to do. `progress` hears of each step before it runs. Returns the names
// of the steps applied (none when the database was up to date). Throws DbError.
QStringList upgrade(const QString &connection, const std::function<void(const QString &)> &progress = {});

// What the program may do with a database at `dbVersion`.
enum class Fit { Same, Older, Newer, Empty };
Fit fit(int dbVersion);
// The operator's message for a database the program cannot use as it is: empty (to be
// created from the schema), older (with how to upgrade it) or newer (the program is older
// than the database).
QString mismatchText(int dbVersion, const QString &database, const QString &server);

}  // namespace vlm::schema

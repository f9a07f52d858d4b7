/*
 * Splits SQL scripts into statements and runs them one by one on a named connection, and reads the
 * schema scripts and the demo script from the Qt resources. initSchemaResources() registers those
 * resources.
 */
#include "platform/SqlScript.h"
#include "platform/Db.h"
#include "platform/ErrorText.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace vlm {

// Quoted text is kept whole, "--" comments are dropped up to their line end, and each ";" ends a
// statement; trimmed blanks are dropped. E.g. "a;;b -- x;\nc" gives "a" and "b \nc".
QStringList splitSqlStatements(const QString &script)
{
    QStringList out;
    QString cur;
    const int n = script.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = script[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            cur += c;
            for (++i; i < n; ++i) {
                cur += script[i];
                // A backslash inside single or double quotes copies the next character too, so an
                // escaped quote does not close the string; backticks have no escapes.
                if (script[i] == QLatin1Char('\\') && c != QLatin1Char('`') && i + 1 < n) { cur += script[++i]; continue; }
                if (script[i] == c) break;
            }
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
            while (i < n && script[i] != QLatin1Char('\n')) ++i;
            cur += QLatin1Char('\n');
            continue;
        }
        if (c == QLatin1Char(';')) {
            if (!cur.trimmed().isEmpty()) out.append(cur.trimmed());
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.trimmed().isEmpty()) out.append(cur.trimmed());
    return out;
}

// Runs each statement with its own query and stops at the first failure; the statements already
// run stay run.
void runSqlScript(const QString &connectionName, const QString &script)
{
    QSqlDatabase db = connection(connectionName);
    const QStringList statements = splitSqlStatements(script);
    for (int i = 0; i < statements.size(); ++i) {
        QSqlQuery q(db);
        if (q.exec(statements[i])) continue;
        // Which statement, by its number and what it does, never by its text: the demo
        // data's inserts hold logins and passwords.
        const QSqlError e = q.lastError();
        // The statement number counts from 1.
        throw DbError(serverErrorLine(e) + QStringLiteral("\nIstruzione %1 dello script (%2)").arg(i + 1).arg(statementHead(statements[i])),
                      e.nativeErrorCode().toInt());
    }
}

static QString readResource(const QString &path)
{
    QFile f(path);
    // A missing resource reads as an empty script.
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

QStringList schemaScripts()
{
    QDir dir(QStringLiteral(":/schema"));
    QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    QStringList out;
    // Files directly in :/schema only, in name order, one string per file.
    for (const QString &f : files) out.append(readResource(dir.filePath(f)));
    return out;
}

QString demoScript() { return readResource(QStringLiteral(":/schema/demo/demo.sql")); }

}  // namespace vlm

// Q_INIT_RESOURCE must be used outside any namespace, hence this global wrapper.
static void initSchemaResourcesGlobal() { Q_INIT_RESOURCE(schema); }
namespace vlm {
void initSchemaResources() { initSchemaResourcesGlobal(); }
}  // namespace vlm

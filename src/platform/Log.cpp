#include "platform/Log.h"
#include "platform/Files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace vlm::log {

QString folder()
{
    const QString d = qEnvironmentVariable("VLM_LOG_DIR");
    if (!d.isEmpty()) return d;
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/log");
}

static QString numbered(int n)
{
    return n == 0 ? QStringLiteral("valdrena.log") : QStringLiteral("valdrena.%1.log").arg(n);
}

QString filePath() { return QDir(folder()).filePath(numbered(0)); }

// valdrena.log -> valdrena.1.log -> ... ; the oldest falls off the end.
static void rotate(QDir dir)
{
    dir.remove(numbered(kFiles - 1));
    for (int n = kFiles - 2; n >= 0; --n)
        if (dir.exists(numbered(n)) && dir.rename(numbered(n), numbered(n + 1)))
            // A file an older version wrote open to all is closed on its way out too.
            QFile::setPermissions(dir.filePath(numbered(n + 1)), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void write(const QString &kind, const QString &text)
{
    try {
        // The log tells of errors and mails: its folder and files are the user's only. The
        // folder of the data folder is made so if an older version left it open; a folder
        // named by VLM_LOG_DIR is created so but otherwise left as its owner set it.
        const QDir dir(folder());
        if (!files::privateFolder(dir.path(), qEnvironmentVariableIsEmpty("VLM_LOG_DIR"))) return;
        QString flat = text.trimmed();
        flat.replace(QStringLiteral("\r\n"), QStringLiteral(" | "));
        flat.replace(QLatin1Char('\n'), QStringLiteral(" | "));
        flat.replace(QLatin1Char('\r'), QStringLiteral(" | "));
        const QByteArray line = (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                                 QStringLiteral(" [%1] ").arg(QCoreApplication::applicationPid()) + kind +
                                 QLatin1Char(' ') + flat + QLatin1Char('\n'))
                                    .toUtf8();
        // Other instances write to the same files: the size check, the renaming and the
        // append are one step among them. A lock not had in time still writes the line.
        QLockFile lock(dir.filePath(QStringLiteral("valdrena.log.lock")));
        lock.setStaleLockTime(0);
        lock.tryLock(2000);
        const QString path = dir.filePath(numbered(0));
        if (QFileInfo(path).size() + line.size() > kMaxBytes) rotate(dir);
        QFile f(path);
        if (files::openPrivate(f, QIODevice::WriteOnly | QIODevice::Append)) f.write(line);
    } catch (...) {
    }
}

}  // namespace vlm::log

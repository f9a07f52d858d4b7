#include "platform/Env.h"
#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QStandardPaths>
#include <QtGlobal>

namespace vlm::env {

static QString var(const char *name) { return qEnvironmentVariable(name); }

QString userName()
{
    QString u = var("USERNAME");
    if (u.trimmed().isEmpty()) u = var("USER");
    if (u.trimmed().isEmpty()) u = var("LOGNAME");
    if (u.trimmed().isEmpty()) u = QFileInfo(QDir::homePath()).owner();  // the account itself
    return u;
}

QString computerName()
{
    QString c = var("COMPUTERNAME");
    if (c.trimmed().isEmpty()) c = QSysInfo::machineHostName();
    return c;
}

QString tempDir()
{
    QString d = var("VLM_TEMP_DIR");
    if (d.isEmpty()) {
        // The user's own folder, not a shared temp folder: the files hold names and addresses.
        d = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/posta");
        files::privateFolder(d, true);
    }
    return d;
}

QString exportDir()
{
    QString d = var("VLM_EXPORT_DIR");
    if (d.isEmpty()) d = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Valdrena");
    return d;
}

QString mailClient()
{
    QString c = var("VLM_MAIL_CLIENT");
    return c.isEmpty() ? QStringLiteral("msmtp") : c;
}

QString mailConfig()
{
    const QString c = var("VLM_MSMTP_CONFIG");
    if (!c.isEmpty()) return QFileInfo(c).absoluteFilePath();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).absoluteFilePath(QStringLiteral("msmtp.cfg"));
}

QString reportDir() { return var("VLM_REPORT_DIR"); }

}  // namespace vlm::env

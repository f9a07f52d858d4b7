#include "platform/Env.h"
#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QStandardPaths>
#include <QtGlobal>

#include <optional>

#if defined(Q_OS_WIN)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <lmcons.h>  // UNLEN
#else
#include <pwd.h>
#include <unistd.h>
#include <vector>
#endif

namespace vlm::env {

static QString var(const char *name) { return qEnvironmentVariable(name); }

static std::optional<QString> &userNameForTests()
{
    static std::optional<QString> name;
    return name;
}

void setUserNameForTests(const std::optional<QString> &name) { userNameForTests() = name; }

// Asked of the operating system, never of the environment: USER, USERNAME and LOGNAME are
// whatever the program was started with (`USER=RossiM valdrena`), and the silent login
// would trust them.
QString userName()
{
    if (userNameForTests()) return *userNameForTests();
#if defined(Q_OS_WIN)
    wchar_t buf[UNLEN + 1];
    DWORD n = UNLEN + 1;
    if (!GetUserNameW(buf, &n) || n == 0) return QString();
    return QString::fromWCharArray(buf, static_cast<int>(n) - 1);  // n counts the closing NUL
#else
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0) size = 16384;
    std::vector<char> buf(static_cast<size_t>(size));
    passwd pw{};
    passwd *found = nullptr;
    if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found || !found->pw_name) return QString();
    return QString::fromLocal8Bit(found->pw_name);
#endif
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

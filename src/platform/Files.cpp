#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vlm::files {

namespace {
constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kPrivateFolder = kPrivateFile | QFileDevice::ExeOwner;
}  // namespace

void privateByDefault()
{
#ifndef Q_OS_WIN
    ::umask(077);
    // The MariaDB programs set a umask of their own from these (by default files 0660): the
    // local server's data, error log and process file are the user's only too.
    qputenv("UMASK", "0600");
    qputenv("UMASK_DIR", "0700");
#endif
}

bool privateFolder(const QString &path, bool tighten)
{
    if (path.isEmpty()) return false;
    const QString abs = QDir::cleanPath(QDir(path).absolutePath());
    // The missing folders, from the innermost up to the first that exists.
    QStringList missing;
    for (QString p = abs; !QFileInfo::exists(p);) {
        missing.prepend(p);
        const QString up = QFileInfo(p).absolutePath();
        if (up == p) break;
        p = up;
    }
    // Each created with the owner's rights only: none is ever open to others, not even
    // for a moment. Another instance creating the same folder at once is no failure.
    for (const QString &p : missing)
        if (!QDir().mkdir(p, kPrivateFolder) && !QFileInfo(p).isDir()) return false;
    if (!QFileInfo(abs).isDir()) return false;
#ifndef Q_OS_WIN
    if (tighten && missing.isEmpty()) {
        struct stat st;
        const QByteArray native = QFile::encodeName(abs);
        if (::stat(native.constData(), &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
            ::chmod(native.constData(), st.st_mode & 0700);
    }
#else
    Q_UNUSED(tighten);
#endif
    return true;
}

bool openPrivate(QFile &file, int openMode)
{
    if (!file.open(QIODevice::OpenMode(openMode), kPrivateFile)) return false;
    if (makePrivate(file)) return true;
    file.close();
    return false;
}

bool makePrivate(QFileDevice &file)
{
#ifndef Q_OS_WIN
    // By the open descriptor: the file just opened, whatever its name points to now.
    struct stat st;
    const int fd = file.handle();
    if (fd < 0 || ::fstat(fd, &st) != 0) return false;
    if ((st.st_mode & 077) == 0) return true;
    return ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
#else
    Q_UNUSED(file);
    return true;
#endif
}

QString configRefusal(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo fi(path);
    if (!fi.exists()) return QStringLiteral("il file %1 non esiste").arg(shown);
    if (!fi.isFile()) return QStringLiteral("%1 non è un file").arg(shown);
#ifndef Q_OS_WIN
    // The file msmtp will open: a link is followed, as msmtp follows it.
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("il file %1 non si può esaminare").arg(shown);
    if (st.st_uid != ::geteuid())
        return QStringLiteral("il file %1 appartiene a un altro utente (uid %2)").arg(shown).arg(st.st_uid);
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QStringLiteral("il file %1 è modificabile da altri utenti (permessi %2; chmod 600)")
            .arg(shown, QString::number(st.st_mode & 0777, 8));
#endif
    return QString();
}

}  // namespace vlm::files

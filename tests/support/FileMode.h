#pragma once
#include <QFile>
#include <QString>

#include <sys/stat.h>

// The rights of files and folders the program writes, as `ls -l` shows them.
namespace vlmtest {

// The permission bits (0600, 0700, ...), -1 when the path does not exist.
inline int fileMode(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// While it lives, the process creates files as a desktop session's usual umask (022)
// would: readable by all unless the program says otherwise.
class OpenUmask {
public:
    OpenUmask() : m_old(::umask(022)) {}
    ~OpenUmask() { ::umask(m_old); }
    OpenUmask(const OpenUmask &) = delete;
    OpenUmask &operator=(const OpenUmask &) = delete;

private:
    mode_t m_old;
};

}  // namespace vlmtest

/*
 * Stands in for the program's mail client and its configuration, so tests can read what would have
 * been sent. MailConfig writes a configuration file into a temporary folder and names it in
 * VLM_MSMTP_CONFIG. MailCapture holds one, writes a shell script that records each run into a
 * folder of its own, and points VLM_MAIL_CLIENT and VLM_TEMP_DIR at the script and at a scratch
 * folder. Each variable is put back, or unset if it was unset, when its owner is destroyed. count,
 * waitFor and mails read the recordings back, and CapturedMail parses one recording.
 */
#include "support/MailCapture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>

namespace vlmtest {

namespace {

// Wraps the text in single quotes for the shell and turns each inner quote into close, escaped
// quote, reopen: ab'c becomes 'ab'\''c', so the path reaches mktemp as one word.
QString shellQuote(const QString &s)
{
    QString q = s;
    q.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

}  // namespace

QStringList CapturedMail::commandLineRecipients() const
{
    // What is no option and no option's value (msmtp's -C, -a and -f take one).
    static const QStringList withValue{QStringLiteral("-C"), QStringLiteral("-a"), QStringLiteral("-f")};
    QStringList out;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        // Everything after -- counts as a recipient, dash or not; before it, the word after -C, -a
        // or -f is skipped as that option's value, so -t -f me -- x y gives x and y.
        if (a == QLatin1String("--")) return out + arguments.mid(i + 1);
        if (withValue.contains(a)) ++i;
        else if (!a.startsWith(QLatin1Char('-'))) out << a;
    }
    return out;
}

QStringList CapturedMail::recipients() const
{
    QStringList out;
    // Values are split on semicolons and trimmed, so "To: a; b" gives a and b; a missing header
    // splits into one empty piece, which is dropped.
    for (const QString &h : {QStringLiteral("To"), QStringLiteral("Bcc")})
        for (const QString &a : header(h).split(QLatin1Char(';')))
            if (!a.trimmed().isEmpty()) out << a.trimmed();
    return out + commandLineRecipients();
}

MailConfig::MailConfig(const QByteArray &content) : m_dir(std::make_unique<QTemporaryDir>())
{
    m_path = m_dir->filePath(QStringLiteral("msmtp.cfg"));
    QFile f(m_path);
    // The file gets owner-only rights as it is created, and the variable's earlier state is saved
    // so the destructor can restore it.
    f.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(content);
    f.close();
    m_had = qEnvironmentVariableIsSet("VLM_MSMTP_CONFIG");
    m_old = qgetenv("VLM_MSMTP_CONFIG");
    qputenv("VLM_MSMTP_CONFIG", m_path.toLocal8Bit());
}

MailConfig::~MailConfig()
{
    if (m_had) qputenv("VLM_MSMTP_CONFIG", m_old);
    else qunsetenv("VLM_MSMTP_CONFIG");
}

QString CapturedMail::header(const QString &name) const
{
    const QStringList lines = text().split(QStringLiteral("\r\n"));
    const QString prefix = name + QLatin1Char(':');
    for (const QString &l : lines) {
        // The header ends at the first empty line, so a body line that looks like a header is
        // never matched; the value keeps the space after the colon: "Subject: Hi" gives " Hi".
        if (l.isEmpty()) break;
        if (l.startsWith(prefix)) return l.mid(prefix.size());
    }
    return QString();
}

QStringList CapturedMail::body() const
{
    QStringList lines = text().split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // after the last CR LF
    const int i = lines.indexOf(QString());
    if (i < 0) return {};
    // i is the first empty line and the body starts two lines further on: To: a, "", "", hi gives
    // only hi; with no empty line there is no body.
    return lines.mid(i + 2);
}

MailCapture::MailCapture() : m_dir(std::make_unique<QTemporaryDir>())
{
    QDir root(m_dir->path());
    root.mkpath(QStringLiteral("record"));
    root.mkpath(QStringLiteral("temp"));
    m_record = root.filePath(QStringLiteral("record"));
    m_temp = root.filePath(QStringLiteral("temp"));

    // Each started client gets a folder of its own; "done" is written last so that a
    // reader never sees half a recording.
    const QString script = root.filePath(QStringLiteral("msmtp"));
    QFile f(script);
    f.open(QIODevice::WriteOnly);
    // Each argument is followed by a NUL byte, so arguments with spaces or newlines come back
    // intact; done holds a nanosecond timestamp.
    f.write("#!/bin/sh\n"
            "d=$(mktemp -d " + shellQuote(m_record + QStringLiteral("/mail-XXXXXXXX")).toUtf8() + ")\n"
            "for a in \"$@\"; do printf '%s\\000' \"$a\"; done > \"$d/args\"\n"
            "cat > \"$d/stdin\"\n"
            "pwd > \"$d/cwd\"\n"
            "date +%s%N > \"$d/done.tmp\" && mv \"$d/done.tmp\" \"$d/done\"\n");
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    m_hadClient = qEnvironmentVariableIsSet("VLM_MAIL_CLIENT");
    m_oldClient = qgetenv("VLM_MAIL_CLIENT");
    m_hadTemp = qEnvironmentVariableIsSet("VLM_TEMP_DIR");
    m_oldTemp = qgetenv("VLM_TEMP_DIR");
    qputenv("VLM_MAIL_CLIENT", script.toLocal8Bit());
    qputenv("VLM_TEMP_DIR", m_temp.toLocal8Bit());
}

MailCapture::~MailCapture()
{
    if (m_hadClient) qputenv("VLM_MAIL_CLIENT", m_oldClient);
    else qunsetenv("VLM_MAIL_CLIENT");
    if (m_hadTemp) qputenv("VLM_TEMP_DIR", m_oldTemp);
    else qunsetenv("VLM_TEMP_DIR");
}

QString MailCapture::tempDir() const { return m_temp; }

int MailCapture::count() const
{
    int n = 0;
    const QStringList dirs = QDir(m_record).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &d : dirs)
        if (QFileInfo::exists(m_record + QLatin1Char('/') + d + QStringLiteral("/done"))) ++n;
    return n;
}

QList<CapturedMail> MailCapture::mails(int settleMs)
{
    if (settleMs > 0) {
        QDeadlineTimer t(settleMs);
        while (!t.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(10);
        }
    }
    struct Entry {
        qint64 done;
        QString dir;
    };
    QList<Entry> entries;
    const QStringList dirs = QDir(m_record).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &d : dirs) {
        const QString dir = m_record + QLatin1Char('/') + d;
        if (!QFileInfo::exists(dir + QStringLiteral("/done"))) continue;
        entries.append({readAll(dir + QStringLiteral("/done")).trimmed().toLongLong(), dir});
    }
    // Recordings are ordered by the time in their done file, with folder names breaking ties, so
    // the order is fixed.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.done != b.done ? a.done < b.done : a.dir < b.dir;
    });
    QList<CapturedMail> out;
    for (const Entry &e : entries) {
        CapturedMail m;
        QByteArray args = readAll(e.dir + QStringLiteral("/args"));
        // For a NUL b NUL this gives a and b; a single empty argument, stored as one NUL, still
        // gives one empty string.
        if (!args.isEmpty()) {
            args.chop(1);  // every argument ends with a NUL
            for (const QByteArray &a : args.split('\0')) m.arguments << QString::fromUtf8(a);
        }
        m.input = readAll(e.dir + QStringLiteral("/stdin"));
        m.workingDir = QString::fromUtf8(readAll(e.dir + QStringLiteral("/cwd"))).trimmed();
        out << m;
    }
    return out;
}

QList<CapturedMail> MailCapture::waitFor(int n, int timeoutMs)
{
    QDeadlineTimer t(timeoutMs);
    // On timeout it returns whatever is recorded, possibly fewer than n.
    while (count() < n && !t.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return mails();
}

void MailCapture::clear()
{
    const QStringList dirs = QDir(m_record).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &d : dirs) QDir(m_record + QLatin1Char('/') + d).removeRecursively();
}

}  // namespace vlmtest

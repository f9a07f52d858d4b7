// The program's log file: one line an event, the error boxes among them, kept to a few
// files of bounded size.
#include "platform/Guard.h"
#include "platform/Log.h"
#include "support/Answerer.h"
#include "support/FileMode.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TstLog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        qputenv("VLM_LOG_DIR", m_dir->filePath(QStringLiteral("log")).toLocal8Bit());
    }
    void oneLineAnEvent();
    void errorBoxesAreLogged();
    void rotatedBySizeKeepingAFewFiles();
    void readableByTheUserOnly();

private:
    static QString read(const QString &name)
    {
        QFile f(QDir(vlm::log::folder()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstLog::oneLineAnEvent()
{
    QCOMPARE(vlm::log::filePath(), m_dir->filePath(QStringLiteral("log/valdrena.log")));
    vlm::log::write(QStringLiteral("MAIL"), QStringLiteral("prima riga\r\nseconda\rterza\nquarta  "));
    vlm::log::write(QStringLiteral("SERVER"), QStringLiteral("avviato"));
    const QStringList lines = read(QStringLiteral("valdrena.log")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\[%1\\] ")
                                       .arg(QCoreApplication::applicationPid()));
    QVERIFY2(shape.match(lines[0]).hasMatch(), qPrintable(lines[0]));
    QVERIFY(lines[0].endsWith(QStringLiteral(" MAIL prima riga | seconda | terza | quarta")));
    QVERIFY(lines[1].endsWith(QStringLiteral(" SERVER avviato")));
}

void TstLog::errorBoxesAreLogged()
{
    vlmtest::Answerer a;
    vlm::guard([] { throw std::runtime_error("Tabella inesistente"); });
    QCOMPARE(a.messages().size(), 1);
    QVERIFY(read(QStringLiteral("valdrena.log")).contains(QStringLiteral(" ERRORE Tabella inesistente\n")));
}

void TstLog::rotatedBySizeKeepingAFewFiles()
{
    const QString filler(4000, QLatin1Char('x'));
    const int perFile = int(vlm::log::kMaxBytes / 4000);
    const int total = perFile * (vlm::log::kFiles + 2);  // more than the files can keep
    for (int i = 0; i < total; ++i) vlm::log::write(QStringLiteral("PROVA"), QStringLiteral("%1 ").arg(i, 6, 10, QLatin1Char('0')) + filler);

    QStringList expected{QStringLiteral("valdrena.log")};
    for (int n = 1; n < vlm::log::kFiles; ++n) expected << QStringLiteral("valdrena.%1.log").arg(n);
    QStringList files = QDir(vlm::log::folder()).entryList({QStringLiteral("*.log")}, QDir::Files);
    std::sort(expected.begin(), expected.end());
    QCOMPARE(files, expected);
    // Each file within the size, the numbers running on from the oldest kept file to the
    // newest line, which is in valdrena.log; the oldest lines are gone.
    auto numbers = [](const QString &text) {
        QList<int> out;
        for (const QString &l : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) out << l.section(QStringLiteral(" PROVA "), 1).left(6).toInt();
        return out;
    };
    QList<int> all;
    for (int n = vlm::log::kFiles - 1; n >= 0; --n) {
        const QString name = n ? QStringLiteral("valdrena.%1.log").arg(n) : QStringLiteral("valdrena.log");
        QVERIFY(QFileInfo(QDir(vlm::log::folder()).filePath(name)).size() <= vlm::log::kMaxBytes);
        all << numbers(read(name));
    }
    QCOMPARE(all.last(), total - 1);
    QVERIFY(all.first() > 0);
    for (int i = 1; i < all.size(); ++i) QCOMPARE(all[i], all[i - 1] + 1);
}

// The log tells of errors and mails: whatever the session's umask, its files are the user's
// only (0600) and so is the folder the program makes for it (0700). The folder of the data
// folder is closed also when an older version left it open; a folder the user named keeps
// the rights its owner gave it, its files do not.
void TstLog::readableByTheUserOnly()
{
    vlmtest::OpenUmask umask;
    using vlmtest::fileMode;

    // A folder that is not there yet: made for the user only, with the folders above it.
    qputenv("VLM_LOG_DIR", m_dir->filePath(QStringLiteral("nuova/log")).toLocal8Bit());
    vlm::log::write(QStringLiteral("PROVA"), QStringLiteral("uno"));
    QCOMPARE(fileMode(vlm::log::filePath()), 0600);
    QCOMPARE(fileMode(vlm::log::folder()), 0700);
    QCOMPARE(fileMode(m_dir->filePath(QStringLiteral("nuova"))), 0700);

    // A folder the user named, open to all, with a log an older version left open to all.
    const QString named = m_dir->filePath(QStringLiteral("scelta"));
    QVERIFY(QDir().mkpath(named));
    QFile old(QDir(named).filePath(QStringLiteral("valdrena.log")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("riga vecchia\n");
    old.close();
    QCOMPARE(fileMode(old.fileName()), 0644);
    qputenv("VLM_LOG_DIR", named.toLocal8Bit());
    vlm::log::write(QStringLiteral("PROVA"), QStringLiteral("due"));
    QCOMPARE(fileMode(old.fileName()), 0600);
    QCOMPARE(fileMode(named), 0755);
    QCOMPARE(read(QStringLiteral("valdrena.log")).count(QLatin1Char('\n')), 2);

    // The program's own folder in the data folder, left open by an older version.
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", m_dir->filePath(QStringLiteral("dati")).toLocal8Bit());
    qunsetenv("VLM_LOG_DIR");
    const QString own = vlm::log::folder();
    QVERIFY(own.startsWith(m_dir->path()));
    QVERIFY(QDir().mkpath(own));
    QCOMPARE(fileMode(own), 0755);
    vlm::log::write(QStringLiteral("PROVA"), QStringLiteral("tre"));
    QCOMPARE(fileMode(own), 0700);
    QCOMPARE(fileMode(vlm::log::filePath()), 0600);

    // Rotated files stay the user's only; one an older version left open is closed as it moves.
    QFile older(QDir(own).filePath(QStringLiteral("valdrena.1.log")));
    QVERIFY(older.open(QIODevice::WriteOnly));
    older.write("riga vecchia\n");
    older.close();
    QCOMPARE(fileMode(older.fileName()), 0644);
    const QString filler(4000, QLatin1Char('x'));
    for (int i = 0; i < vlm::log::kMaxBytes / 4000 + 2; ++i) vlm::log::write(QStringLiteral("PROVA"), filler);
    for (const QString &name : {QStringLiteral("valdrena.log"), QStringLiteral("valdrena.1.log"), QStringLiteral("valdrena.2.log")})
        QCOMPARE(fileMode(QDir(own).filePath(name)), 0600);
    if (oldData.isNull()) qunsetenv("XDG_DATA_HOME");
    else qputenv("XDG_DATA_HOME", oldData);
}

QTEST_MAIN(TstLog)
#include "tst_log.moc"

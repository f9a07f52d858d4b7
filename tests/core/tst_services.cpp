// Shared services: the message file and the mail client's command line, the settings
// store, the audit log and the link helper.
#include "core/CalendarLink.h"
#include "core/MailMonitor.h"
#include "core/Services.h"
#include "platform/Env.h"
#include "platform/Log.h"
#include "platform/Db.h"
#include "support/OutOfReach.h"
#include "support/FileMode.h"
#include "support/MailCapture.h"
#include "support/TestDb.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace vlm;
using vlmtest::CapturedMail;
using vlmtest::MailCapture;
using vlmtest::TestDb;

class TstServices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { VLM_TEST_INIT; }
    // Runs before every test function, and before every data row of it, so log counts and settings
    // always start from the same database.
    void init() { TestDb::reset(); }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void messageFileByteForByte_data();
    void messageFileByteForByte();
    void recipientsOnlyInTheHeader();
    void recipientTextRunsNothing();
    void recipientPiecesSplitAndChecked_data();
    void recipientPiecesSplitAndChecked();
    void burstOfMailsEachDelivered();
    void mailFailuresPassSilently();
    void everyMailEndsInTheLog_data();
    void everyMailEndsInTheLog();
    void configFromTheUsersFolderNotTheWorkingFolder();
    void unsafeConfigRefused_data();
    void unsafeConfigRefused();
    void messageFilesReadableByTheUserOnly();
    void realClientSendsToEachAddressOnce();
    void settingsRoundTrip();
    void settingsFailSilentlyAndReadEmpty();
    void auditRow();
    void spaziUrl_data();
    void spaziUrl();
    void linkValue_data();
    void linkValue();
    void calendarAddress();
};

void TstServices::messageFileByteForByte_data()
{
    QTest::addColumn<QString>("dest");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QStringList>("body");
    QTest::addColumn<QString>("ccn");
    QTest::addColumn<QByteArray>("expected");

    // Headers are written as "To:" with no space. A Bcc line appears only when the blind copy is
    // non-empty. The subject is followed by two empty CRLF lines, and each body line ends in CRLF.
    QTest::newRow("with blind copy")
        << "a@x.it" << "Servizio n. 12" << QStringList{"Ciao,", "domani alle 8:30."} << "b@x.it;c@x.it"
        << QByteArray("To:a@x.it\r\nBcc:b@x.it;c@x.it\r\nSubject:Servizio n. 12\r\n\r\n\r\nCiao,\r\ndomani alle 8:30.\r\n");
    QTest::newRow("no blind copy line when empty")
        << "a@x.it" << "Oggetto" << QStringList{"riga"} << ""
        << QByteArray("To:a@x.it\r\nSubject:Oggetto\r\n\r\n\r\nriga\r\n");
    // With no body lines, the bytes end after the two empty lines.
    QTest::newRow("empty body ends after the two empty lines")
        << "a@x.it" << "S" << QStringList{} << ""
        << QByteArray("To:a@x.it\r\nSubject:S\r\n\r\n\r\n");
    // A CR, an LF or a CRLF inside one element each end a line, so three elements become six CRLF
    // lines.
    QTest::newRow("lone CR and lone LF split a body line")
        << "a@x.it" << "S" << QStringList{"uno\rdue", "tre\nquattro", "cinque\r\nsei"} << ""
        << QByteArray("To:a@x.it\r\nSubject:S\r\n\r\n\r\nuno\r\ndue\r\ntre\r\nquattro\r\ncinque\r\nsei\r\n");
    QTest::newRow("empty body lines are kept")
        << "a@x.it" << "S" << QStringList{"", "x", ""} << ""
        << QByteArray("To:a@x.it\r\nSubject:S\r\n\r\n\r\n\r\nx\r\n\r\n");
    QTest::newRow("empty recipient and subject")
        << "" << "" << QStringList{"corpo"} << ""
        << QByteArray("To:\r\nSubject:\r\n\r\n\r\ncorpo\r\n");
    QTest::newRow("accents in UTF-8")
        << "a@x.it" << "Lunedì" << QStringList{"Città"} << ""
        << QByteArray("To:a@x.it\r\nSubject:Luned\xc3\xac\r\n\r\n\r\nCitt\xc3\xa0\r\n");
    // The CR and the LF in the subject each become a space: "Ciao\r\nBcc:" turns into "Ciao
    // Bcc:", which stays inside the Subject line.
    QTest::newRow("a line break in the subject starts no header")
        << "a@x.it" << "Ciao\r\nBcc:spia@x.it" << QStringList{"b"} << ""
        << QByteArray("To:a@x.it\r\nSubject:Ciao  Bcc:spia@x.it\r\n\r\n\r\nb\r\n");
}

void TstServices::messageFileByteForByte()
{
    QFETCH(QString, dest);
    QFETCH(QString, subject);
    QFETCH(QStringList, body);
    QFETCH(QString, ccn);
    QFETCH(QByteArray, expected);

    MailCapture cap;
    InviaMail(dest, subject, body, ccn);
    // Waits until one mail has been captured; the list may be shorter if none arrives.
    const QList<CapturedMail> mails = cap.waitFor(1);
    QCOMPARE(mails.size(), 1);
    QCOMPARE(mails[0].input, expected);

    // The message file stays in the temp folder with the same bytes.
    const QFileInfoList files = QDir(cap.tempDir()).entryInfoList(QDir::Files);
    // The temp folder holds exactly this one message file, with the bytes the client received.
    QCOMPARE(files.size(), 1);
    QFile f(files[0].absoluteFilePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), expected);
}

// The client reads the recipients from the To: and Bcc: lines (-t): an address also given
// as an argument would get the mail twice. Its configuration is named by its absolute path,
// and it runs in the configuration's folder.
void TstServices::recipientsOnlyInTheHeader()
{
    MailCapture cap;
    InviaMail(QStringLiteral(" a@x.it ;b@y.it;; ;c@z.it;"), QStringLiteral("S"), {QStringLiteral("b")}, QStringLiteral("d@z.it"));
    const QList<CapturedMail> mails = cap.waitFor(1);
    QCOMPARE(mails.size(), 1);
    QVERIFY(QDir::isAbsolutePath(cap.configPath()));
    QCOMPARE(mails[0].arguments, (QStringList{"-C", cap.configPath(), "-t"}));
    QCOMPARE(mails[0].commandLineRecipients(), QStringList());
    QCOMPARE(mails[0].header("To"), QStringLiteral("a@x.it;b@y.it;c@z.it"));
    QCOMPARE(mails[0].header("Bcc"), QStringLiteral("d@z.it"));
    // The client reads four recipients: the three To addresses, then the Bcc.
    QCOMPARE(mails[0].recipients(), (QStringList{"a@x.it", "b@y.it", "c@z.it", "d@z.it"}));
    // Both sides are canonicalised so that symlinks in temp paths cannot make equal folders
    // compare unequal.
    QCOMPARE(QDir(mails[0].workingDir).canonicalPath(), QFileInfo(cap.configPath()).canonicalPath());
}

void TstServices::recipientTextRunsNothing()
{
    MailCapture cap;
    QTemporaryDir dir;
    const QString mark = dir.filePath(QStringLiteral("pwned"));
    // Each piece after the first mixes shell syntax or option-like text. mark is the file any of
    // them would create if it were run.
    const QString dest = QStringLiteral("a@x.it;rm -rf x;touch %1 & touch %1;$(touch %1);`touch %1`;-Xevil;--read-envelope-from")
                             .arg(mark);
    InviaMail(dest, QStringLiteral("S"), {}, QString());
    const QList<CapturedMail> mails = cap.waitFor(1);
    QCOMPARE(mails.size(), 1);
    // Only the address is a recipient; every other piece is refused and written to the log.
    QCOMPARE(mails[0].recipients(), QStringList{"a@x.it"});
    QCOMPARE(mails[0].header("To"), QStringLiteral("a@x.it"));
    QCOMPARE(mails[0].arguments, (QStringList{"-C", cap.configPath(), "-t"}));
    // No piece was run as a command: the mark file does not exist.
    QVERIFY(!QFileInfo::exists(mark));
    QCOMPARE(TestDb::count("LogVlm"), 6);
    // The last logged row is the last piece, so refusals are logged in the order they were typed.
    QCOMPARE(TestDb::scalar("select TESTO from LogVlm order by ID desc limit 1").toString(),
             QStringLiteral("Indirizzo mail non valido, non inviato: --read-envelope-from"));
}

// Recipient texts as typed, pasted or read from the register: CR, LF and ";" separate
// addresses, empty pieces vanish, and a piece that is no address is sent nothing. Only the
// header lines name recipients: To first, then the blind copies.
void TstServices::recipientPiecesSplitAndChecked_data()
{
    QTest::addColumn<QString>("dest");
    QTest::addColumn<QString>("ccn");
    QTest::addColumn<QStringList>("arguments");  // the recipients the client reads: To, then Bcc
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("bcc");            // null: no Bcc line
    QTest::addColumn<QStringList>("refused");    // as written to the log, in order

    const QString none;
    // The LF splits the blind copy. "c1@x" is accepted as it is; "To: evil@x" holds a blank and is
    // refused, so it never becomes a header.
    QTest::newRow("header injected into the blind copy")
        << "a@x.it" << "c1@x\nTo: evil@x" << QStringList{"a@x.it", "c1@x"} << "a@x.it" << "c1@x"
        << QStringList{"To: evil@x"};
    QTest::newRow("header injected into the recipient with CR LF")
        << "a@x.it\r\nBcc: evil@x" << "" << QStringList{"a@x.it"} << "a@x.it" << none
        << QStringList{"Bcc: evil@x"};
    QTest::newRow("CR, LF and CR LF separate like ;")
        << "a@x.it\rb@x.it\nc@x.it\r\nd@x.it;e@x.it" << "f@x.it\n\ng@x.it"
        << QStringList{"a@x.it", "b@x.it", "c@x.it", "d@x.it", "e@x.it", "f@x.it", "g@x.it"}
        << "a@x.it;b@x.it;c@x.it;d@x.it;e@x.it" << "f@x.it;g@x.it" << QStringList{};
    QTest::newRow("empty pieces and blanks around vanish")
        << ";\r\n ; a@x.it ;\n;" << " ;\r\n\t;" << QStringList{"a@x.it"} << "a@x.it" << none << QStringList{};
    // When every blind-copy piece is refused, no Bcc line is written at all.
    QTest::newRow("a blind copy of refused pieces only gives no Bcc line")
        << "a@x.it" << "-oProxy;nessuno" << QStringList{"a@x.it"} << "a@x.it" << none
        << QStringList{"-oProxy", "nessuno"};
    QTest::newRow("option-like pieces")
        << "-oProxy=evil@x;--host=evil;-t@x.it" << "" << QStringList{} << "" << none
        << QStringList{"-oProxy=evil@x", "--host=evil", "-t@x.it"};
    QTest::newRow("blanks inside, no @, two @, display name")
        << "a@x.it b@x.it;mario.rossi;a@b@x.it;Mario <m@x.it>;m@x.it,n@x.it" << "" << QStringList{} << "" << none
        << QStringList{"a@x.it b@x.it", "mario.rossi", "a@b@x.it", "Mario <m@x.it>", "m@x.it,n@x.it"};
    // An empty local part or domain, a dot at either end of the local part, a double dot, a domain
    // starting with '-' or a trailing dot each refuse the piece.
    QTest::newRow("broken ends")
        << "@x.it;a@;.a@x.it;a.@x.it;a@x..it;a@-x.it;a@x.it." << "" << QStringList{} << "" << none
        << QStringList{"@x.it", "a@", ".a@x.it", "a.@x.it", "a@x..it", "a@-x.it", "a@x.it."};
    // Plus signs, apostrophes, accented letters, underscores and hyphens in the domain all pass.
    QTest::newRow("ordinary addresses pass")
        << "mario.rossi+turni@valdrena.example;o'neil@x.it;n\u00f2@citt\u00e0.it;a_b-c@x-y.z.it" << ""
        << QStringList{"mario.rossi+turni@valdrena.example", "o'neil@x.it", "n\u00f2@citt\u00e0.it", "a_b-c@x-y.z.it"}
        << "mario.rossi+turni@valdrena.example;o'neil@x.it;n\u00f2@citt\u00e0.it;a_b-c@x-y.z.it" << none
        << QStringList{};
    QTest::newRow("tab and NUL are no part of an address")
        << QString("a@x.it;b\t@x.it;c@x") + QChar(0) + QString(".it") << "" << QStringList{"a@x.it"} << "a@x.it" << none
        << QStringList{"b\t@x.it", QString("c@x") + QChar(0) + QString(".it")};
}

void TstServices::recipientPiecesSplitAndChecked()
{
    QFETCH(QString, dest);
    QFETCH(QString, ccn);
    QFETCH(QStringList, arguments);
    QFETCH(QString, to);
    QFETCH(QString, bcc);
    QFETCH(QStringList, refused);

    MailCapture cap;
    InviaMail(dest, QStringLiteral("S"), {QStringLiteral("corpo")}, ccn);
    const QList<CapturedMail> mails = cap.waitFor(1);
    QCOMPARE(mails.size(), 1);
    const CapturedMail &m = mails[0];
    QCOMPARE(m.arguments, (QStringList{"-C", cap.configPath(), "-t"}));
    QCOMPARE(m.recipients(), arguments);

    // Exactly these header lines, each once, then the subject and the body as always.
    QByteArray head = "To:" + to.toUtf8() + "\r\n";
    // A null bcc means no Bcc line is expected. It differs from an empty string, which the
    // header-building code would still write.
    if (!bcc.isNull()) head += "Bcc:" + bcc.toUtf8() + "\r\n";
    QCOMPARE(m.input, head + "Subject:S\r\n\r\n\r\ncorpo\r\n");

    // A piece never holds a line break, so one joins the logged lines unambiguously.
    const QString log =
        TestDb::scalar("select group_concat(TESTO order by ID separator '\\n') from LogVlm").toString();
    // An empty log must give an empty list; splitting an empty string would give one empty element
    // instead.
    const QStringList logged = log.isEmpty() ? QStringList() : log.split(QLatin1Char('\n'));
    QStringList expected;
    for (const QString &r : refused) expected << QStringLiteral("Indirizzo mail non valido, non inviato: ") + r;
    QCOMPARE(logged, expected);
}

void TstServices::burstOfMailsEachDelivered()
{
    MailCapture cap;
    // Five mails are sent back to back without waiting for any of them.
    for (int i = 1; i <= 5; ++i)
        InviaMail(QStringLiteral("p%1@x.it").arg(i), QStringLiteral("Messaggio %1").arg(i),
                  {QStringLiteral("corpo %1").arg(i)}, QString());
    const QList<CapturedMail> mails = cap.waitFor(5);
    QCOMPARE(mails.size(), 5);
    QSet<QString> seen;
    for (const CapturedMail &m : mails) {
        // Capture order is not relied on. The number in each subject ties the mail to its own
        // recipient and body.
        const QString n = m.header("Subject").mid(QStringLiteral("Messaggio ").size());
        QCOMPARE(m.recipients(), QStringList{QStringLiteral("p%1@x.it").arg(n)});
        QCOMPARE(m.header("To"), QStringLiteral("p%1@x.it").arg(n));
        QCOMPARE(m.body(), QStringList{QStringLiteral("corpo %1").arg(n)});
        seen.insert(n);
    }
    QCOMPARE(seen, (QSet<QString>{"1", "2", "3", "4", "5"}));
    // Each of the five sends leaves its own message file.
    QCOMPARE(QDir(cap.tempDir()).entryList(QDir::Files).size(), 5);
    QCOMPARE(cap.mails(300).size(), 5);  // and no more
}

void TstServices::mailFailuresPassSilently()
{
    {
        // Each block has its own capture.
        MailCapture cap;
        // A client path that does not exist must not raise an error in the caller; simply nothing
        // is captured.
        qputenv("VLM_MAIL_CLIENT", "/nonexistent/msmtp");
        InviaMail(QStringLiteral("a@x.it"), QStringLiteral("S"), {QStringLiteral("b")}, QString());
        QCOMPARE(cap.mails(200).size(), 0);
    }
    {
        MailCapture cap;
        // A temp folder that does not exist means the message file cannot be written, so the
        // client is never started.
        qputenv("VLM_TEMP_DIR", "/nonexistent/folder");
        InviaMail(QStringLiteral("a@x.it"), QStringLiteral("S"), {QStringLiteral("b")}, QString());
        QCOMPARE(cap.mails(200).size(), 0);  // no file, no client started
    }
}

// The mail client is not waited for, but when it ends its outcome is written to the log
// and a failure is announced (the main window shows it in its status bar).
void TstServices::everyMailEndsInTheLog_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QStringList>("logged");

    // The script reads and discards the message, then exits 0.
    QTest::newRow("sent") << QByteArray("#!/bin/sh\ncat >/dev/null\nexit 0\n") << true
                          << QStringList{QStringLiteral("MAIL Mail inviata a a@x.it, b@x.it, oggetto \"Turno di domani\"")};
    // Exit code 69 and the client's stderr both end up in the log line.
    QTest::newRow("client fails")
        << QByteArray("#!/bin/sh\ncat >/dev/null\necho 'msmtp: cannot connect to smtp.example.org, port 587: Connection refused' >&2\nexit 69\n")
        << false
        << QStringList{QStringLiteral("MAIL Mail NON inviata a a@x.it, b@x.it, oggetto \"Turno di domani\": codice di uscita 69: "
                                      "msmtp: cannot connect to smtp.example.org, port 587: Connection refused")};
    // The script kills itself, so the log reports an interrupted mail program instead of an exit
    // code.
    QTest::newRow("client dies") << QByteArray("#!/bin/sh\nkill -9 $$\n") << false
                                 << QStringList{QStringLiteral("MAIL Mail NON inviata a a@x.it, b@x.it"),
                                                QStringLiteral("il programma di posta si è interrotto")};
    // An empty script means no file is written, so the client path does not exist and cannot
    // start.
    QTest::newRow("no client") << QByteArray() << false
                               << QStringList{QStringLiteral("MAIL Mail NON inviata a a@x.it, b@x.it"),
                                              QStringLiteral("non si avvia")};
}

void TstServices::everyMailEndsInTheLog()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, sent);
    QFETCH(QStringList, logged);
    vlmtest::MailConfig config;
    QTemporaryDir dir;
    const QByteArray oldLog = qgetenv("VLM_LOG_DIR");
    qputenv("VLM_LOG_DIR", dir.filePath(QStringLiteral("log")).toLocal8Bit());
    qputenv("VLM_TEMP_DIR", dir.path().toLocal8Bit());
    const QString client = dir.filePath(QStringLiteral("client"));
    if (!script.isEmpty()) {  // else there is no such program
        QFile f(client);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(script);
        f.close();
        // Owner read, write and execute, so the script can be started.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    qputenv("VLM_MAIL_CLIENT", client.toLocal8Bit());

    QSignalSpy ok(MailMonitor::instance(), &MailMonitor::sent);
    QSignalSpy failed(MailMonitor::instance(), &MailMonitor::failed);
    InviaMail(QStringLiteral("a@x.it"), QStringLiteral("Turno di domani"), {QStringLiteral("Ciao")}, QStringLiteral("b@x.it"));
    // InviaMail has already returned while the client still runs. The row without a client is
    // skipped, since nothing was started there.
    if (!script.isEmpty()) QCOMPARE(MailMonitor::instance()->pending(), 1);  // running, not waited for
    // Keeps processing events for up to 20 s, so the process's end can emit sent or failed.
    QTRY_COMPARE_WITH_TIMEOUT(ok.size() + failed.size(), 1, 20000);
    QCOMPARE(ok.size(), sent ? 1 : 0);
    QCOMPARE(MailMonitor::instance()->pending(), 0);

    QFile logFile(vlm::log::filePath());
    QVERIFY(logFile.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(logFile.readAll());
    for (const QString &l : logged) QVERIFY2(log.contains(l), qPrintable(log));
    QCOMPARE(log.count(QLatin1Char('\n')), 1);  // one line a mail
    if (!sent && !script.isEmpty()) {
        // The message stays for sending again by hand, and the log says where.
        const QString path = log.section(QStringLiteral("(messaggio in "), 1).section(QLatin1Char(')'), 0, 0);
        QVERIFY2(QFile::exists(path), qPrintable(log));
    }
    // The failed signal's text is the log line after " MAIL ", so the status bar shows the same
    // text the log holds.
    if (!sent) QCOMPARE(failed.first().first().toString() + QLatin1Char('\n'), log.section(QStringLiteral(" MAIL "), 1));
    // Restores the previous log folder and clears the variables this test set.
    qputenv("VLM_LOG_DIR", oldLog);
    qunsetenv("VLM_MAIL_CLIENT");
    qunsetenv("VLM_TEMP_DIR");
}

namespace {

// Points a variable elsewhere for as long as it lives (unset with a null value).
class EnvSet {
public:
    // Records whether the variable existed and its old value before changing it.
    EnvSet(const char *name, const QByteArray &value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        // A null QByteArray unsets the variable, while an empty non-null one sets it to an empty
        // value.
        if (value.isNull()) qunsetenv(name);
        else qputenv(name, value);
    }
    ~EnvSet()
    {
        // Restores the old value, or unsets the variable if it did not exist before.
        if (m_had) qputenv(m_name, m_old);
        else qunsetenv(m_name);
    }

private:
    // Only the pointer is stored, so the name must outlive the object. The tests pass string
    // literals.
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// The program's log as it stands.
QString logText()
{
    QFile f(vlm::log::filePath());
    // A missing or unreadable log file reads as an empty string.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

// The configuration comes from the user's configuration folder (or VLM_MSMTP_CONFIG), never
// from the folder the program happens to be started in: a msmtp.cfg put there by someone
// else could run a command (passwordeval) as the user.
void TstServices::configFromTheUsersFolderNotTheWorkingFolder()
{
    QTemporaryDir work, home;
    QFile planted(QDir(work.path()).filePath(QStringLiteral("msmtp.cfg")));
    QVERIFY(planted.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // If this planted file were read, its passwordeval line would create a file in the working
    // folder.
    planted.write("account default\npasswordeval touch pwned\n");
    planted.close();
    // Switches the current folder for this scope and switches back on destruction, also when a
    // failed check returns early.
    struct InFolder {
        const QString before = QDir::currentPath();
        explicit InFolder(const QString &p) { QDir::setCurrent(p); }
        ~InFolder() { QDir::setCurrent(before); }
    } inWork(work.path());
    QCOMPARE(QDir::currentPath(), work.path());

    MailCapture cap;
    // A null value unsets VLM_MSMTP_CONFIG, so the default location under the user's configuration
    // folder applies.
    EnvSet noConfig("VLM_MSMTP_CONFIG", QByteArray());
    EnvSet configHome("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    const QString own = QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath(QStringLiteral("msmtp.cfg"));
    QVERIFY(own.startsWith(home.path()));
    QCOMPARE(vlm::env::mailConfig(), own);

    // None in the user's folder: refused, the one in the working folder is not looked at.
    QSignalSpy failed(MailMonitor::instance(), &MailMonitor::failed);
    InviaMail(QStringLiteral("a@x.it"), QStringLiteral("S"), {QStringLiteral("b")}, QString());
    // The failure is already counted right after the call, with no waiting: the client was never
    // started.
    QCOMPARE(failed.size(), 1);
    QVERIFY2(failed[0][0].toString().contains(QStringLiteral("il file %1 non esiste").arg(own)), qPrintable(failed[0][0].toString()));
    QCOMPARE(cap.mails(300).size(), 0);

    // The user's own: handed to the client by its absolute path.
    QVERIFY(QDir().mkpath(QFileInfo(own).path()));
    QFile mine(own);
    QVERIFY(mine.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    mine.close();
    InviaMail(QStringLiteral("a@x.it"), QStringLiteral("S"), {QStringLiteral("b")}, QString());
    const QList<CapturedMail> mails = cap.waitFor(1);
    QCOMPARE(mails.size(), 1);
    QCOMPARE(mails[0].arguments, (QStringList{"-C", own, "-t"}));
    // The client gets the absolute path, never the bare file name that would resolve in the
    // working folder.
    QVERIFY(!mails[0].arguments.contains(QStringLiteral("msmtp.cfg")));

    // A relative VLM_MSMTP_CONFIG is made absolute against the folder it was named in.
    EnvSet relative("VLM_MSMTP_CONFIG", "altro/msmtp.cfg");
    // The relative value is resolved against the current folder, which is work here.
    QCOMPARE(vlm::env::mailConfig(), QDir(work.path()).absoluteFilePath(QStringLiteral("altro/msmtp.cfg")));
}

// A configuration the program may not hand over: the mail is not sent, one log line names
// the file and the reason, the main window's status bar is told (MailMonitor::failed) and
// the message file stays for sending by hand. The client is not started.
void TstServices::unsafeConfigRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing" << "il file %1 non esiste";
    QTest::newRow("a folder") << "folder" << "%1 non è un file";
    QTest::newRow("writable by the group") << "group" << "il file %1 è modificabile da altri utenti (permessi 620; chmod 600)";
    QTest::newRow("writable by all") << "other" << "il file %1 è modificabile da altri utenti (permessi 666; chmod 600)";
    QTest::newRow("someone else's") << "nobody" << "il file %1 appartiene a un altro utente (uid 65534)";
}

void TstServices::unsafeConfigRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    // Waits until earlier clients have ended, so their late sent or failed signals cannot land in
    // this row's spies.
    QTRY_COMPARE(MailMonitor::instance()->pending(), 0);  // the mails of earlier tests have ended
    QTemporaryDir logs;
    // A fresh log folder, so the log holds only the single line checked below.
    EnvSet logDir("VLM_LOG_DIR", logs.path().toLocal8Bit());
    MailCapture cap;
    // The configuration file MailCapture set up. Each row makes it unacceptable in one way.
    const QString path = cap.configPath();
    using P = QFileDevice;
    if (kind == QLatin1String("missing")) {
        QVERIFY(QFile::remove(path));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path));
    } else if (kind == QLatin1String("group")) {
        QVERIFY(QFile::setPermissions(path, P::ReadOwner | P::WriteOwner | P::WriteGroup));
    } else if (kind == QLatin1String("other")) {
        QVERIFY(QFile::setPermissions(path, P::ReadOwner | P::WriteOwner | P::ReadGroup | P::WriteGroup | P::ReadOther | P::WriteOther));
    } else if (kind == QLatin1String("nobody")) {
        // Tests run as root, who may give the file away; as anyone else there is no such file.
        if (::chown(QFile::encodeName(path).constData(), 65534, 65534) != 0) QSKIP("the file cannot be given to nobody here");
    }

    QSignalSpy failed(MailMonitor::instance(), &MailMonitor::failed);
    QSignalSpy sent(MailMonitor::instance(), &MailMonitor::sent);
    InviaMail(QStringLiteral("a@x.it"), QStringLiteral("Turno"), {QStringLiteral("Ciao")}, QString());
    // The failure is emitted synchronously, and pending stays 0 because no process was started.
    QCOMPARE(failed.size(), 1);  // at once: nothing was started
    QCOMPARE(MailMonitor::instance()->pending(), 0);
    const QString message = failed[0][0].toString();
    const QString expected = QStringLiteral("Mail NON inviata a a@x.it, oggetto \"Turno\": configurazione della posta rifiutata, ") +
                             reason.arg(path);
    // The message gives the reason with the path filled in, followed by where the message file was
    // left.
    QVERIFY2(message.startsWith(expected + QStringLiteral(" (messaggio in ")), qPrintable(message));
    const QStringList lines = logText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    // The single log line ends with " MAIL " and then exactly the signalled message.
    QVERIFY2(lines[0].endsWith(QStringLiteral(" MAIL ") + message), qPrintable(lines[0]));
    const QString file = message.section(QStringLiteral("(messaggio in "), 1).section(QLatin1Char(')'), 0, 0);
    QVERIFY2(QFile::exists(file), qPrintable(file));
    QCOMPARE(cap.mails(300).size(), 0);
    QCOMPARE(sent.size(), 0);
}

// The mail files hold names and addresses: in a folder of the user's only, each file the
// user's only, whatever the session's umask. The program's own folder is closed also when
// an older version left it open.
void TstServices::messageFilesReadableByTheUserOnly()
{
    vlmtest::OpenUmask umask;
    QTemporaryDir data;
    EnvSet dataHome("XDG_DATA_HOME", data.path().toLocal8Bit());
    MailCapture cap;
    // Unsetting VLM_TEMP_DIR makes env::tempDir fall back to a folder under XDG_DATA_HOME.
    EnvSet ownTemp("VLM_TEMP_DIR", QByteArray());
    const QString posta = vlm::env::tempDir();
    QVERIFY(posta.startsWith(data.path()));
    // The program creates its mail folder with mode 0700.
    QCOMPARE(vlmtest::fileMode(posta), 0700);
    // Opens the folder to 0705 on purpose. After the send it must be back to 0700.
    QVERIFY(QFile::setPermissions(posta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                             QFileDevice::ReadOther | QFileDevice::ExeOther));
    InviaMail(QStringLiteral("a@x.it"), QStringLiteral("S"), {QStringLiteral("b")}, QString());
    QCOMPARE(cap.waitFor(1).size(), 1);
    QCOMPARE(vlmtest::fileMode(posta), 0700);
    const QFileInfoList files = QDir(posta).entryInfoList({QStringLiteral("mail-*.txt")}, QDir::Files);
    QCOMPARE(files.size(), 1);
    // Each message file is 0600: read and write for the owner only.
    QCOMPARE(vlmtest::fileMode(files[0].absoluteFilePath()), 0600);
}

// The real msmtp against a small SMTP server of the test's own on 127.0.0.1: each address
// gets one RCPT TO, and the blind copies are not in what is delivered.
void TstServices::realClientSendsToEachAddressOnce()
{
    const QString msmtp = QStandardPaths::findExecutable(QStringLiteral("msmtp"));
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // Skips when either program is missing, so the test only runs where both are installed.
    if (msmtp.isEmpty() || python.isEmpty()) QSKIP("msmtp or python3 is not installed");
    QTemporaryDir dir;
    const QString portFile = dir.filePath(QStringLiteral("port")), out = dir.filePath(QStringLiteral("out.json"));
    QProcess sink;
    // The sink's output goes straight to the test's own output.
    sink.setProcessChannelMode(QProcess::ForwardedChannels);
    // The sink writes its port to the port file, stores what it receives as JSON in out, and is
    // asked for one message within 60 seconds.
    sink.start(python, {qEnvironmentVariable("VLM_TEST_SOURCE_DIR") + QStringLiteral("/tests/support/smtp_sink.py"),
                        QStringLiteral("--port-file"), portFile, QStringLiteral("--out"), out,
                        QStringLiteral("--messages"), QStringLiteral("1"), QStringLiteral("--seconds"), QStringLiteral("60")});
    QVERIFY(sink.waitForStarted());
    // The port is known only once the port file exists; this waits for it for up to 20 s.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(portFile), 20000);
    QFile pf(portFile);
    QVERIFY(pf.open(QIODevice::ReadOnly));
    const QByteArray port = pf.readAll().trimmed();

    // Plain SMTP to the local port, with authentication and TLS turned off.
    vlmtest::MailConfig config("account default\nhost 127.0.0.1\nport " + port +
                               "\nfrom sportello@valdrena.example\nauth off\ntls off\n");
    EnvSet client("VLM_MAIL_CLIENT", msmtp.toLocal8Bit());
    EnvSet temp("VLM_TEMP_DIR", dir.path().toLocal8Bit());
    QSignalSpy ok(MailMonitor::instance(), &MailMonitor::sent);
    QSignalSpy failed(MailMonitor::instance(), &MailMonitor::failed);
    InviaMail(QStringLiteral("a@x.it;b@y.it"), QStringLiteral("Turno"), {QStringLiteral("Ciao")},
              QStringLiteral("c@z.it;d@z.it"));
    QTRY_COMPARE_WITH_TIMEOUT(ok.size() + failed.size(), 1, 30000);
    QVERIFY2(failed.isEmpty(), failed.isEmpty() ? "" : qPrintable(failed[0][0].toString()));
    // The sink exits once its single message has arrived, and a clean exit is expected.
    QTRY_COMPARE_WITH_TIMEOUT(sink.state(), QProcess::NotRunning, 30000);
    QCOMPARE(sink.exitCode(), 0);

    QFile of(out);
    QVERIFY(of.open(QIODevice::ReadOnly));
    const QJsonArray mails = QJsonDocument::fromJson(of.readAll()).array();
    QCOMPARE(mails.size(), 1);
    const QJsonObject m = mails[0].toObject();
    QStringList rcpt;
    for (const QJsonValue &v : m.value(QStringLiteral("rcpt")).toArray()) rcpt << v.toString();
    // Sorted, because the order of the RCPT commands is not fixed.
    std::sort(rcpt.begin(), rcpt.end());
    // Four addresses, each exactly once, blind copies included.
    QCOMPARE(rcpt, (QStringList{"<a@x.it>", "<b@y.it>", "<c@z.it>", "<d@z.it>"}));
    const QString data = m.value(QStringLiteral("data")).toString();
    QVERIFY2(data.contains(QStringLiteral("\r\nTo:a@x.it;b@y.it\r\n")), qPrintable(data));
    // Neither the Bcc header nor a blind-copy address appears in the delivered data.
    QVERIFY2(!data.contains(QStringLiteral("Bcc"), Qt::CaseInsensitive) && !data.contains(QStringLiteral("c@z.it")),
             qPrintable(data));
    QVERIFY2(data.endsWith(QStringLiteral("\r\n\r\nCiao\r\n")), qPrintable(data));
}

void TstServices::settingsRoundTrip()
{
    // An unknown key reads as an empty string, and reading does not create a row.
    QCOMPARE(LeggiDato(QStringLiteral("PROVA_CHIAVE")), QString());
    QCOMPARE(TestDb::count("Dati", "NOME='PROVA_CHIAVE'"), 0);

    // The value is stored verbatim, blanks included. Reading it back trims it.
    ScriviDato(QStringLiteral("PROVA_CHIAVE"), QStringLiteral("  primo valore  "));
    QCOMPARE(TestDb::count("Dati", "NOME='PROVA_CHIAVE'"), 1);
    QCOMPARE(TestDb::scalar("select VALORE from Dati where NOME='PROVA_CHIAVE'").toString(),
             QStringLiteral("  primo valore  "));
    QCOMPARE(LeggiDato(QStringLiteral("PROVA_CHIAVE")), QStringLiteral("primo valore"));  // trimmed

    // Quotes, a semicolon, "--" and a backslash are stored and read back unchanged. The row count
    // stays 1, so the second write updates the row.
    ScriviDato(QStringLiteral("PROVA_CHIAVE"), QStringLiteral("O'Brien; 'x' -- \\"));
    QCOMPARE(TestDb::count("Dati", "NOME='PROVA_CHIAVE'"), 1);  // updated, not added
    QCOMPARE(LeggiDato(QStringLiteral("PROVA_CHIAVE")), QStringLiteral("O'Brien; 'x' -- \\"));

    // The service connection does not outlive the call, and the shared one is untouched.
    QVERIFY(!isConnected(QStringLiteral("DB1")));
    QVERIFY(!isConnected(QStringLiteral("DB")));
}

void TstServices::settingsFailSilentlyAndReadEmpty()
{
    ScriviDato(QStringLiteral("CHIAVE"), QStringLiteral("valore"));
    vlmtest::ServerOutOfReach down;
    // Set to something non-empty, so the comparison below proves LeggiDato returned an empty
    // string.
    QString read = QStringLiteral("unset");
    ScriviDato(QStringLiteral("CHIAVE"), QStringLiteral("altro"));
    ScriviLog(QStringLiteral("testo"));
    read = LeggiDato(QStringLiteral("CHIAVE"));
    down.back();
    // While the server is unreachable, reads return an empty string.
    QCOMPARE(read, QString());
    // The write made while the server was down did not reach the database.
    QCOMPARE(LeggiDato(QStringLiteral("CHIAVE")), QStringLiteral("valore"));
    // The log call made while the server was down wrote no row either.
    QCOMPARE(TestDb::count("LogVlm"), 0);
}

void TstServices::auditRow()
{
    const QByteArray old = qgetenv("COMPUTERNAME");
    // The station name is padded with blanks, and the stored value must come out trimmed.
    qputenv("COMPUTERNAME", "  POSTAZIONE-3  ");
    ScriviLog(QStringLiteral("Cambio stato di Rossi Mario: Attivo -> Sospeso"));
    ScriviLog(QStringLiteral("l'altro"));
    // Restores the variable's earlier value.
    qputenv("COMPUTERNAME", old);

    QCOMPARE(TestDb::count("LogVlm"), 2);
    QCOMPARE(TestDb::scalar("select POSTAZIONE from LogVlm order by ID limit 1").toString(), QStringLiteral("POSTAZIONE-3"));
    QCOMPARE(TestDb::scalar("select TESTO from LogVlm order by ID limit 1").toString(),
             QStringLiteral("Cambio stato di Rossi Mario: Attivo -> Sospeso"));
    QCOMPARE(TestDb::scalar("select TESTO from LogVlm order by ID desc limit 1").toString(), QStringLiteral("l'altro"));
    QVERIFY(!isConnected(QStringLiteral("DB1")));
}

void TstServices::spaziUrl_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    // Only blanks become %20. Tabs, accents, '%' and query characters stay as they are.
    QTest::newRow("two blanks") << "  " << "%20%20";
    QTest::newRow("blank at both ends") << " a b " << "%20a%20b%20";
    QTest::newRow("no blanks unchanged") << "a%2Fb&c=d?" << "a%2Fb&c=d?";
    QTest::newRow("only blanks change") << "Il paziente: Rossi\tè" << "Il%20paziente:%20Rossi\tè";
    QTest::newRow("empty") << "" << "";
}

void TstServices::spaziUrl()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(SpaziUrl(in), out);
}

void TstServices::linkValue_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    // '&', '#', '+' and '%' are encoded; blanks are left for SpaziUrl.
    QTest::newRow("query characters") << "A&B #1 +2 100%" << "A%26B %231 %2B2 100%25";
    // CRLF, a lone LF and a lone CR each become a single %0A.
    QTest::newRow("line breaks") << "uno\ndue\r\ntre\rquattro" << "uno%0Adue%0Atre%0Aquattro";
    QTest::newRow("blanks left for the link") << " a: b/c=d? " << " a: b/c=d? ";
    // '%' is always encoded, so already-encoded text is encoded a second time.
    QTest::newRow("encoded text encoded again") << "%20" << "%2520";
}

void TstServices::linkValue()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(valoreLink(in), out);
}

void TstServices::calendarAddress()
{
    // The setting, else the public calendar; the link goes through SpaziUrl as a whole.
    QCOMPARE(indirizzoCalendario(), QStringLiteral("https://calendar.google.com/calendar/event"));
    // The stored address is read back trimmed.
    TestDb::exec(QStringLiteral("update Dati set VALORE=' https://cal.example.org/x ' where NOME='CALENDARIO'"));
    QCOMPARE(indirizzoCalendario(), QStringLiteral("https://cal.example.org/x"));
    TestDb::exec(QStringLiteral("delete from Dati where NOME='CALENDARIO'"));
    // With the row deleted, the default address applies again.
    QCOMPARE(indirizzoCalendario(), QStringLiteral("https://calendar.google.com/calendar/event"));
    // istanteCalendario(2 January 2031, 07:05) gives 20310102T070500, and the appended %2F is
    // kept. SpaziUrl then turns the blanks in "h t" and "a b" into %20.
    QCOMPARE(linkCalendario(QStringLiteral("h t"), istanteCalendario(QDate(2031, 1, 2), QTime(7, 5)) + QStringLiteral("%2F"),
                            QStringLiteral("&text=a b")),
             QStringLiteral("h%20t?action=TEMPLATE&dates=20310102T070500%2F&text=a%20b"));
}

QTEST_MAIN(TstServices)
#include "tst_services.moc"

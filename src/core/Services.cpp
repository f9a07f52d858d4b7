#include "core/Services.h"

#include "core/MailMonitor.h"
#include "platform/Db.h"
#include "platform/Env.h"
#include "platform/Files.h"
#include "platform/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

namespace vlm {

namespace {


// Message files older than two days have long been read by the client.
void removeOldMessageFiles(const QString &dir)
{
    const QDateTime limit = QDateTime::currentDateTime().addDays(-2);
    const QFileInfoList files = QDir(dir).entryInfoList({QStringLiteral("mail-*.txt")}, QDir::Files);
    for (const QFileInfo &fi : files)
        if (fi.lastModified() < limit) QFile::remove(fi.absoluteFilePath());
}

// What the client said on its way out, kept short.
QString clientWords(QProcess *p)
{
    QString t = QString::fromLocal8Bit(p->readAll()).trimmed();
    if (t.size() > 500) t = QStringLiteral("…") + t.right(500);
    return t;
}

// Starts the mail client on a message file and, when it ends, writes the outcome to the
// log and tells the monitor. The client is not waited for, and it is nobody's child
// object: a program closed right after sending leaves it to finish on its own (what it
// would still say then is lost, the mail is not). A configuration file that anyone but the
// user could have written is not handed to the client at all: it may name a command
// (passwordeval) that the client would run as the user.
void startClient(const mail::Message &m, const QString &path, const QString &oggetto)
{
    const QStringList to = m.to + m.bcc;
    const QString who = to.isEmpty() ? QStringLiteral("(nessun destinatario)") : to.join(QStringLiteral(", "));
    const QString what = QStringLiteral("a %1, oggetto \"%2\"").arg(who, oggetto);
    MailMonitor *mon = MailMonitor::instance();
    const QString config = env::mailConfig();
    if (const QString refused = files::configRefusal(config); !refused.isEmpty()) {
        mon->started();
        mon->ended(false, QStringLiteral("Mail NON inviata %1: configurazione della posta rifiutata, %2 (messaggio in %3)")
                              .arg(what, refused, path));
        return;
    }

    auto *p = new QProcess;
    p->setProgram(env::mailClient());
    p->setArguments(mail::arguments(config));
    p->setStandardInputFile(path);
    p->setProcessChannelMode(QProcess::MergedChannels);
    // The configuration's folder: a file it names by a relative path is found beside it.
    p->setWorkingDirectory(QFileInfo(config).absolutePath());
    QObject::connect(p, &QProcess::finished, mon, [=](int code, QProcess::ExitStatus status) {
        const QString words = clientWords(p);
        if (status == QProcess::NormalExit && code == 0) {
            mon->ended(true, QStringLiteral("Mail inviata ") + what);
        } else {
            const QString how = status == QProcess::NormalExit ? QStringLiteral("codice di uscita %1").arg(code)
                                                               : QStringLiteral("il programma di posta si è interrotto");
            mon->ended(false, QStringLiteral("Mail NON inviata %1: %2%3 (messaggio in %4)")
                                  .arg(what, how, words.isEmpty() ? QString() : QStringLiteral(": ") + words, path));
        }
        p->deleteLater();
    });
    QObject::connect(p, &QProcess::errorOccurred, mon, [=](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart) return;
        QFile::remove(path);
        mon->ended(false, QStringLiteral("Mail NON inviata %1: il programma di posta \"%2\" non si avvia (%3)")
                              .arg(what, p->program(), p->errorString()));
        p->deleteLater();
    });
    mon->started();
    p->start();
}

// Runs fn on the service connection DB1, opened for this call and closed after it,
// whatever happens. Errors are dropped.
template <typename Fn>
void onServiceConnection(Fn fn)
{
    try {
        fn();
    } catch (...) {
    }
    try {
        vlm::disconnect(kDB1);
    } catch (...) {
    }
}

}  // namespace


void InviaMail(const QString &dest, const QString &oggetto, const QStringList &corpo, const QString &ccn)
{
    try {
        InviaMessaggio(mail::compose(dest, oggetto, corpo, ccn), oggetto);
    } catch (...) {
    }
}

void InviaMessaggio(const mail::Message &m, const QString &oggetto)
{
    try {
        const QString dir = env::tempDir();
        removeOldMessageFiles(dir);

        // One file per message: the client started for an earlier message may not have read
        // its file yet, and the file stays when the program closes right after.
        QTemporaryFile file(QDir(dir).filePath(QStringLiteral("mail-XXXXXX.txt")));
        file.setAutoRemove(false);
        if (!file.open()) return;
        const QByteArray &bytes = m.text;
        if (file.write(bytes) != bytes.size()) {
            file.remove();
            return;
        }
        file.close();
        const QString path = file.fileName();

        startClient(m, path, oggetto);
        for (const QString &r : m.refused) {
            log::write(QStringLiteral("MAIL"), QStringLiteral("Indirizzo mail non valido, non inviato: ") + r);
            ScriviLog(QStringLiteral("Indirizzo mail non valido, non inviato: ") + r);
        }
    } catch (...) {
    }
}

MailMonitor *MailMonitor::instance()
{
    static MailMonitor *m = new MailMonitor;  // lives as long as the program
    return m;
}

void MailMonitor::ended(bool ok, const QString &message)
{
    if (m_pending > 0) --m_pending;
    log::write(QStringLiteral("MAIL"), message);
    if (ok) Q_EMIT sent(message);
    else Q_EMIT failed(message);
}

void ScriviLog(const QString &testo)
{
    const QString pos = env::computerName().trimmed();
    onServiceConnection([&] {
        Query TbS(kDB1);
        TbS.add(QStringLiteral("insert into LogVlm(POSTAZIONE,TESTO) value(:POS,:TES)"));
        TbS.bindText(QStringLiteral("POS"), pos);
        TbS.bindText(QStringLiteral("TES"), testo);
        TbS.exec();
    });
}

void ScriviDato(const QString &nome, const QString &valore)
{
    onServiceConnection([&] {
        Query SQL1(kDB1);
        SQL1.add(QStringLiteral("select * from Dati where Nome=:NME"));
        SQL1.bindText(QStringLiteral("NME"), nome);
        SQL1.open();
        const bool missing = SQL1.isEmpty();
        SQL1.close();
        SQL1.clear();
        if (missing)
            SQL1.add(QStringLiteral("Insert into Dati(NOME,VALORE) Values(:NME,:VLE)"));
        else
            SQL1.add(QStringLiteral("Update Dati set VALORE=:VLE where NOME=:NME"));
        SQL1.bindText(QStringLiteral("NME"), nome);
        SQL1.bindText(QStringLiteral("VLE"), valore);
        SQL1.exec();
    });
}

QString LeggiDato(const QString &nome)
{
    QString result;
    onServiceConnection([&] {
        Query SQL1(kDB1);
        SQL1.add(QStringLiteral("select * from Dati where Nome=:NME"));
        SQL1.bindText(QStringLiteral("NME"), nome);
        SQL1.open();
        if (!SQL1.isEmpty()) result = SQL1.str(QStringLiteral("VALORE")).trimmed();
        SQL1.close();
    });
    return result;
}

}  // namespace vlm

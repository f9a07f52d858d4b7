#include "core/Services.h"

#include "platform/Db.h"
#include "platform/Env.h"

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
        const QString dir = env::tempDir();
        removeOldMessageFiles(dir);

        // One file per message: the client started for an earlier message may not have read
        // its file yet, and the file stays when the program closes right after.
        QTemporaryFile file(QDir(dir).filePath(QStringLiteral("mail-XXXXXX.txt")));
        file.setAutoRemove(false);
        if (!file.open()) return;
        const mail::Message m = mail::compose(dest, oggetto, corpo, ccn);
        const QByteArray &bytes = m.text;
        if (file.write(bytes) != bytes.size()) {
            file.remove();
            return;
        }
        file.close();
        const QString path = file.fileName();

        QProcess p;
        p.setProgram(env::mailClient());
        p.setArguments(m.arguments);
        p.setStandardInputFile(path);
        p.setWorkingDirectory(QDir::currentPath());
        if (!p.startDetached()) QFile::remove(path);
        for (const QString &r : m.refused) ScriviLog(QStringLiteral("Indirizzo mail non valido, non inviato: ") + r);
    } catch (...) {
    }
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

// The volunteer list's four buttons that move people in and out: the import of a Google
// contacts file or of a Quarvo export, the contacts export for Google, the mail to the
// listed people and the printed list.
#include "notices/TFoMail.h"
#include "platform/Connection.h"
#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/Env.h"
#include "platform/Files.h"
#include "platform/GridTable.h"
#include "platform/Controls.h"
#include "reports/TQRVolontari.h"
#include "volunteers/ContactsCsv.h"
#include "volunteers/TFoEleVds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QSaveFile>

using namespace vlm;
namespace csv = vlm::contacts;

namespace {

// An import with more lines than this shows its progress and can be cancelled between lines.
constexpr int kProgressFrom = 200;

// Where a Google file keeps the address block and the mobile phones: positions (from 1)
// of the first fields of the file's first line that name them; 0 while unknown.
struct GoogleLayout {
    int address = 0;
    int phone = 0;
};

class ImportLine {
public:
    ImportLine(const QStringList &fields, bool google, const GoogleLayout &layout)
        : m_f(fields), m_google(google), m_layout(layout)
    {
    }

    bool google() const { return m_google; }
    // Field at a position counted from 1; empty where the line has none.
    QString at(int pos) const { return pos >= 1 ? m_f.value(pos - 1) : QString(); }
    // A Google field as a value (trimmed, out of its quotes); a Quarvo field trimmed.
    QString val(int pos) const { return m_google ? csv::value(at(pos)) : at(pos).trimmed(); }

    // A Google file whose first line names no address block (or no phones) carries none.
    bool hasAddress() const { return !m_google || m_layout.address > 0; }
    bool hasPhones() const { return !m_google || m_layout.phone > 0; }

    QString name() const { return m_google ? val(4) + QLatin1Char(' ') + val(2) : val(1) + QLatin1Char(' ') + val(2); }
    QString street() const { return m_google ? gAddress(3) : val(8); }
    QString city() const { return m_google ? gAddress(4) : val(9); }
    QString province() const { return m_google ? gAddress(6) : val(11); }
    QString cap() const { return m_google ? gAddress(7) : val(10); }
    QString mail() const { return val(m_google ? 31 : 18); }
    csv::Phones phones() const
    {
        if (!m_google) return {val(19), QString()};
        return m_layout.phone ? csv::phones(at(m_layout.phone + 1)) : csv::Phones{};
    }
    QString notes() const { return m_google ? val(26) : QString(); }

private:
    QString gAddress(int offset) const { return m_layout.address ? val(m_layout.address + offset) : QString(); }

    const QStringList &m_f;
    bool m_google;
    const GoogleLayout &m_layout;
};

// The fiscal code of a line (empty when it has none). On a Google file's first line the
// positions of the address block and of the phones are noted as well.
QString fiscalCode(const QStringList &fields, bool google, bool firstLine, GoogleLayout &layout)
{
    if (!google) return fields.value(2).trimmed();
    for (int i = 0; i < fields.size(); ++i) {
        const QString u = fields[i].trimmed().toUpper();
        // Only as Google Contacts writes it: the export's own marker stands in quotes.
        if (u == QLatin1String("CODICE FISCALE")) return csv::value(fields.value(i + 1));
        if (firstLine) {
            if (!layout.address && u.contains(QLatin1String("ADDRESS 1"))) layout.address = i + 1;
            if (!layout.phone && u.contains(QLatin1String("PHONE 1"))) layout.phone = i + 1;
            if (layout.address && layout.phone) break;
        }
    }
    return QString();
}

// A person the file brings and the register does not know, inserted as a temporary
// volunteer with every preference on. A Quarvo line's values go in as they stand; a Google
// line's come from its own columns (the Quarvo positions are other columns there).
void insertPerson(const ImportLine &l, const QString &codiceFiscale)
{
    Query q(kDB);
    q.add(QStringLiteral("Insert into volontari(stato,Nome,Cellulare,Cellulare2,Telefono,Indirizzo,CAP,Citta,Provincia,Mail,Sesso,"
                         "Luogodinascita,Datadinascita,Titolodistudio,Professione,Codicefiscale,Utente,Password,LivelloA1,Area1,"
                         "Area2,Area3,Area4,Area5,Area6,Ordinarie,Emergenza,Opem,LivelloF,LivelloM,LivelloS,LivelloV,LivelloA,"
                         "LivelloP,Peso,Altezza,Note,NOTEP) values(:STA,:NOM,:CEL,:CE1,:TLF,:IND,:CPA,:CIT,:PRV,:MAI,:SES,:LDN,"
                         ":DTN,:TDS,:PRF,:CDF,:UTE,:PSS,:LA1,:AR1,:AR2,:AR3,:AR4,:AR5,:AR6,:ORD,:EME,:OPM,:LVF,:LVM,:LVS,:LVV,"
                         ":LVA,:LVP,:PSO,:ALZ,:NTE,:NTP)"));
    q.bindText(QStringLiteral("STA"), QStringLiteral("Attivo"));
    if (l.google()) {
        const csv::Phones p = l.phones();
        q.bindText(QStringLiteral("NOM"), l.name())
            .bindText(QStringLiteral("CEL"), p.first)
            .bindText(QStringLiteral("CE1"), p.second)
            .bindText(QStringLiteral("TLF"), l.val(42))
            .bindText(QStringLiteral("IND"), l.street())
            .bindText(QStringLiteral("CIT"), l.city())
            .bindText(QStringLiteral("PRV"), l.province())
            .bindText(QStringLiteral("CPA"), l.cap())
            .bindText(QStringLiteral("MAI"), l.mail())
            .bindText(QStringLiteral("LDN"), QString())
            .bindText(QStringLiteral("DTN"), l.val(15))
            .bindText(QStringLiteral("CDF"), codiceFiscale)
            .bindText(QStringLiteral("NTE"), l.notes());
    } else {
        q.bindText(QStringLiteral("NOM"), l.at(1) + QLatin1Char(' ') + l.at(2))
            .bindText(QStringLiteral("CEL"), l.at(19))
            .bindText(QStringLiteral("CE1"), QString())
            .bindText(QStringLiteral("TLF"), QString())
            .bindText(QStringLiteral("IND"), l.at(8))
            .bindText(QStringLiteral("CIT"), l.at(9))
            .bindText(QStringLiteral("PRV"), l.at(11))
            .bindText(QStringLiteral("CPA"), l.at(10))
            .bindText(QStringLiteral("MAI"), l.at(18))
            .bindText(QStringLiteral("LDN"), l.at(5))
            .bindText(QStringLiteral("DTN"), l.at(4))
            .bindText(QStringLiteral("CDF"), l.at(3))
            .bindText(QStringLiteral("NTE"), QString());
    }
    // No login name and no password: an imported person is nobody's login (an empty name
    // matches no one, an empty password opens nothing) until his record gives him both.
    for (const char *p : {"SES", "TDS", "PRF", "NTP", "UTE", "PSS", "ORD", "EME", "OPM"})
        q.bindText(QString::fromLatin1(p), QString());
    q.bindText(QStringLiteral("LA1"), QStringLiteral("Temporaneo"));
    for (const char *p : {"AR1", "AR2", "AR3", "AR4", "AR5", "AR6"}) q.bindText(QString::fromLatin1(p), QStringLiteral("SI"));
    for (const char *p : {"LVF", "LVM", "LVS", "LVV", "LVA", "LVP"}) q.bindText(QString::fromLatin1(p), QStringLiteral("3"));
    q.bindInt(QStringLiteral("PSO"), 0).bindInt(QStringLiteral("ALZ"), 0);
    ConnectionScope scope(kDB);  // opened for the insert, closed after it
    insertWithKey(q);
}

// The values of a known person that the line changes, asked one by one (Yes stores it at
// once, No keeps the stored one). False when the user ends the import (Cancel).
bool askChanges(Query &found, const ImportLine &l)
{
    struct Item {
        const char *column;
        QString now;
        const char *prefix;
        const char *update;
        const char *param;
    };
    QList<Item> items;
    items.append({"Nome", l.name(), "Il nome ", "update volontari set Nome=:NOM where ID=:IDV", "NOM"});
    if (l.hasAddress()) {
        items.append({"Indirizzo", l.street(), "L'indirizzo ", "update volontari set Indirizzo=:IND where ID=:IDV", "IND"});
        items.append({"Citta", l.city(), "La Città ", "update volontari set CITTA=:CIT where ID=:IDV", "CIT"});
        items.append({"CAP", l.cap(), "Il CAP ", "update volontari set CAP=:CPA where ID=:IDV", "CPA"});
    }
    items.append({"Mail", l.mail(), "La Mail ", "update volontari set Mail=:MAI where ID=:IDV", "MAI"});
    if (l.hasPhones()) {
        const csv::Phones p = l.phones();
        items.append({"Cellulare", p.first, "Il Cellulare ", "update volontari set Cellulare=:CEL where ID=:IDV", "CEL"});
        items.append({"Cellulare2", p.second, "Il Cellulare ", "update volontari set Cellulare2=:CEL where ID=:IDV", "CEL"});
    }
    items.append({"Note", l.notes(), "Le Note ", "update volontari set Note=:NOT where ID=:IDV", "NOT"});

    const qint64 id = found.integer(QStringLiteral("ID"));
    const QString nome = found.str(QStringLiteral("Nome"));
    for (const Item &it : items) {
        const QString stored = found.str(QString::fromLatin1(it.column));
        if (stored.trimmed() == it.now) continue;
        const auto answer = messageBox(nome,
                                       QString::fromUtf8(it.prefix) + stored + QStringLiteral(" Diventa ") + it.now +
                                           QStringLiteral(" aggiorno ?"),
                                       QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel) return false;
        if (answer != QMessageBox::Yes) continue;
        Query u(kDB);
        u.add(QString::fromLatin1(it.update));
        u.bindText(QString::fromLatin1(it.param), it.now).bindInt(QStringLiteral("IDV"), id);
        u.exec();
    }
    return true;
}

}  // namespace

void TFoEleVds::Button2Click()
{
    const QString path = openFileName(this, QStringLiteral("Import"));
    if (path.isEmpty()) return;
    importFile(path);
}

void TFoEleVds::importFile(const QString &path)
{
    // The kind goes by the file's name alone, whatever it holds.
    const QString base = path.mid(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1);
    const bool google = base.left(25).toUpper() == QLatin1String("GOOGLE.CSV");
    messageBox(QStringLiteral("Scelta"), google ? QStringLiteral("Importo da Google") : QStringLiteral("Importo da Quarvo"));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("Impossibile aprire il file ") + path);
    const QStringList lines = csv::lines(fileText(file.readAll()));
    file.close();

    std::unique_ptr<QProgressDialog> progress;
    if (lines.size() > kProgressFrom) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Importazione dei volontari da ") + base,
                                                     QStringLiteral("Annulla"), 0, int(lines.size()), this);
        progress->setObjectName(QStringLiteral("ImportProgress"));
        progress->setWindowTitle(QStringLiteral("Import"));
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
        progress->setValue(0);
    }

    GoogleLayout layout;
    for (int n = 0; n < lines.size(); ++n) {
        if (progress) {
            progress->setValue(n);
            if (progress->wasCanceled()) return;
        }
        const QStringList fields = google ? csv::googleFields(lines[n]) : csv::quarvoFields(lines[n]);
        if (fields.size() <= 5) continue;
        const QString cf = fiscalCode(fields, google, n == 0, layout);
        if (cf.isEmpty()) continue;
        const ImportLine line(fields, google, layout);

        Query q(kDB);
        q.add(QStringLiteral("select * from volontari where Codicefiscale=:COD"));
        q.bindText(QStringLiteral("COD"), cf.left(16));
        q.open();
        if (q.isEmpty()) {
            if (ask(QString(), QStringLiteral("Vuoi inserire il volontario ") + line.at(1) + QLatin1Char(' ') + line.at(2)))
                insertPerson(line, cf.left(16));
        } else if (!askChanges(q, line)) {
            return;
        }
        q.close();
    }
}

void TFoEleVds::Button3Click() { exportContacts(QDir(env::tempDir()).filePath(QStringLiteral("contatti.csv"))); }

void TFoEleVds::exportContacts(const QString &path)
{
    // Written whole or not at all: a folder that is missing or a disk that is full leaves
    // no file behind, and the error box says why.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir())
        throw DbError(QStringLiteral("Impossibile scrivere il file ") + QDir::toNativeSeparators(path) +
                      QStringLiteral(": la cartella non esiste"));

    QStringList out;
    out << csv::header().join(QLatin1Char(','));

    ConnectionScope scope(kDB);
    Query q(kDB);
    q.add(QStringLiteral("Select * from volontari ") + filterClause());
    bindFilter(q);
    q.open();
    Query corsi(kDB);
    corsi.add(QStringLiteral("select Elenchi.DESCRIZIONE TAG from Partecipanti"));
    corsi.add(QStringLiteral("left join incontri on incontri.ID=Partecipanti.IDINCONTRI"));
    corsi.add(QStringLiteral("left join Attivita on incontri.IDAttivita=Attivita.ID"));
    corsi.add(QStringLiteral("LEFT JOIN Elenchi on Attivita.CODICE=Elenchi.CODICE and Elenchi.TIPO='C'"));
    corsi.add(QStringLiteral("where idvolontario=:IDV and Attivita.CHIUSO=' '"));

    for (; !q.eof(); q.next()) {
        auto col = [&q](const char *c) { return q.str(QString::fromLatin1(c)); };
        const QString nome = col("Nome");
        const QString stato = col("Stato");

        // The groups: the state and, for an active person, the role, the preferences and
        // the open courses he takes part in.
        QString gruppi = stato;
        if (stato == QLatin1String("Attivo")) {
            const QString sep = QStringLiteral(" ::: ");
            gruppi += sep + col("LivelloA1");
            const std::pair<const char *, const char *> flags[] = {
                {"Emergenza", "Emergenza"},     {"Ordinarie", "Ordinarie"}, {"NoAmbulanza", "No Ambulanza"},
                {"Opem", "PC Locale"},          {"OpemN", "PC Nazionale"},  {"Area1", "Area1"},
                {"Area2", "Area2"},             {"Area3", "Area3"},         {"Area4", "Area4"},
                {"Area5", "Area5"},             {"Area6", "Area6"},         {"SerCivile", "ServizioCivile"}};
            for (const auto &[column, group] : flags)
                if (col(column) == QLatin1String("SI")) gruppi += sep + QString::fromLatin1(group);
            corsi.bindInt(QStringLiteral("IDV"), q.integer(QStringLiteral("ID")));
            corsi.open();
            for (; !corsi.eof(); corsi.next()) gruppi += sep + corsi.str(QStringLiteral("TAG"));
            corsi.close();
        }

        const QDate scadenza = q.date(QStringLiteral("SCADPATVLM"));
        QStringList f(63);
        f[1] = csv::cell(csv::givenName(nome));
        f[3] = csv::cell(csv::familyName(nome));
        f[14] = csv::cell(col("Datadinascita"));
        f[15] = col("Sesso") == QLatin1String("F") ? QStringLiteral("Female") : QStringLiteral("Male");
        f[25] = csv::cell(col("Note"), true);
        f[28] = csv::cell(gruppi, true);
        f[29] = QStringLiteral("Principale");
        f[30] = csv::cell(col("Mail"));
        f[31] = QStringLiteral("Altra");
        f[32] = csv::cell(col("Mail2"));
        f[36] = QStringLiteral("Cellulare");
        f[37] = csv::cell(col("Cellulare"));
        f[38] = QStringLiteral("Cellulare");
        f[39] = csv::cell(col("Cellulare2"));
        f[40] = QStringLiteral("Casa");
        f[41] = csv::cell(col("Telefono"));
        f[45] = csv::cell(col("Indirizzo"), true);
        f[46] = csv::cell(col("Citta"), true);
        f[48] = csv::cell(col("Provincia"));
        f[49] = csv::cell(col("CAP"));
        f[50] = QStringLiteral("IT");
        f[53] = csv::cell(QStringLiteral("Codice fiscale"), true);
        f[54] = csv::cell(col("Codicefiscale"));
        f[55] = csv::cell(QStringLiteral("Patente Velmora"), true);
        f[56] = csv::cell(col("PATVLM") + QStringLiteral(" Scade il ") + dateToStr(scadenza), true);
        f[57] = csv::cell(QStringLiteral("Utente"), true);
        f[58] = csv::cell(col("Utente"));
        f[59] = csv::cell(QStringLiteral("Utente Life Mobile"), true);
        f[60] = csv::cell(col("MOBILE_UTN"));
        f[62] = QStringLiteral("\"\"");
        out << f.join(QLatin1Char(','));
    }
    q.close();

    // The register's contacts, tax codes and logins: the user's only, also when an earlier
    // export left a file open to others.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !files::makePrivate(file))
        throw DbError(QStringLiteral("Impossibile scrivere il file ") + QDir::toNativeSeparators(path) +
                      QStringLiteral(": ") + file.errorString());
    file.write((out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    if (!file.commit())
        throw DbError(QStringLiteral("Impossibile scrivere il file ") + QDir::toNativeSeparators(path) +
                      QStringLiteral(": ") + file.errorString());
}

void TFoEleVds::Button4Click()
{
    if (!m_model->fetchAll()) return;  // every listed person, not only the rows scrolled through
    QStringList addresses;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        const QString mail = m_table->text(r, QStringLiteral("Mail"));
        if (!mail.isEmpty()) addresses << mail;
    }
    // The list steps aside while the mail is written and comes back refreshed.
    stepAside([&] { TFoMail::openForVolunteers(this, addresses); });
}

void TFoEleVds::Button5Click()
{
    if (!m_model->fetchAll()) return;
    TQRVolontari r(this);
    const QString titolo = ComboBox1->currentText();
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const int n = r.Tb1->append();
        r.Tb1->set(n, QStringLiteral("NOME"), m_table->value(row, QStringLiteral("Nome")));
        r.Tb1->set(n, QStringLiteral("NOTE"),
                   titolo + QStringLiteral("  ") + dateToStr(m_table->value(row, QStringLiteral("DatatTitolo")).toDate()));
    }
    r.preview(this);
}

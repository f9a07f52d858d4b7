// The volunteer list's files and sheets: the import of a Google contacts file and of a
// Quarvo export (its questions, inserts and updates), the contacts export read back by a
// real CSV reader and imported again, the mail window for the listed people, the printed
// list, and the line and field splitting they share.
#include "platform/Controls.h"
#include "platform/GridTable.h"
#include "platform/Password.h"
#include "support/Answerer.h"
#include "support/Drivers.h"
#include "support/FileMode.h"
#include "support/TestDb.h"
#include "volunteers/ContactsCsv.h"
#include "volunteers/TFoEleVds.h"
#include "notices/TFoMail.h"

#include <QComboBox>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

using vlmtest::Answerer;
using vlmtest::TestDb;
using vlmtest::pickFile;
namespace csv = vlm::contacts;

namespace {

// Writes the bytes as the file's whole content, replacing whatever the path held; the file is
// closed when f goes out of scope at the end of the helper.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A person of the register, with the columns given as name=value pairs.
qint64 person(const QString &nome, const QList<std::pair<QString, QString>> &cols = {})
{
    // Builds two parallel comma-joined lists for TestDb::addPerson, one of column names and one of
    // quoted values in the same order; with no cols both lists are empty.
    QStringList names, values;
    for (const auto &[c, v] : cols) {
        names << c;
        // Each value becomes an SQL string literal with inner single quotes doubled, so D'Amico is
        // sent as 'D''Amico' and the apostrophe cannot end the literal early.
        values << QStringLiteral("'%1'").arg(QString(v).replace(QLatin1Char('\''), QStringLiteral("''")));
    }
    // The returned key is what the tests later pass to column() and compare against.
    return TestDb::addPerson(nome, names.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
}

QString column(qint64 id, const QString &col)
{
    // Reads one column of the row with this ID as text; col goes into the query unquoted, so the
    // tests also pass whole SQL expressions such as concat_ws(...) in its place.
    return TestDb::scalar(QStringLiteral("select %1 from volontari where ID=%2").arg(col).arg(id)).toString();
}

// A Quarvo line: the positions the import reads, the others filled with dummies.
QString quarvo(const QString &cognome, const QString &nome, const QString &cf, const QString &via = QStringLiteral("Via Po 1"),
               const QString &citta = QStringLiteral("Torino"), const QString &cap = QStringLiteral("10100"),
               const QString &mail = QStringLiteral("x@y.it"), const QString &cell = QStringLiteral("333"))
{
    // Twenty semicolon-separated fields, each preset to z, so every line built here has twenty
    // fields; the five-field line of quarvoImport is the one that falls short.
    QStringList f(20, QStringLiteral("z"));
    f[0] = cognome;
    f[1] = nome;
    f[2] = cf;
    f[3] = QStringLiteral("01/02/1990");
    f[4] = QStringLiteral("Asti");
    f[7] = via;
    f[8] = citta;
    f[9] = cap;
    f[10] = QStringLiteral("TO");
    // Positions 17 and 18 hold the mail and the mobile, the last two the import reads.
    f[17] = mail;
    f[18] = cell;
    return f.join(QLatin1Char(';'));
}

// Google's own header (the names Google Contacts writes, the fiscal code as a custom field).
QString googleHeader() { return csv::header().join(QLatin1Char(',')); }

// A Google row, as Google Contacts writes one: the custom field's type without quotes.
QString google(const QString &family, const QString &given, const QString &cf, const QString &street,
               const QString &city, const QString &cap, const QString &mail, const QString &phones, const QString &notes)
{
    // A row of 59 fields, empty unless set below; values go in as given, so callers add the quotes
    // themselves for values holding commas, quotes or line feeds, as "\"Via Roma, 2\"" does.
    QStringList f(59);
    f[1] = given;
    f[3] = family;
    f[25] = notes;
    // Positions 29 and 36 are the type labels written next to the mail at 30 and the phones at 37.
    f[29] = QStringLiteral("* Home");
    f[30] = mail;
    f[36] = QStringLiteral("Mobile");
    f[37] = phones;
    f[45] = street;
    f[46] = city;
    f[49] = cap;
    // Label and value of the custom field: the label at 53, the fiscal code at 54.
    f[53] = QStringLiteral("Codice fiscale");
    f[54] = cf;
    return f.join(QLatin1Char(','));
}

// The cells of a CSV file as Python's csv module reads them.
QList<QStringList> readByCsvModule(const QString &path)
{
    // Runs python3 on an inline script that opens the file with newline='' and utf-8, so a line
    // feed inside a quoted cell stays inside that cell, and prints every row as a JSON array of
    // strings.
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import csv,json,sys\n"
                            "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                            "    print(json.dumps(list(csv.reader(f))))\n"),
             path});
    // After 30 s without an end, or on a nonzero exit code, stderr goes to the log and no rows are
    // returned, which makes the row-count checks of the caller fail.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    QList<QStringList> rows;
    // Each JSON array is one CSV row; its strings become the cells in order.
    for (const QJsonValue &r : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        QStringList cells;
        for (const QJsonValue &c : r.toArray()) cells << c.toString();
        rows << cells;
    }
    return rows;
}

QString fileChecksum()
{
    // Joins the server's checksum of the whole table with a text of every row's imported columns
    // in ID order, so any changed value, or any added or removed row, gives a different string.
    return TestDb::scalar(QStringLiteral("checksum table volontari")).toString() +
           TestDb::scalar(QStringLiteral("select group_concat(concat_ws('|',ID,Nome,Indirizzo,Citta,CAP,Mail,Cellulare,"
                                         "Cellulare2,Note) order by ID) from volontari"))
               .toString();
}

}  // namespace

class TstVolFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Both the temporary and the report folder point at one temporary directory, so contatti.csv
    // and TQRVolontari.pdf are written where the tests look for them.
    void initTestCase()
    {
        VLM_TEST_INIT;
        QVERIFY(m_tmp.isValid());
        qputenv("VLM_TEMP_DIR", m_tmp.path().toUtf8());
        qputenv("VLM_REPORT_DIR", m_tmp.path().toUtf8());
    }
    void init()
    {
        // Every test starts from a reset database with no people at all, so each count of
        // volontari starts at zero.
        TestDb::reset();
        TestDb::exec(QStringLiteral("delete from volontari"));
    }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void splitting_data();
    void splitting();
    void quarvoImport();
    void googleImportCancelAtSecondQuestion();
    void googleInsertTakesGoogleColumns();
    void longImportShowsProgressAndCancels();
    void exportReadBackByCsvReader();
    void exportReimportedChangesNothing();
    void exportFolderMissing();
    void mailWindowForListedPeople();
    void printedList();

private:
    // Holds every file these tests write; the directory and its contents go away with the test
    // object.
    QTemporaryDir m_tmp;
};

void TstVolFiles::splitting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("googleFirst");  // fields of the first line, as Google's
    // A CR LF ends a line and is dropped with it; a last line without an end is still returned.
    QTest::newRow("CR LF ends, last line without")
        << QStringLiteral("a,b\r\nc,d") << QStringList{QStringLiteral("a,b"), QStringLiteral("c,d")}
        << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    // The line feed inside quotes stays part of the first line, and the final line feed does not
    // yield an empty third line.
    QTest::newRow("line feed inside quotes")
        << QStringLiteral("x,\"one\ntwo\",y\nz\n") << QStringList{QStringLiteral("x,\"one\ntwo\",y"), QStringLiteral("z")}
        << QStringList{QStringLiteral("x"), QStringLiteral("\"one\ntwo\""), QStringLiteral("y")};
    // googleFields keeps quotes and the blanks around each field, and the trailing comma gives an
    // empty last field, three fields in all.
    QTest::newRow("comma inside quotes, quotes kept")
        << QStringLiteral("\"Via Roma, 1\", b ,\n") << QStringList{QStringLiteral("\"Via Roma, 1\", b ,")}
        << QStringList{QStringLiteral("\"Via Roma, 1\""), QStringLiteral(" b "), QString()};
    // Inside a quoted field a doubled quote does not close it, so the comma after b"" stays in the
    // first field.
    QTest::newRow("doubled quotes") << QStringLiteral("\"a \"\"b\"\", c\",d") << QStringList{QStringLiteral("\"a \"\"b\"\", c\",d")}
                                    << QStringList{QStringLiteral("\"a \"\"b\"\", c\""), QStringLiteral("d")};
}

void TstVolFiles::splitting()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, googleFirst);
    // Each row checks both splits in turn: the text into lines, then the first expected line into
    // fields.
    QCOMPARE(csv::lines(text), lines);
    QCOMPARE(csv::googleFields(lines.first()), googleFirst);
    // Quarvo's fields ignore quotes; values come out of their quotes.
    QCOMPARE(csv::quarvoFields(QStringLiteral("\"a;b\";c")), (QStringList{QStringLiteral("\"a"), QStringLiteral("b\""), QStringLiteral("c")}));
    // value trims the blanks outside the quotes, takes off the outer quotes and turns each doubled
    // quote into one: " \"a \"\"b\"\", c\" " gives a "b", c.
    QCOMPARE(csv::value(QStringLiteral(" \"a \"\"b\"\", c\" ")), QStringLiteral("a \"b\", c"));
    // phones splits at ::: and trims both halves; without the separator the whole text is the
    // first phone and the second is empty.
    QCOMPARE(csv::phones(QStringLiteral(" 333 111 ::: 347 222 ")).first, QStringLiteral("333 111"));
    QCOMPARE(csv::phones(QStringLiteral(" 333 111 ::: 347 222 ")).second, QStringLiteral("347 222"));
    QCOMPARE(csv::phones(QStringLiteral("333 111")).second, QString());
}

void TstVolFiles::quarvoImport()
{
    // The file below gives this person's fiscal code with XX after it, and the answers still treat
    // that line as Rossi's, so the import matches it to the stored row.
    const qint64 rossi = person(QStringLiteral("Rossi Mario"), {{QStringLiteral("Codicefiscale"), QStringLiteral("RSSMRA80A01H501U")},
                                                               {QStringLiteral("Indirizzo"), QStringLiteral("Via Po 1")},
                                                               {QStringLiteral("Citta"), QStringLiteral("Torino")},
                                                               {QStringLiteral("CAP"), QStringLiteral("10100")},
                                                               {QStringLiteral("Mail"), QStringLiteral("old@y.it")},
                                                               {QStringLiteral("Cellulare"), QStringLiteral("333")},
                                                               {QStringLiteral("Cellulare2"), QStringLiteral("347")},
                                                               {QStringLiteral("Note"), QStringLiteral("note")}});
    const QString path = m_tmp.filePath(QStringLiteral("volontari.csv"));
    QStringList lines;
    // The header has eleven fields and is treated as a person, which is why the first question
    // asks to insert Cognome Nome.
    lines << QStringLiteral("Cognome;Nome;Codice Fiscale;Nascita;Luogo;a;b;Indirizzo;Citta;CAP;Prov");  // header: a person too
    lines << quarvo(QStringLiteral("Rossi"), QStringLiteral("Mario"), QStringLiteral("RSSMRA80A01H501UXX"), QStringLiteral("Via Po 1"),
                    QStringLiteral("Torino"), QStringLiteral("10100"), QStringLiteral("new@y.it"));
    lines << quarvo(QStringLiteral("Bianchi"), QStringLiteral("Anna"), QStringLiteral(" "));   // no fiscal code: nothing
    lines << QStringLiteral("a;b;c;d;e");                                                      // five fields: skipped
    // An apostrophe and an accented letter, to check they reach the row unchanged.
    lines << quarvo(QStringLiteral("D'Àmico"), QStringLiteral("Pia"), QStringLiteral("DMCPIA75B41D612Z"));
    // CR LF line ends, one after the last line too.
    writeFile(path, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());

    // Answers are queued in the order the import asks; each question takes the next one.
    Answerer a;
    TFoEleVds w;
    w.show();
    // Ok answers the Scelta box, whose text here is Importo da Quarvo.
    a.answer(QMessageBox::Ok);   // Scelta
    a.answer(QMessageBox::No);   // header line: not inserted
    a.answer(QMessageBox::Yes);  // Rossi: the mail
    a.answer(QMessageBox::No);   // Rossi: second mobile emptied? no
    a.answer(QMessageBox::Yes);  // Rossi: notes emptied
    a.answer(QMessageBox::Yes);  // D'Àmico inserted
    pickFile(a, path);
    // Button2 starts the import; since every box is answered from the queue, the click returns
    // only after the whole file has been read.
    w.Button2->click();

    const QStringList texts = a.texts();
    // Only values that differ are asked about: address, city, CAP and mobile of Rossi's line equal
    // the stored ones, so his questions are the mail, the second mobile (347 to empty) and the
    // notes; Bianchi's line and the five-field line ask nothing.
    QCOMPARE(texts, (QStringList{QStringLiteral("Importo da Quarvo"),
                                 QStringLiteral("Vuoi inserire il volontario Cognome Nome"),
                                 QStringLiteral("La Mail old@y.it Diventa new@y.it aggiorno ?"),
                                 QStringLiteral("Il Cellulare 347 Diventa  aggiorno ?"),
                                 QStringLiteral("Le Note note Diventa  aggiorno ?"),
                                 QStringLiteral("Vuoi inserire il volontario D'Àmico Pia")}));
    // Message 0 is the choice box; message 2 is Rossi's first question, captioned with his stored
    // name.
    QCOMPARE(a.messages().at(0).caption, QStringLiteral("Scelta"));
    QCOMPARE(a.messages().at(2).caption, QStringLiteral("Rossi Mario"));
    // Yes wrote the new mail, No kept 347, Yes emptied the notes.
    QCOMPARE(column(rossi, QStringLiteral("Mail")), QStringLiteral("new@y.it"));
    QCOMPARE(column(rossi, QStringLiteral("Cellulare2")), QStringLiteral("347"));
    QCOMPARE(column(rossi, QStringLiteral("Note")), QString());

    // The inserted person is looked up by the fiscal code of its line, taken whole.
    const qint64 damico = TestDb::scalar(QStringLiteral("select ID from volontari where Codicefiscale='DMCPIA75B41D612Z'")).toLongLong();
    QVERIFY(damico > 0);
    // The name is surname, a blank, then given name, apostrophe and accent kept.
    QCOMPARE(column(damico, QStringLiteral("Nome")), QStringLiteral("D'Àmico Pia"));
    // Address, city, CAP, province, mail, mobile, birth date and place come from positions 7 to
    // 10, 17, 18, 3 and 4 of the line; stato, LivelloA1, Area1, Area6, LivelloF and Peso get
    // values the line does not hold.
    QCOMPARE(column(damico, QStringLiteral("concat_ws('|',stato,LivelloA1,Indirizzo,Citta,CAP,Provincia,Mail,Cellulare,"
                                           "Datadinascita,Luogodinascita,Area1,Area6,LivelloF,Peso)")),
             QStringLiteral("Attivo|Temporaneo|Via Po 1|Torino|10100|TO|x@y.it|333|01/02/1990|Asti|SI|SI|3|0"));
    // No login name and no password: nobody logs in as an imported person.
    QCOMPARE(column(damico, QStringLiteral("concat('[',Utente,'|',Password,']')")), QStringLiteral("[|]"));
    // Two rows: Rossi updated and D'Amico inserted; neither the header nor Bianchi was added.
    QCOMPARE(TestDb::count(QStringLiteral("volontari")), qint64(2));
}

void TstVolFiles::googleImportCancelAtSecondQuestion()
{
    const qint64 rossi = person(QStringLiteral("Rossi Mario"), {{QStringLiteral("Codicefiscale"), QStringLiteral("RSSMRA80A01H501U")},
                                                               {QStringLiteral("Indirizzo"), QStringLiteral("Via Po 1")}});
    const qint64 verdi = person(QStringLiteral("Verdi Luca"), {{QStringLiteral("Codicefiscale"), QStringLiteral("VRDLCU85T31D612P")}});
    const QString path = m_tmp.filePath(QStringLiteral("google.CSV"));  // any letter case
    QStringList lines{googleHeader()};
    // Rossi's row differs in given name, address (quoted for its comma), city, CAP, mail, phones
    // and notes; the name is asked first, the address second.
    lines << google(QStringLiteral("Rossi"), QStringLiteral("Mario Carlo"), QStringLiteral("RSSMRA80A01H501U"),
                    QStringLiteral("\"Via Roma, 2\""), QStringLiteral("Asti"), QStringLiteral("14100"), QStringLiteral("r@x.it"),
                    QStringLiteral("333 ::: 347"), QStringLiteral("\"una nota\""));
    // Verdi's row carries only names and code; his given name differs, so it would be asked about
    // if reached.
    lines << google(QStringLiteral("Verdi"), QStringLiteral("Luigi"), QStringLiteral("VRDLCU85T31D612P"), QString(), QString(),
                    QString(), QString(), QString(), QString());
    // Line feeds only, with no end after the last row.
    writeFile(path, lines.join(QStringLiteral("\n")).toUtf8());

    Answerer a;
    TFoEleVds w;
    w.show();
    a.answer(QMessageBox::Ok);
    a.answer(QMessageBox::Yes);     // the name
    a.answer(QMessageBox::Cancel);  // the address: the whole import ends
    pickFile(a, path);
    w.Button2->click();
    // Only two questions come up: Cancel on the address ends the import, so neither Rossi's
    // remaining fields nor Verdi's row is asked about.
    QCOMPARE(a.texts(), (QStringList{QStringLiteral("Importo da Google"),
                                     QStringLiteral("Il nome Rossi Mario Diventa Rossi Mario Carlo aggiorno ?"),
                                     QStringLiteral("L'indirizzo Via Po 1 Diventa Via Roma, 2 aggiorno ?")}));
    // The name answered Yes before the cancel stays written; the cancelled address does not.
    QCOMPARE(column(rossi, QStringLiteral("Nome")), QStringLiteral("Rossi Mario Carlo"));
    QCOMPARE(column(rossi, QStringLiteral("Indirizzo")), QStringLiteral("Via Po 1"));
    QCOMPARE(column(verdi, QStringLiteral("Nome")), QStringLiteral("Verdi Luca"));  // never reached
}

void TstVolFiles::googleInsertTakesGoogleColumns()
{
    const QString path = m_tmp.filePath(QStringLiteral("GOOGLE.CSV"));
    // Blanks after the family name and before the given name, an address with a comma, phones with
    // :::, and notes holding doubled quotes and a quoted line feed.
    const QString row = google(QStringLiteral("Núñez "), QStringLiteral(" José"), QStringLiteral("NNZJSO70A01Z131X"),
                               QStringLiteral("\"Calle Mayor, 5\""), QStringLiteral("Città"), QStringLiteral("10100"),
                               QStringLiteral("j@x.es"), QStringLiteral("333 1 ::: 347 2"), QStringLiteral("\"riga \"\"uno\"\"\ndue\""));
    // Latin-1 bytes: read as Latin-1 because they are no valid UTF-8. The notes hold a
    // quoted line feed, which belongs to the line.
    writeFile(path, (googleHeader() + QStringLiteral("\r\n") + row + QStringLiteral("\r\n")).toLatin1());
    Answerer a;
    TFoEleVds w;
    w.show();
    // Ok for the choice box, then Yes for the single question, the insert of this person.
    a.answer(QMessageBox::Ok);
    a.answer(QMessageBox::Yes);
    pickFile(a, path);
    w.Button2->click();
    // Two texts in all: an insert asks once, not once per field.
    QCOMPARE(a.texts().size(), 2);
    // Accents read back, so the bytes were taken as Latin-1; the name's blanks are dropped, the
    // address loses its quotes, the phones split at :::, the notes keep their line feed with
    // doubled quotes made single, and LivelloA1 is Temporaneo.
    QCOMPARE(TestDb::scalar(QStringLiteral("select concat_ws('|',Nome,Indirizzo,Citta,CAP,Mail,Cellulare,Cellulare2,Note,"
                                           "Codicefiscale,LivelloA1) from volontari")).toString(),
             QStringLiteral("Núñez José|Calle Mayor, 5|Città|10100|j@x.es|333 1|347 2|riga \"uno\"\ndue|NNZJSO70A01Z131X|Temporaneo"));
    // As with the semicolon import, an inserted person has no login name and no password.
    QCOMPARE(TestDb::scalar(QStringLiteral("select concat('[',Utente,'|',Password,']') from volontari")).toString(), QStringLiteral("[|]"));
}

void TstVolFiles::longImportShowsProgressAndCancels()
{
    const QString path = m_tmp.filePath(QStringLiteral("lungo.csv"));
    QStringList lines;
    // Each line has its own fiscal code, so each is a new person and asks one insert question.
    for (int i = 0; i < 400; ++i) lines << quarvo(QStringLiteral("P%1").arg(i), QStringLiteral("X"), QStringLiteral("CF%1").arg(i));
    writeFile(path, lines.join(QStringLiteral("\n")).toUtf8());
    Answerer a;
    // One Yes for every possible question; the cancel comes long before they run out.
    for (int i = 0; i < 400; ++i) a.answer(QMessageBox::Yes);
    TFoEleVds w;
    w.show();
    pickFile(a, path);
    // The operator presses the progress window's "Annulla" after a few people.
    QTimer cancel;
    bool seen = false;
    // The timer only fires if the import lets events run between people; the progress window is
    // found by object name, its maximum must equal the 400 lines, and it is cancelled once three
    // people are stored.
    connect(&cancel, &QTimer::timeout, &w, [&] {
        auto *p = w.findChild<QProgressDialog *>(QStringLiteral("ImportProgress"));
        if (!p) return;
        seen = true;
        QCOMPARE(p->maximum(), 400);
        if (TestDb::count(QStringLiteral("volontari")) >= 3) p->cancel();
    });
    // Every 5 ms, so the cancel lands a few people after the third.
    cancel.start(5);
    w.Button2->click();
    cancel.stop();
    QVERIFY(seen);
    const qint64 n = TestDb::count(QStringLiteral("volontari"));
    // At least the three counted before the cancel, and fewer than 50, so the cancel really
    // stopped the import.
    QVERIFY2(n >= 3 && n < 50, qPrintable(QString::number(n)));
    QCOMPARE(a.texts().size(), int(n) + 1);  // Scelta and one question per person inserted
}

void TstVolFiles::exportReadBackByCsvReader()
{
    // The name holds a comma, the notes a quote, a comma and a line feed, the city an accent: the
    // reader only gets them back if the file's quoting is right; he also has a login and a plain
    // password.
    const qint64 rossi = person(QStringLiteral("Rossi, Jr. Mario"),
                                {{QStringLiteral("stato"), QStringLiteral("Attivo")},
                                 {QStringLiteral("LivelloA1"), QStringLiteral("TS")},
                                 {QStringLiteral("Note"), QStringLiteral("dice \"ciao\",\nva a capo")},
                                 {QStringLiteral("Mail"), QStringLiteral("r@x.it")},
                                 {QStringLiteral("Citta"), QStringLiteral("Forlì")},
                                 {QStringLiteral("Indirizzo"), QStringLiteral("Via Po, 3")},
                                 {QStringLiteral("Codicefiscale"), QStringLiteral("RSSMRA80A01H501U")},
                                 {QStringLiteral("Sesso"), QStringLiteral("M")},
                                 {QStringLiteral("Emergenza"), QStringLiteral("SI")},
                                 {QStringLiteral("Area2"), QStringLiteral("SI")},
                                 {QStringLiteral("PATVLM"), QStringLiteral("B")},
                                 {QStringLiteral("SCADPATVLM"), QStringLiteral("2027-03-31")},
                                 {QStringLiteral("Utente"), QStringLiteral("rossim")},
                                 {QStringLiteral("Password"), QStringLiteral("Segreta-Rossi")}});
    // No blank in the name, and a hashed password.
    person(QStringLiteral("Cher"), {{QStringLiteral("stato"), QStringLiteral("Attivo")}, {QStringLiteral("Sesso"), QStringLiteral("F")},
                                    {QStringLiteral("Password"), vlm::password::hash(QStringLiteral("Segreta-Cher"))}});
    // Verdi is active; Neri is suspended, so only the second export lists him.
    person(QStringLiteral("Verdi Anna"), {{QStringLiteral("stato"), QStringLiteral("Attivo")}});
    person(QStringLiteral("Neri Ugo"), {{QStringLiteral("stato"), QStringLiteral("Sospeso")}});
    // An open course of Rossi's, and a closed one that is no group.
    TestDb::exec(QStringLiteral("insert into Elenchi(TIPO,CODICE,DESCRIZIONE) values('C','BLSD','Corso BLSD'),('C','TSSA','Corso TSSA')"));
    // Activity 901 is open (CHIUSO blank) and 902 closed (X); Rossi attends a meeting of each, and
    // only the open one's description ends up in his groups.
    TestDb::exec(QStringLiteral("insert into Attivita(ID,CODICE,CHIUSO) values(901,'BLSD',' '),(902,'TSSA','X')"));
    TestDb::exec(QStringLiteral("insert into incontri(ID,IDAttivita) values(801,901),(802,902)"));
    TestDb::exec(QStringLiteral("insert into Partecipanti(IDINCONTRI,idvolontario) values(801,%1),(802,%1)").arg(rossi));

    Answerer a;
    TFoEleVds w;
    w.show();  // the list of state Attivo
    // Removed first, so the file checked below is the one this export writes.
    QFile::remove(m_tmp.filePath(QStringLiteral("contatti.csv")));
    vlmtest::OpenUmask umask;  // the file is the user's only all the same
    // Button3 writes contatti.csv into VLM_TEMP_DIR without any box.
    w.Button3->click();
    QVERIFY2(a.texts().isEmpty(), qPrintable(a.texts().join('|')));
    // Mode 0600 even though the umask set above would allow more.
    QCOMPARE(vlmtest::fileMode(m_tmp.filePath(QStringLiteral("contatti.csv"))), 0600);
    const QList<QStringList> rows = readByCsvModule(m_tmp.filePath(QStringLiteral("contatti.csv")));
    QCOMPARE(rows.size(), 4);  // the header and the three active people, Cher included
    QCOMPARE(rows[0], csv::header());
    QMap<QString, QStringList> byFamily;
    for (int i = 1; i < rows.size(); ++i) {
        // Every data row has 63 cells.
        QCOMPARE(rows[i].size(), 63);
        // Rows are keyed by cell 3, the family name as the export writes it.
        byFamily[rows[i][3]] = rows[i];
    }
    const QStringList r = byFamily.value(QStringLiteral("Rossi, "));
    QCOMPARE(r.value(1), QStringLiteral(" Jr. Mario"));
    // Sesso M becomes Male, F becomes Female.
    QCOMPARE(r.value(15), QStringLiteral("Male"));
    QCOMPARE(r.value(25), QStringLiteral("dice \"ciao\",\nva a capo"));
    // Cell 28 joins, with :::, the state, the LivelloA1 value, the name of each preference column
    // set to SI, and each open course's description.
    QCOMPARE(r.value(28), QStringLiteral("Attivo ::: TS ::: Emergenza ::: Area2 ::: Corso BLSD"));
    QCOMPARE(r.value(30), QStringLiteral("r@x.it"));
    QCOMPARE(r.value(45), QStringLiteral("Via Po, 3"));
    QCOMPARE(r.value(46), QStringLiteral("Forlì"));
    QCOMPARE(r.value(50), QStringLiteral("IT"));
    QCOMPARE(r.value(53), QStringLiteral("Codice fiscale"));
    QCOMPARE(r.value(54), QStringLiteral("RSSMRA80A01H501U"));
    // The PATVLM value, then its expiry turned from 2027-03-31 into 31/03/2027.
    QCOMPARE(r.value(56), QStringLiteral("B Scade il 31/03/2027"));
    QCOMPARE(r.value(62), QString());
    // The login name goes to cell 58.
    QCOMPARE(r.value(58), QStringLiteral("rossim"));
    // No password, plain or hashed, is written anywhere in the file.
    {
        QFile f(m_tmp.filePath(QStringLiteral("contatti.csv")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray all = f.readAll();
        QVERIFY(!all.contains("Segreta-Rossi"));
        // Neither the plain password nor any text beginning an argon2 hash appears, which covers
        // Cher's hashed one.
        QVERIFY(!all.contains("$argon2"));
    }
    // A name without a blank is all family name; the export goes on after it.
    QCOMPARE(byFamily.value(QStringLiteral("Cher")).value(1), QString());
    QCOMPARE(byFamily.value(QStringLiteral("Cher")).value(15), QStringLiteral("Female"));
    QVERIFY(byFamily.contains(QStringLiteral("Verdi ")));

    // The filter of the list applies: another state, another file, which replaces the earlier
    // one, the user's only also when that was open to all.
    QVERIFY(QFile::setPermissions(m_tmp.filePath(QStringLiteral("contatti.csv")),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    // Setting the state combo's text is enough for the next export to list only Sospeso people.
    w.cbStato->setEditText(QStringLiteral("Sospeso"));
    w.Button3->click();
    // The mode widened above is set back to 0600 when the file is replaced.
    QCOMPARE(vlmtest::fileMode(m_tmp.filePath(QStringLiteral("contatti.csv"))), 0600);
    const QList<QStringList> sospesi = readByCsvModule(m_tmp.filePath(QStringLiteral("contatti.csv")));
    // The header and Neri only.
    QCOMPARE(sospesi.size(), 2);
    QCOMPARE(sospesi[1].value(28), QStringLiteral("Sospeso"));
}

void TstVolFiles::exportReimportedChangesNothing()
{
    // Notes with a comma, quotes and a line feed, the hardest value to write and read back the
    // same.
    person(QStringLiteral("Rossi Mario"), {{QStringLiteral("stato"), QStringLiteral("Attivo")},
                                          {QStringLiteral("Codicefiscale"), QStringLiteral("RSSMRA80A01H501U")},
                                          {QStringLiteral("Note"), QStringLiteral("a, \"b\"\nc")},
                                          {QStringLiteral("Cellulare"), QStringLiteral("333")}});
    person(QStringLiteral("Bianchi Anna"), {{QStringLiteral("stato"), QStringLiteral("Attivo")}, {QStringLiteral("Codicefiscale"), QStringLiteral("BNCNNA70A41D612K")}});
    Answerer a;
    TFoEleVds w;
    w.show();
    // Exports both active people into contatti.csv.
    w.Button3->click();
    const QString again = m_tmp.filePath(QStringLiteral("GOOGLE.CSV"));
    QFile::remove(again);
    // Copied to GOOGLE.CSV, the name the Google insert test also imports from.
    QVERIFY(QFile::copy(m_tmp.filePath(QStringLiteral("contatti.csv")), again));
    // Taken before the import, to compare every stored value afterwards.
    const QString before = fileChecksum();
    a.answer(QMessageBox::Ok);
    pickFile(a, again);
    w.Button2->click();
    // Only the choice box: each value read back equals the stored one, so no question comes and
    // nothing is written.
    QCOMPARE(a.texts(), QStringList{QStringLiteral("Importo da Google")});
    QCOMPARE(fileChecksum(), before);
}

void TstVolFiles::exportFolderMissing()
{
    person(QStringLiteral("Rossi Mario"), {{QStringLiteral("stato"), QStringLiteral("Attivo")}});
    const QString missing = m_tmp.filePath(QStringLiteral("non-esiste"));
    // The folder does not exist; the variable is set back right after the click so the later tests
    // write into m_tmp again.
    qputenv("VLM_TEMP_DIR", missing.toUtf8());
    Answerer a;
    TFoEleVds w;
    w.show();
    w.Button3->click();
    qputenv("VLM_TEMP_DIR", m_tmp.path().toUtf8());
    // One critical box naming the file.
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(a.messages().first().icon, QMessageBox::Critical);
    QVERIFY(a.texts().first().contains(QStringLiteral("contatti.csv")));
    // The export does not create the missing folder.
    QVERIFY(!QFileInfo::exists(missing));
}

void TstVolFiles::mailWindowForListedPeople()
{
    person(QStringLiteral("Verdi Anna"), {{QStringLiteral("stato"), QStringLiteral("Attivo")}, {QStringLiteral("Mail"), QStringLiteral("v@x.it")}});
    person(QStringLiteral("Bianchi Ugo"), {{QStringLiteral("stato"), QStringLiteral("Attivo")}});
    person(QStringLiteral("Arancio Pia"), {{QStringLiteral("stato"), QStringLiteral("Attivo")}, {QStringLiteral("Mail"), QStringLiteral("a@x.it")}});
    person(QStringLiteral("Neri Eva"), {{QStringLiteral("stato"), QStringLiteral("Sospeso")}, {QStringLiteral("Mail"), QStringLiteral("n@x.it")}});
    Answerer a;
    TFoEleVds w;
    w.show();
    QString to, ccn;
    bool listHidden = false;
    // Runs when the TFoMail dialog comes up: it reads the To box and the memo of addresses, notes
    // whether the list window was hidden, then rejects the dialog.
    a.onDialog(QStringLiteral("TFoMail"), [&](QWidget *d) {
        auto *m = static_cast<TFoMail *>(d);
        to = m->Edit1->text();
        ccn = m->Memo1->toPlainText();
        listHidden = !w.isVisible();
        m->reject();
    }, true);
    w.Button4->click();
    // To is the MAIL_VOLONTARI value from the Dati table.
    QCOMPARE(to, TestDb::scalar(QStringLiteral("select VALORE from Dati where NOME='MAIL_VOLONTARI'")).toString());
    QCOMPARE(ccn, QStringLiteral("a@x.it\nv@x.it"));  // grid order, those without a mail left out
    // The list is hidden while the mail window is up and shown again once it closes.
    QVERIFY(listHidden);
    QVERIFY(w.isVisible());

    // More people than the grid reads at first: every one listed gets the mail, not only
    // those the grid has scrolled through.
    TestDb::exec(QStringLiteral("insert into volontari(Nome, stato, Mail) select concat('Zeta ', lpad(seq, 3, '0')), 'Attivo', "
                                "concat('z', seq, '@x.it') from seq_1_to_150"));
    // Aggiorna reloads the list; the grid then holds only its first page of rows.
    w.Aggiorna();
    QCOMPARE(w.table()->rowCount(), vlm::GridModel::kPageRows);
    w.Button4->click();
    const QStringList all = ccn.split(QLatin1Char('\n'));
    // 152 addresses: the two earlier mails and the 150 new ones; Bianchi has no mail and Neri is
    // not Attivo.
    QCOMPARE(all.size(), 152);
    // Grid order follows the names: Arancio, Verdi, then Zeta 001 onward, because the padded
    // numbers sort in order while the mails carry them unpadded.
    QCOMPARE(all.mid(0, 3), (QStringList{"a@x.it", "v@x.it", "z1@x.it"}));
    QCOMPARE(all.last(), QStringLiteral("z150@x.it"));
}

void TstVolFiles::printedList()
{
    const qint64 rossi = person(QStringLiteral("Rossi Mario"), {{QStringLiteral("stato"), QStringLiteral("Attivo")}});
    person(QStringLiteral("Verdi Anna"), {{QStringLiteral("stato"), QStringLiteral("Attivo")}});
    // A title for Rossi: code BLSD, described in Elenchi as BLSD Esecutore under type A.
    TestDb::exec(QStringLiteral("insert into Elenchi(TIPO,CODICE,DESCRIZIONE) values('A','BLSD','BLSD Esecutore')"));
    TestDb::exec(QStringLiteral("insert into Titoli(IDVOLONTARIO,CODICE,DATAESAME) values(%1,'BLSD','2020-05-04')").arg(rossi));
    // Removes the old PDF, rejects the print preview, clicks Button5, then reads the PDF back with
    // pdftotext -layout, keeping non-blank lines with their blanks collapsed.
    auto printed = [this](TFoEleVds &w) {
        QFile::remove(m_tmp.filePath(QStringLiteral("TQRVolontari.pdf")));
        Answerer a;
        a.onDialog(QStringLiteral("QPrintPreviewDialog"), [](QWidget *d) { static_cast<QDialog *>(d)->reject(); });
        w.Button5->click();
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), m_tmp.filePath(QStringLiteral("TQRVolontari.pdf")), QStringLiteral("-")});
        p.waitForFinished(30000);
        QStringList lines;
        for (const QString &l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (!l.simplified().isEmpty()) lines << l.simplified();
        return lines;
    };
    TFoEleVds w;
    w.show();
    // No title picked: the heading and each active person's name.
    QCOMPARE(printed(w), (QStringList{QStringLiteral("Elenco Volontari"), QStringLiteral("Rossi Mario"), QStringLiteral("Verdi Anna")}));
    w.ComboBox1->setEditText(QStringLiteral("BLSD Esecutore"));
    // With the title picked, only its holders are listed, each with the title and the exam date as
    // dd/MM/yyyy.
    QCOMPARE(printed(w), (QStringList{QStringLiteral("Elenco Volontari"), QStringLiteral("Rossi Mario BLSD Esecutore 04/05/2020")}));
}

QTEST_MAIN(TstVolFiles)
#include "tst_volfiles.moc"

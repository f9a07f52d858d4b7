// The vehicle register: the list, loading a vehicle with its maintenance jobs, new, save
// and delete, the maintenance dialog, and the printed list of inspection due dates.
#include "platform/Connection.h"
#include "platform/Db.h"
#include "platform/GridTable.h"
#include "platform/MaskEdit.h"
#include "reports/TQR3.h"
#include "support/Answerer.h"
#include "support/Drivers.h"
#include "support/TestDb.h"
#include "support/Workstation.h"
#include "vehicles/TFoManut.h"
#include "vehicles/TFoMezzi.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using vlmtest::TestDb;
using vlmtest::column;
using vlmtest::items;
using vlmtest::pdfText;

namespace {
// Quotes a value for pasting into SQL by doubling each single quote, so O'Neil becomes 'O''Neil';
// backslashes are left as they are.
QString sql(const QString &s) { return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

// A vehicle with a chosen key and every column filled; dates yyyy-mm-dd or NULL.
void addMezzo(qint64 id, const QString &sigla, const QString &revisione = QStringLiteral("2027-05-31"),
              const QString &stato = QStringLiteral("Attivo"), const QString &marca = QStringLiteral("Fiat"),
              const QString &modello = QStringLiteral("Ducato"))
{
    // Plate TG<id> and chassis ZFA<id> are built from the key, so addMezzo(7, ...) stores TG7 and
    // ZFA7. Registration is always 2019-03-15, and an empty revisione is stored as NULL.
    TestDb::exec(QStringLiteral("insert into mezzi(ID,Siglamezzo,tipomezzo,Targamezzo,Marca,Modello,immatricolazione,Telaio,"
                                "Stato,Revisione) values(%1,%2,'AMBULANZA',%3,%4,%5,'2019-03-15',%6,%7,%8)")
                     .arg(id)
                     .arg(sql(sigla), sql(QStringLiteral("TG") + QString::number(id)), sql(marca), sql(modello),
                          sql(QStringLiteral("ZFA") + QString::number(id)), sql(stato),
                          revisione.isEmpty() ? QStringLiteral("NULL") : sql(revisione)));
}

// spesa goes in unquoted, so it must be a number literal such as 80.25. Returns the new job's key,
// read on the same TEST connection as the insert.
qint64 addJob(qint64 mezzo, const QString &data, const QString &tipo, const QString &descr,
              const QString &spesa = QStringLiteral("100"), const QString &mecc = QStringLiteral("Officina Rossi"))
{
    TestDb::exec(QStringLiteral("insert into Manutenzioni(IDMEZZO,DATA,MECCANICO,SPESA,TIPO,DESCRIZIONE) values(%1,%2,%3,%4,%5,%6)")
                     .arg(mezzo)
                     .arg(sql(data), sql(mecc), spesa, sql(tipo), sql(descr)));
    return TestDb::scalar(QStringLiteral("select LAST_INSERT_ID()")).toLongLong();
}

// A vehicle's row as "code|type|plate|make|model|registered|chassis|state|inspection".
QString mezzo(qint64 id)
{
    // concat_ws skips NULLs, so ifnull turns a missing date into '-' and keeps all nine fields; a
    // vehicle with no inspection ends in |-. A key with no row gives an empty string.
    return TestDb::scalar(QStringLiteral("select concat_ws('|',Siglamezzo,tipomezzo,Targamezzo,Marca,Modello,"
                                         "ifnull(immatricolazione,'-'),Telaio,Stato,ifnull(Revisione,'-')) from mezzi where ID=%1")
                              .arg(id))
        .toString();
}

QString job(qint64 id)
{
    // Empty when no job has that key.
    return TestDb::scalar(QStringLiteral("select concat_ws('|',IDMEZZO,DATA,MECCANICO,SPESA,TIPO,DESCRIZIONE) "
                                         "from Manutenzioni where ID=%1").arg(id))
        .toString();
}

// Clicks the list item that starts with this text.
void select(TFoMezzi &f, const QString &start)
{
    // Matches by prefix, so callers pass the key with a trailing space: "12 " picks "12   AMB 12"
    // but not "123   AUTO 123".
    for (int i = 0; i < f.List1->count(); ++i) {
        if (f.List1->item(i)->text().startsWith(start)) {
            f.List1->setCurrentRow(i);
            return;
        }
    }
    // QFAIL leaves this helper only; the calling test goes on, already marked failed.
    QFAIL(qPrintable(start + QStringLiteral(" not in the list")));
}

QStringList boxes(const TFoMezzi &f)
{
    // In the order of mezzo()'s fields, with dates as the boxes show them (dd/MM/yyyy).
    return {f.Edit1->text(), f.CBTipo->currentText(), f.Edit2->text(), f.Edit3->text(), f.Edit4->text(),
            f.EdI->text(),  f.Edit5->text(),          f.ComboBox1->currentText(), f.MaskEdit1->text()};
}

// Runs fn on the dialog with this name once, after its modal loop has started.
void onShown(vlmtest::Answerer &a, const QString &name, std::function<void(QWidget *)> fn)
{
    auto done = std::make_shared<bool>(false);
    a.onDialog(
        name,
        [done, fn](QWidget *w) {
            if (*done) return;
            *done = true;
            // The flag drops any later call, and the zero timer owned by w runs fn inside the
            // modal loop, or not at all if w is gone first.
            QTimer::singleShot(0, w, [fn, w] { fn(w); });
        },
        true);
}
}  // namespace

class TstMezzi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        vlmtest::setWorkstationUser("nessuno-di-questi");
        VLM_TEST_INIT;
        // The directory is made with the test object; isValid() is false here if it could not be
        // created.
        QVERIFY(m_pdfDir.isValid());
        // Reports go to the temporary directory, so printedList can read its PDF back from there.
        qputenv("VLM_REPORT_DIR", m_pdfDir.path().toUtf8());
    }
    void init() { TestDb::reset(); }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void listAndLoad();
    void saveChangesTheVehicle();
    void newVehicleThenSecondSave();
    void badDatesWriteNothing_data();
    void badDatesWriteNothing();
    void droppedConnectionStoresNoVehicle();
    void typedTextsStoredAsTyped();
    void deleteThenSaveInsertsFromTheBoxes();
    void newMaintenanceJob();
    void openAndChangeJob();
    void blankRowMakesANewJob();
    void noJobWithoutVehicle();
    void badJobWritesNothing_data();
    void badJobWritesNothing();
    void printedList();
    void jobEscapeAsksOnlyForTypedWork();
    void vehicleEscapeAsksOnlyForTypedWork();

private:
    // Lives for the whole program and removes the reports when it goes.
    QTemporaryDir m_pdfDir;
};

void TstMezzi::listAndLoad()
{
    // Keys 7, 123 and 1234 share leading digits and the jobs are added out of date order, so the
    // list order, the exact key lookup and the newest-first grid are each put to the test.
    addMezzo(7, QStringLiteral("AMB 07"), QStringLiteral("2027-01-20"));
    addMezzo(1234, QStringLiteral("PUL 1234"), QString(), QStringLiteral("Guasto"), QStringLiteral("Ford"),
             QStringLiteral("Transit"));
    addMezzo(123, QStringLiteral("AUTO 123"));
    addJob(1234, QStringLiteral("2026-02-01"), QStringLiteral("Tagliando"), QStringLiteral("Cambio olio e filtri"));
    addJob(1234, QStringLiteral("2026-06-15"), QStringLiteral("Riparazione di carrozzeria"),
           QString(70, QLatin1Char('d')));
    addJob(1234, QStringLiteral("2025-11-30"), QStringLiteral("Riparazione "), QStringLiteral("Freni"));
    addJob(7, QStringLiteral("2026-03-03"), QStringLiteral("Tagliando"), QStringLiteral("Di un altro mezzo"));

    TFoMezzi f;
    QCOMPARE(f.windowTitle(), QStringLiteral("Mezzi"));
    QVERIFY(!f.Button3->isEnabled());
    // Numeric order, not text order: as text, 7 would come last and 123 before 1234.
    QCOMPARE(items(f.List1), (QStringList{"7   AMB 07", "123   AUTO 123", "1234   PUL 1234"}));
    QVERIFY(!vlm::isConnected(QStringLiteral("Db3")));  // closed after the load
    QStringList tipi, stati;
    for (int i = 0; i < f.CBTipo->count(); ++i) tipi << f.CBTipo->itemText(i);
    for (int i = 0; i < f.ComboBox1->count(); ++i) stati << f.ComboBox1->itemText(i);
    QCOMPARE(tipi, (QStringList{"AUTO", "AMBULANZA", "PULMINO"}));
    QCOMPARE(stati, (QStringList{"Attivo", "Dismesso", "Dal Meccanico", "Dal Carrozziere", "Guasto"}));

    // A four-digit key is found again exactly, not by its first three digits.
    select(f, QStringLiteral("1234 "));
    QCOMPARE(f.id(), qint64(1234));
    QCOMPARE(boxes(f), (QStringList{"PUL 1234", "AMBULANZA", "TG1234", "Ford", "Transit", "15/03/2019", "ZFA1234",
                                    "Guasto", "  /  /    "}));
    QVERIFY(f.Button3->isEnabled());
    QCOMPARE(column(f.table(), QStringLiteral("DATA")), (QStringList{"15/06/2026", "01/02/2026", "30/11/2025"}));
    // "Riparazione di carrozzeria" appears cut to its first 15 characters, "Riparazione di ". The
    // trailing space of "Riparazione " is kept as stored.
    QCOMPARE(column(f.table(), QStringLiteral("TIPO")), (QStringList{"Riparazione di ", "Tagliando", "Riparazione "}));
    QCOMPARE(column(f.table(), QStringLiteral("DESCRIZIONE")),
             (QStringList{QString(60, QLatin1Char('d')), "Cambio olio e filtri", "Freni"}));
    // The grid shows three columns, whatever the table behind it holds.
    QCOMPARE(f.DBGrid1->gridModel()->columnCount(), 3);
    QVERIFY(!vlm::isConnected(QStringLiteral("Db3")));

    select(f, QStringLiteral("7 "));
    QCOMPARE(f.id(), qint64(7));
    QCOMPARE(boxes(f)[0], QStringLiteral("AMB 07"));
    QCOMPARE(boxes(f)[8], QStringLiteral("20/01/2027"));
    // Only the selected vehicle's jobs are shown; vehicle 1234's are gone.
    QCOMPARE(column(f.table(), QStringLiteral("DESCRIZIONE")), QStringList{"Di un altro mezzo"});
}

void TstMezzi::vehicleEscapeAsksOnlyForTypedWork()
{
    // A vehicle picked from the list is no typed work; a changed box is, until it is saved.
    addMezzo(4, QStringLiteral("AMB 04"));
    vlmtest::Answerer a;
    TFoMezzi f;
    f.show();
    select(f, QStringLiteral("4 "));
    // Picking from the list fills the boxes without counting as a change.
    QVERIFY(!f.isModified());
    f.Edit3->setText(QStringLiteral("Iveco"));
    // The answer is set before the key, because the question comes up while keyClick runs.
    a.answer(QMessageBox::Cancel);
    QTest::keyClick(&f, Qt::Key_Escape);
    QCOMPARE(a.texts(), QStringList{QStringLiteral("Salvare le modifiche?")});
    QVERIFY(f.isVisible());
    QCOMPARE(f.Edit3->text(), QStringLiteral("Iveco"));
    // Yes saves the change and then lets the window close.
    a.answer(QMessageBox::Yes);
    QTest::keyClick(&f, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
    QCOMPARE(TestDb::scalar(QStringLiteral("select Marca from mezzi where ID=4")).toString(), QStringLiteral("Iveco"));

    a.clear();
    // A second window over the saved row: nothing is typed, so Escape closes it without a
    // question.
    TFoMezzi g;
    g.show();
    select(g, QStringLiteral("4 "));
    QTest::keyClick(&g, Qt::Key_Escape);
    QVERIFY(!g.isVisible());
    QVERIFY(a.messages().isEmpty());
}

void TstMezzi::saveChangesTheVehicle()
{
    addMezzo(3, QStringLiteral("AMB 03"));
    addMezzo(4, QStringLiteral("AMB 04"));
    TFoMezzi f;
    select(f, QStringLiteral("4 "));
    f.Edit1->setText(QStringLiteral("AMB 44"));
    f.Edit2->setText(QStringLiteral("FV999AA"));
    // The combo boxes are set through their edit text, and that text is what gets stored.
    f.CBTipo->setEditText(QStringLiteral("PULMINO"));
    f.ComboBox1->setEditText(QStringLiteral("Dal Meccanico"));
    f.MaskEdit1->setText(QStringLiteral("01/09/2028"));
    f.EdI->setText(QStringLiteral("02/01/2020"));
    vlmtest::Answerer a;
    f.Button3->click();
    QVERIFY(a.messages().isEmpty());
    // A successful save turns Salva off again.
    QVERIFY(!f.Button3->isEnabled());
    QCOMPARE(mezzo(4), QStringLiteral("AMB 44|PULMINO|FV999AA|Fiat|Ducato|2020-01-02|ZFA4|Dal Meccanico|2028-09-01"));
    // Vehicle 3 is checked whole to show that the update touched only key 4.
    QCOMPARE(mezzo(3), QStringLiteral("AMB 03|AMBULANZA|TG3|Fiat|Ducato|2019-03-15|ZFA3|Attivo|2027-05-31"));
    QCOMPARE(TestDb::count(QStringLiteral("mezzi")), 2);
    QCOMPARE(items(f.List1), (QStringList{"3   AMB 03", "4   AMB 44"}));  // reloaded
    // After the reload the selection follows the saved key.
    QCOMPARE(f.List1->currentItem()->text(), QStringLiteral("4   AMB 44"));
    QCOMPARE(f.Edit1->text(), QStringLiteral("AMB 44"));  // the boxes keep their values
    QVERIFY(!vlm::isConnected(QStringLiteral("Db3")));
    // A change of "Codice" enables "Salva" again; other boxes do not.
    f.Edit2->setText(QStringLiteral("FV000AA"));
    QVERIFY(!f.Button3->isEnabled());
    f.Edit1->setText(QStringLiteral("AMB 45"));
    QVERIFY(f.Button3->isEnabled());
}

void TstMezzi::newVehicleThenSecondSave()
{
    addMezzo(3, QStringLiteral("AMB 03"));
    addJob(3, QStringLiteral("2026-01-01"), QStringLiteral("Tagliando"), QStringLiteral("Vecchio"));
    TFoMezzi f;
    select(f, QStringLiteral("3 "));
    // Saving first leaves Salva off, so the check after Nuovo shows that Nuovo turns it on.
    f.Button3->click();
    QVERIFY(!f.Button3->isEnabled());
    f.Button4->click();  // "Nuovo"
    // Key 0 marks an unsaved vehicle, so the next save inserts.
    QCOMPARE(f.id(), qint64(0));
    QVERIFY(f.Button3->isEnabled());
    // Code, plate, make and model are emptied; the rest stays as the new vehicle's values.
    QCOMPARE(boxes(f), (QStringList{"", "AMBULANZA", "", "", "", "15/03/2019", "ZFA3", "Attivo", "31/05/2027"}));
    // The grid is emptied, since a new vehicle has no jobs.
    QCOMPARE(f.table()->rowCount(), 0);
    f.Edit1->setText(QStringLiteral("PUL 9"));
    f.Edit3->setText(QStringLiteral("Renault"));
    f.Button3->click();
    QCOMPARE(TestDb::count(QStringLiteral("mezzi")), 2);
    // reset() keeps auto-increment counters, so the new key is only known to be above the seeded
    // 3, and it is found by its code.
    const qint64 nuovo = TestDb::scalar(QStringLiteral("select ID from mezzi where Siglamezzo='PUL 9'")).toLongLong();
    QVERIFY(nuovo > 3);
    QCOMPARE(f.id(), nuovo);
    // Plate and model, left empty, are stored as empty strings and not NULL, since concat_ws would
    // drop a NULL and shorten the row.
    QCOMPARE(mezzo(nuovo), QStringLiteral("PUL 9|AMBULANZA||Renault||2019-03-15|ZFA3|Attivo|2027-05-31"));
    QCOMPARE(f.List1->currentItem()->text(), QString::number(nuovo) + QStringLiteral("   PUL 9"));
    // Saving again changes the vehicle just stored instead of storing it twice.
    f.Edit1->setText(QStringLiteral("PUL 09"));
    // f.id() now holds the stored key, so this save is an update.
    f.Button3->click();
    QCOMPARE(TestDb::count(QStringLiteral("mezzi")), 2);
    QCOMPARE(mezzo(nuovo).section(QLatin1Char('|'), 0, 0), QStringLiteral("PUL 09"));
    QCOMPARE(mezzo(3).section(QLatin1Char('|'), 0, 0), QStringLiteral("AMB 03"));
}

void TstMezzi::badDatesWriteNothing_data()
{
    QTest::addColumn<bool>("nuovo");
    QTest::addColumn<QString>("imm");
    QTest::addColumn<QString>("rev");
    // Each row has one bad date: empty, 31 February, half typed or month 13, on an update or on an
    // insert after Nuovo.
    QTest::newRow("update, empty registration") << false << "" << "01/01/2028";
    QTest::newRow("update, no such inspection date") << false << "15/03/2019" << "31/02/2028";
    QTest::newRow("update, half a date") << false << "15/03/2019" << "12/1";
    QTest::newRow("insert, empty inspection") << true << "15/03/2019" << "";
    QTest::newRow("insert, month 13") << true << "15/13/2019" << "01/01/2028";
}

void TstMezzi::badDatesWriteNothing()
{
    QFETCH(bool, nuovo);
    QFETCH(QString, imm);
    QFETCH(QString, rev);
    addMezzo(5, QStringLiteral("AMB 05"));
    const QString before = mezzo(5);
    TFoMezzi f;
    select(f, QStringLiteral("5 "));
    // Nuovo after selecting makes the save an insert that carries vehicle 5's other values.
    if (nuovo) f.Button4->click();
    f.Edit1->setText(QStringLiteral("CAMBIATO"));
    f.EdI->setText(imm);
    f.MaskEdit1->setText(rev);
    vlmtest::Answerer a;
    f.Button3->click();
    // Exactly one critical box, row 5 unchanged and still one vehicle.
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(a.messages()[0].icon, QMessageBox::Critical);
    QCOMPARE(mezzo(5), before);
    QCOMPARE(TestDb::count(QStringLiteral("mezzi")), 1);
    QVERIFY(!vlm::isConnected(QStringLiteral("Db3")));
    // Nothing was written, so the save can be tried again once the dates are right, and
    // it is stored for good (no transaction left open behind it).
    QVERIFY(f.Button3->isEnabled());
    f.EdI->setText(QStringLiteral("15/03/2019"));
    f.MaskEdit1->setText(QStringLiteral("10/10/2029"));
    f.Button3->click();
    // Still one box: the second save raises none.
    QCOMPARE(a.messages().size(), 1);
    // Closing the program's connections first means the row is counted only if it was committed.
    vlm::disconnectAll();
    QCOMPARE(TestDb::count(QStringLiteral("mezzi"), QStringLiteral("Siglamezzo='CAMBIATO' and Revisione='2029-10-10'")), 1);
    // An insert leaves vehicle 5 beside the new row; an update changed vehicle 5 itself.
    QCOMPARE(TestDb::count(QStringLiteral("mezzi")), nuovo ? 2 : 1);
}

void TstMezzi::droppedConnectionStoresNoVehicle()
{
    addMezzo(5, QStringLiteral("AMB 05"));
    TFoMezzi f;
    select(f, QStringLiteral("5 "));
    f.Button4->click();  // "Nuovo"
    f.Edit1->setText(QStringLiteral("PUL 9"));
    // The server goes away between the insert (inside the save's transaction) and the read
    // of its key.
    vlm::setBeforeKeyReadHook([](const QString &c) {
        // The hook gets the name of the saving connection and clears itself before the kill, so it
        // fires once and the retry below runs without it.
        vlm::setBeforeKeyReadHook({});
        TestDb::killConnection(c);
    });
    vlmtest::Answerer a;
    f.Button3->click();
    // Cleared again in case the hook never ran, so it cannot fire in a later test.
    vlm::setBeforeKeyReadHook({});
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(a.messages()[0].icon, QMessageBox::Critical);
    // The box means nothing was stored: no vehicle, the key unchanged, the save can be
    // tried again.
    QCOMPARE(TestDb::count(QStringLiteral("mezzi")), 1);
    QCOMPARE(f.id(), qint64(0));
    QCOMPARE(f.Edit1->text(), QStringLiteral("PUL 9"));
    QVERIFY(f.Button3->isEnabled());
    QVERIFY(!vlm::isConnected(QStringLiteral("Db3")));
    // The retry stores the vehicle once, on a fresh connection, and raises no further box.
    f.Button3->click();
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(TestDb::count(QStringLiteral("mezzi"), QStringLiteral("Siglamezzo='PUL 9'")), 1);
    // The new key must be above 5, because counters are not reset.
    QVERIFY(f.id() > 5);
    QCOMPARE(TestDb::scalar(QStringLiteral("select Siglamezzo from mezzi where ID=%1").arg(f.id())).toString(), QStringLiteral("PUL 9"));
}

void TstMezzi::typedTextsStoredAsTyped()
{
    TFoMezzi f;
    f.Button4->click();
    // Single and double quotes, a semicolon and a comment marker must reach the column unchanged.
    const QString code = QStringLiteral("AMB 'O' \"1\"; --");
    f.Edit1->setText(code);
    // A backslash followed by x must stay two characters.
    f.Edit5->setText(QStringLiteral("ZFA'\\x"));
    f.CBTipo->setEditText(QStringLiteral("FUORISTRADA"));  // any typed type is taken
    f.EdI->setText(QStringLiteral("01/01/2020"));
    f.MaskEdit1->setText(QStringLiteral("01/01/2030"));
    f.Button3->click();
    // On a fresh window after Nuovo, the untouched boxes give empty plate, make, model and state.
    QCOMPARE(mezzo(f.id()), code + QStringLiteral("|FUORISTRADA||||2020-01-01|ZFA'\\x||2030-01-01"));
}

void TstMezzi::deleteThenSaveInsertsFromTheBoxes()
{
    addMezzo(8, QStringLiteral("AMB 08"));
    addMezzo(9, QStringLiteral("AMB 09"));
    addJob(8, QStringLiteral("2026-01-01"), QStringLiteral("Tagliando"), QStringLiteral("Resta"));
    TFoMezzi f;
    select(f, QStringLiteral("8 "));
    vlmtest::Answerer a;
    f.Button2->click();  // "Cancella": no question asked
    QVERIFY(a.messages().isEmpty());
    QCOMPARE(TestDb::count(QStringLiteral("mezzi")), 1);
    // Deleting a vehicle leaves its jobs in Manutenzioni.
    QCOMPARE(TestDb::count(QStringLiteral("Manutenzioni"), QStringLiteral("IDMEZZO=8")), 1);
    QCOMPARE(items(f.List1), QStringList{"9   AMB 09"});
    // The key goes back to 0, so the boxes now describe an unsaved vehicle.
    QCOMPARE(f.id(), qint64(0));
    // As with Nuovo, code, plate, make and model are cleared and the rest is kept.
    QCOMPARE(boxes(f), (QStringList{"", "AMBULANZA", "", "", "", "15/03/2019", "ZFA8", "Attivo", "31/05/2027"}));
    QVERIFY(f.Button3->isEnabled());
    // "Salva" now stores a new vehicle from what the boxes kept.
    f.Edit1->setText(QStringLiteral("NUOVA 1"));
    f.Button3->click();
    QCOMPARE(TestDb::count(QStringLiteral("mezzi")), 2);
    QCOMPARE(mezzo(f.id()), QStringLiteral("NUOVA 1|AMBULANZA||||2019-03-15|ZFA8|Attivo|2027-05-31"));
    QVERIFY(f.id() != 8);
    // "Cancella" with nothing selected deletes nothing.
    f.Button4->click();
    f.Button2->click();
    QCOMPARE(TestDb::count(QStringLiteral("mezzi")), 2);
}

void TstMezzi::newMaintenanceJob()
{
    addMezzo(12, QStringLiteral("AMB 12"));
    TFoMezzi f;
    f.show();
    // The grid must be exposed for the double click at (40, 40) to land on its viewport.
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    select(f, QStringLiteral("12 "));
    QCOMPARE(f.table()->rowCount(), 0);

    vlmtest::Answerer a;
    bool hidden = false;
    QString caption;
    QStringList tipi;
    qint64 key = -1, veicolo = -1;
    onShown(a, QStringLiteral("TFoManut"), [&](QWidget *w) {
        auto *d = static_cast<TFoManut *>(w);
        // Read inside the dialog: the vehicle window hides while the job window is open and shows
        // again after it.
        hidden = !f.isVisible();
        caption = d->windowTitle();
        key = d->id();
        veicolo = d->mezzo();
        for (int i = 0; i < d->CbTipo->count(); ++i) tipi << d->CbTipo->itemText(i);
        d->CbTipo->setEditText(QStringLiteral("Riparazione "));
        d->MaskEdit1->setText(QStringLiteral("04/05/2026"));
        d->Edit1->setText(QStringLiteral("Carrozzeria Bini"));
        d->Edit2->setText(QStringLiteral("Specchietto destro"));
        // The cost is typed with a decimal comma; 1234,5 is stored as 1234.50.
        d->MaskEdit2->setText(QStringLiteral("1234,5"));
        d->Button1->click();  // stores and closes
    });
    // A double click on the empty grid makes a new job.
    QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(40, 40));
    QVERIFY(a.messages().isEmpty());
    QVERIFY(hidden);
    QVERIFY(f.isVisible());
    QCOMPARE(caption, QStringLiteral("Manutenzione Mezzo AMB 12"));
    QCOMPARE(tipi, (QStringList{"Riparazione ", "Tagliando"}));
    // Key 0 makes a new job, tied to vehicle 12.
    QCOMPARE(key, qint64(0));
    QCOMPARE(veicolo, qint64(12));
    QCOMPARE(TestDb::count(QStringLiteral("Manutenzioni")), 1);
    const qint64 id = TestDb::scalar(QStringLiteral("select ID from Manutenzioni")).toLongLong();
    QCOMPARE(job(id), QStringLiteral("12|2026-05-04|Carrozzeria Bini|1234.50|Riparazione |Specchietto destro"));
    QCOMPARE(column(f.table(), QStringLiteral("DESCRIZIONE")), QStringList{"Specchietto destro"});  // shown at once
    QVERIFY(f.findChildren<TFoManut *>().isEmpty());
    // Closes the vehicle window, which was shown without a modal loop.
    f.reject();
}

void TstMezzi::openAndChangeJob()
{
    addMezzo(12, QStringLiteral("AMB 12"));
    addJob(12, QStringLiteral("2026-01-10"), QStringLiteral("Tagliando"), QStringLiteral("Primo"), QStringLiteral("80.25"));
    const qint64 id = addJob(12, QStringLiteral("2025-06-01"), QStringLiteral("Riparazione "), QStringLiteral("Secondo"),
                             QStringLiteral("300"), QStringLiteral("Officina 'Da Gino'"));
    TFoMezzi f;
    f.show();
    select(f, QStringLiteral("12 "));
    // Jobs are newest first, so row 1 is the job of 2025-06-01.
    f.DBGrid1->setCurrentRow(1);
    vlmtest::Answerer a;
    QStringList seen;
    onShown(a, QStringLiteral("TFoManut"), [&](QWidget *w) {
        auto *d = static_cast<TFoManut *>(w);
        seen << QString::number(d->id()) << d->CbTipo->currentText() << d->MaskEdit1->text() << d->Edit1->text()
             << d->Edit2->text() << d->MaskEdit2->text();
        d->MaskEdit1->setText(QStringLiteral("02/06/2025"));
        d->Edit2->setText(QStringLiteral("Secondo, rifatto"));
        // A decimal point is taken as well: 310.10 is stored as 310.10.
        d->MaskEdit2->setText(QStringLiteral("310.10"));
        d->Button1->click();
    });
    // The double click is centred on column 2 of row 1, which opens that row's job.
    QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {},
                       f.DBGrid1->visualRect(f.DBGrid1->model()->index(1, 2)).center());
    // The cost is shown with two decimals and a comma: 300 reads 300,00.
    QCOMPARE(seen, (QStringList{QString::number(id), "Riparazione ", "01/06/2025", "Officina 'Da Gino'", "Secondo", "300,00"}));
    QCOMPARE(job(id), QStringLiteral("12|2025-06-02|Officina 'Da Gino'|310.10|Riparazione |Secondo, rifatto"));
    QCOMPARE(TestDb::count(QStringLiteral("Manutenzioni")), 2);
    // Reloaded after the save and still newest first: 2026-01-10 above 2025-06-02.
    QCOMPARE(column(f.table(), QStringLiteral("DESCRIZIONE")), (QStringList{"Primo", "Secondo, rifatto"}));
}

void TstMezzi::blankRowMakesANewJob()
{
    addMezzo(12, QStringLiteral("AMB 12"));
    addJob(12, QStringLiteral("2026-01-10"), QStringLiteral("Tagliando"), QStringLiteral("Primo"));
    TFoMezzi f;
    f.show();
    select(f, QStringLiteral("12 "));
    f.DBGrid1->setFocus();
    QTest::keyClick(f.DBGrid1, Qt::Key_Down);  // past the last row: a blank row
    QTest::keyClick(f.DBGrid1, Qt::Key_Down);  // only one
    QCOMPARE(f.table()->rowCount(), 2);
    QCOMPARE(f.DBGrid1->currentRow(), 1);
    vlmtest::Answerer a;
    qint64 key = -1;
    onShown(a, QStringLiteral("TFoManut"), [&](QWidget *w) {
        auto *d = static_cast<TFoManut *>(w);
        key = d->id();
        QVERIFY(d->Edit2->text().isEmpty());
        d->MaskEdit1->setText(QStringLiteral("20/02/2026"));
        d->CbTipo->setEditText(QStringLiteral("Tagliando"));
        d->Edit2->setText(QStringLiteral("Secondo tagliando"));
        d->MaskEdit2->setText(QStringLiteral("0"));
        d->Button1->click();
    });
    QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, f.DBGrid1->visualRect(f.DBGrid1->model()->index(1, 1)).center());
    // A double click on the blank row opens the job window for a new job, key 0.
    QCOMPARE(key, qint64(0));
    QCOMPARE(TestDb::count(QStringLiteral("Manutenzioni"), QStringLiteral("IDMEZZO=12")), 2);
    // The job of 2026-02-20 sorts above the one of 2026-01-10.
    QCOMPARE(column(f.table(), QStringLiteral("DESCRIZIONE")), (QStringList{"Secondo tagliando", "Primo"}));
}

void TstMezzi::noJobWithoutVehicle()
{
    addMezzo(12, QStringLiteral("AMB 12"));
    TFoMezzi f;
    f.show();
    vlmtest::Answerer a;
    f.DBGrid1DblClick();  // nothing selected
    select(f, QStringLiteral("12 "));
    f.Button4->click();   // "Nuovo": no vehicle any more
    f.DBGrid1DblClick();
    // Gives any deferred dialog time to show before the checks.
    QTest::qWait(50);
    QVERIFY(a.dialogsSeen().isEmpty());
    QVERIFY(a.messages().isEmpty());
    QCOMPARE(TestDb::count(QStringLiteral("Manutenzioni")), 0);
}

void TstMezzi::badJobWritesNothing_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("spesa");
    QTest::newRow("empty date") << "" << "10";
    QTest::newRow("no such date") << "30/02/2026" << "10";
    // The cost rows include a grouped number and words a number parser might read as nan or
    // infinity; each must be refused.
    QTest::newRow("empty cost") << "01/02/2026" << "";
    QTest::newRow("cost not a number") << "01/02/2026" << "dieci";
    QTest::newRow("cost with grouping") << "01/02/2026" << "1.234,50";
    QTest::newRow("cost nan") << "01/02/2026" << "nan";
    QTest::newRow("cost inf") << "01/02/2026" << "inf";
    QTest::newRow("cost -infinity") << "01/02/2026" << "-infinity";
}

void TstMezzi::badJobWritesNothing()
{
    QFETCH(QString, data);
    QFETCH(QString, spesa);
    addMezzo(12, QStringLiteral("AMB 12"));
    const qint64 id = addJob(12, QStringLiteral("2026-01-10"), QStringLiteral("Tagliando"), QStringLiteral("Primo"));
    const QString before = job(id);
    // Runs once as a new job (key 0) and once over the stored job, so both the insert and the
    // update must refuse.
    for (const qint64 key : {qint64(0), id}) {
        TFoManut d;
        d.setId(key);
        d.setMezzo(12);
        d.show();
        d.MaskEdit1->setText(data);
        d.MaskEdit2->setText(spesa);
        d.Edit2->setText(QStringLiteral("Cambiato"));
        vlmtest::Answerer a;
        // Button1 stores and closes only on valid input; here it must show one critical box and
        // leave the dialog open.
        d.Button1->click();
        QCOMPARE(a.messages().size(), 1);
        QCOMPARE(a.messages()[0].icon, QMessageBox::Critical);
        QVERIFY(d.isVisible());  // stays open
        QCOMPARE(TestDb::count(QStringLiteral("Manutenzioni")), 1);
        QCOMPARE(job(id), before);
    }
}

void TstMezzi::printedList()
{
    const QString pdf = m_pdfDir.filePath(QStringLiteral("TQR3.pdf"));
    // Removed first, so a PDF left by an earlier run cannot pass the checks.
    QFile::remove(pdf);
    addMezzo(1, QStringLiteral("AMB 01"), QStringLiteral("2027-09-30"), QStringLiteral("Attivo"), QStringLiteral("Fiat"),
             QStringLiteral("Ducato"));
    // A vehicle in state Dismesso must be listed too.
    addMezzo(2, QStringLiteral("VECCHIA 2"), QStringLiteral("2026-01-15"), QStringLiteral("Dismesso"),
             QStringLiteral("Volkswagen"), QStringLiteral("Transporter"));
    addMezzo(3, QStringLiteral("PUL 03"), QStringLiteral("2026-11-05"), QStringLiteral("Guasto"), QStringLiteral("Ford"),
             QStringLiteral("Transit"));

    TFoMezzi f;
    f.show();
    vlmtest::Answerer a;
    bool seen = false;
    onShown(a, QStringLiteral("QPrintPreviewDialog"), [&](QWidget *w) {
        // The report object is looked for while the preview is open; it is a child of the vehicle
        // window then and is gone afterwards.
        seen = f.findChild<TQR3 *>() != nullptr;
        static_cast<QDialog *>(w)->reject();
    });
    f.Button1->click();
    QVERIFY(seen);
    QVERIFY(a.messages().isEmpty());
    QVERIFY(f.findChild<TQR3 *>() == nullptr);  // the sheet is gone
    QVERIFY(f.isVisible());

    const QString text = pdfText(pdf);
    QVERIFY2(!text.isEmpty(), "no sheet written");
    // Empty lines are dropped, so the indexes count text lines only.
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    auto lineOf = [&](const QString &s) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(s)) return i;
        return -1;
    };
    QVERIFY(lineOf(QStringLiteral("Elenco scadenze Revisioni")) >= 0);
    const int heads = lineOf(QStringLiteral("Marca e Modello"));
    QVERIFY(heads > lineOf(QStringLiteral("Elenco scadenze Revisioni")));
    for (const char *h : {"Sigla", "Data Scadenza", "Note"}) QVERIFY2(lines[heads].contains(QString::fromUtf8(h)), h);
    // Every vehicle whatever its state, soonest inspection first, on one line each.
    const QStringList expected = {"VECCHIA 2 Volkswagen Transporter 15/01/2026 ___________________________",
                                  "PUL 03 Ford Transit 05/11/2026 ___________________________",
                                  "AMB 01 Fiat Ducato 30/09/2027 ___________________________"};
    int last = heads;
    for (const QString &e : expected) {
        int at = -1;
        // simplified() collapses the spacing between cells; the last matching line is kept.
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].simplified() == e) at = i;
        // Each expected line must come after the one before, giving the order of the inspection
        // dates 15/01/2026, 05/11/2026 and 30/09/2027.
        QVERIFY2(at > last, qPrintable(e + QStringLiteral(" not in order in:\n") + text));
        last = at;
    }
}

void TstMezzi::jobEscapeAsksOnlyForTypedWork()
{
    addMezzo(12, QStringLiteral("AMB 12"));
    const qint64 id = addJob(12, QStringLiteral("2026-01-10"), QStringLiteral("Tagliando"), QStringLiteral("Primo"));
    {
        // The job as loaded closes without a question.
        TFoManut d;
        d.setId(id);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        vlmtest::Answerer a;
        // Nothing was typed, so Escape closes the dialog with no question.
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QCOMPARE(a.messages().size(), 0);
    }
    // A typed description asks; "Sì" stores it through the job's save.
    TFoManut d;
    d.setId(id);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.Edit2->setText(QStringLiteral("Primo, rifatto"));
    vlmtest::Answerer a;
    // Yes is set before the key, because the question is asked while the key press runs.
    a.answer(QMessageBox::Yes);
    QTest::keyClick(&d, Qt::Key_Escape);
    QCOMPARE(a.texts(), QStringList{QStringLiteral("Salvare le modifiche?")});
    QVERIFY(!d.isVisible());
    // Only the end of the row is checked: the type and the typed description.
    QVERIFY(job(id).endsWith(QStringLiteral("|Tagliando|Primo, rifatto")));
}

QTEST_MAIN(TstMezzi)
#include "tst_mezzi.moc"

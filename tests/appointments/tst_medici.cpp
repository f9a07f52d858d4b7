// The register of specialists: the list by state, a new specialist from "Nuovo", opening
// and changing a specialist, and the menu entry.
#include "app/TFormMain.h"
#include "appointments/TFoMedici.h"
#include "appointments/TFoMedico.h"
#include "platform/Db.h"
#include "platform/GridTable.h"
#include "services/ServiceFixtures.h"
#include "support/Drivers.h"
#include "support/Workstation.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

using vlmtest::TestDb;
using vlmtest::column;

namespace {
// Inserts one specialist through the test's own connection and returns the key the server gave it.
// LAST_INSERT_ID belongs to the session, so it names this insert only while TestDb::scalar runs on
// the same session as TestDb::exec. The notes default to an empty string rather than NULL, so
// stored() still ends each row with an empty notes field, as in "Dott. Bruni|Cardiologia|ATTIVO|".
qint64 addMedico(const QString &nome, const QString &specialita, const QString &stato, const QString &note = QStringLiteral(""))
{
    // Each value goes through svc::sqlText before it is placed in the statement text;
    // openChangeAndRebuild relies on a name such as "Dott. O'Hara" coming back exactly as it was
    // passed in.
    TestDb::exec(QStringLiteral("insert into Medici(Nome,Specializzazione,Stato,Note) values(%1,%2,%3,%4)")
                     .arg(svc::sqlText(nome), svc::sqlText(specialita), svc::sqlText(stato), svc::sqlText(note)));
    return TestDb::scalar(QStringLiteral("select LAST_INSERT_ID()")).toLongLong();
}

// The stored specialists as "name|speciality|state|notes", by key.
QStringList stored()
{
    // Reads the count first and then one row per statement with "limit i,1" in key order, so the
    // list follows the order of insertion. With two rows the statements use "limit 0,1" and then
    // "limit 1,1".
    QStringList out;
    const int n = TestDb::count(QStringLiteral("Medici"));
    for (int i = 0; i < n; ++i)
        out << TestDb::scalar(QStringLiteral("select concat_ws('|',Nome,Specializzazione,Stato,Note) from Medici "
                                             "order by ID limit %1,1").arg(i)).toString();
    return out;
}
}  // namespace

// Tests the list of specialists (TFoMedici) and the window for a single record (TFoMedico). Each
// test function starts from an emptied database, so the keys and rows it sees are only the ones it
// added itself.
class TstMedici : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The workstation user is set before VLM_TEST_INIT, so whatever that initialisation does
        // already runs under this user.
        vlmtest::setWorkstationUser("nessuno-di-questi");
        VLM_TEST_INIT;
    }
    // TestDb::reset() runs before each row of data-driven tests as well, so no row inherits
    // specialists from an earlier one.
    void init() { TestDb::reset(); }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void listByState_data();
    void listByState();
    void rowFieldsAndCut();
    void newSpecialistSavedOnce();
    void openChangeAndRebuild();
    void menuEntry();
};

// An empty "stato" leaves the combo as the window opens it, on ATTIVO. "ATT" is not one of the
// items, so listByState types it as edit text; it then lists all three, which shows that a partial
// state does not act as a prefix filter.
void TstMedici::listByState_data()
{
    QTest::addColumn<QString>("stato");
    QTest::addColumn<QStringList>("nomi");
    QTest::newRow("active (initial)") << QString() << QStringList{"Dott. Bruni", "Dott.ssa Verdi"};
    QTest::newRow("dismissed") << QStringLiteral("DISMESSO") << QStringList{"Dott. Neri"};
    QTest::newRow("all") << QStringLiteral("TUTTI") << QStringList{"Dott. Bruni", "Dott. Neri", "Dott.ssa Verdi"};
    QTest::newRow("any other text lists all") << QStringLiteral("ATT") << QStringList{"Dott. Bruni", "Dott. Neri", "Dott.ssa Verdi"};
}

// There are two active specialists and one dismissed. The names are sorted before the comparison
// because this test does not check the order of the list.
void TstMedici::listByState()
{
    QFETCH(QString, stato);
    QFETCH(QStringList, nomi);
    addMedico(QStringLiteral("Dott. Bruni"), QStringLiteral("Cardiologia"), QStringLiteral("ATTIVO"));
    addMedico(QStringLiteral("Dott. Neri"), QStringLiteral("Dermatologia"), QStringLiteral("DISMESSO"));
    addMedico(QStringLiteral("Dott.ssa Verdi"), QStringLiteral("Oculistica"), QStringLiteral("ATTIVO"));

    TFoMedici l;
    QCOMPARE(l.windowTitle(), QStringLiteral("Elenco Medici"));
    QCOMPARE(svc::itemsOf(l.ComboBox1, false), (QStringList{"ATTIVO", "DISMESSO", "TUTTI"}));
    QCOMPARE(l.ComboBox1->currentText(), QStringLiteral("ATTIVO"));
    l.show();
    QVERIFY(QTest::qWaitForWindowExposed(&l));
    if (!stato.isEmpty()) {
        // Known states are chosen from the list the way a user picks them. Any other text is
        // typed, and the window is expected to rebuild on the typed text as well.
        if (l.ComboBox1->findText(stato) >= 0) QVERIFY(svc::pick(l.ComboBox1, stato));
        else l.ComboBox1->setEditText(stato);  // typed
    }
    QStringList got = column(l.table(), QStringLiteral("Nome"));
    got.sort();
    QCOMPARE(got, nomi);
    // The model reports as many rows as the table holds, so the grid shows every row that was read
    // and not only a first part of them.
    QCOMPARE(l.model()->rowCount(), nomi.size());
}

void TstMedici::rowFieldsAndCut()
{
    // The note is 60 characters long. The list cell shows only the first 50, while the record
    // keeps the note whole.
    const QString lunga = QString(60, QLatin1Char('n'));
    const qint64 id = addMedico(QStringLiteral("Dott. Bruni"), QStringLiteral("Cardiologia"), QStringLiteral("ATTIVO"), lunga);
    TFoMedici l;
    l.show();
    QVERIFY(QTest::qWaitForWindowExposed(&l));
    vlm::GridModel *m = l.model();
    QCOMPARE(m->columnCount(), 5);
    QStringList titles;
    for (int c = 0; c < 5; ++c) titles << m->headerData(c, Qt::Horizontal).toString();
    // There are five columns in this order: the state title is in capitals, and the key comes
    // last.
    QCOMPARE(titles, (QStringList{"Nome", "Specializzazione", "Note", "STATO", "ID"}));
    QStringList row;
    for (int c = 0; c < 5; ++c) row << m->data(m->index(0, c)).toString();
    // Only the Note cell is shortened, to lunga.left(50). Every other cell matches what addMedico
    // stored.
    QCOMPARE(row, (QStringList{"Dott. Bruni", "Cardiologia", lunga.left(50), "ATTIVO", QString::number(id)}));
}

void TstMedici::newSpecialistSavedOnce()
{
    addMedico(QStringLiteral("Dott. Bruni"), QStringLiteral("Cardiologia"), QStringLiteral("ATTIVO"));
    TFoMedici l;
    l.show();
    QVERIFY(QTest::qWaitForWindowExposed(&l));
    // The Answerer is created before "Nuovo" is clicked, so the callback registered through
    // svc::onShown is in place when TFoMedico shows.
    vlmtest::Answerer a;
    bool listHidden = false;
    QStringList initial;
    QString caption;
    qint64 idAfterSave = -1;
    // The callback runs while TFoMedico is on screen. This is why reading l.isVisible() inside it
    // shows that the list is hidden for as long as the record window is open.
    svc::onShown(a, QStringLiteral("TFoMedico"), [&](QWidget *w) {
        auto *f = static_cast<TFoMedico *>(w);
        // The list is expected to be hidden while the record window is open and shown again
        // afterwards.
        listHidden = !l.isVisible();
        caption = f->windowTitle();
        initial = {f->Edit1->text(), f->Edit2->text(), f->ComboBox1->currentText(), f->Memo1->toPlainText()};
        f->Edit1->setText(QStringLiteral("Dott. Gialli"));
        f->Edit2->setText(QStringLiteral("Ortopedia"));
        f->Memo1->setPlainText(QStringLiteral("Riceve il martedì\nportare le lastre"));
        svc::button(f, QStringLiteral("Salva"))->click();
        idAfterSave = f->recordId();
        // A second "Salva" corrects the same specialist.
        f->Edit2->setText(QStringLiteral("Ortopedia e traumatologia"));
        // The first "Salva" inserts the row and gives the window its recordId. This second "Salva"
        // changes the speciality of that same row, so stored() holds two specialists and not
        // three.
        svc::button(f, QStringLiteral("Salva"))->click();
        QVERIFY(f->isVisible());  // stays open after saving
        // reject() closes the window without saving again, so the stored row carries the values
        // from the second save.
        static_cast<QDialog *>(f)->reject();
    });
    svc::button(&l, QStringLiteral("Nuovo"))->click();

    QVERIFY(listHidden);
    QVERIFY(l.isVisible());
    QCOMPARE(caption, QStringLiteral("Dati Professionista"));
    // A new record starts with empty name, speciality and notes, and with the state ATTIVO.
    QCOMPARE(initial, (QStringList{"", "", "ATTIVO", ""}));
    QVERIFY(a.messages().isEmpty());
    // Rows are in key order: Bruni was added by addMedico first. The notes keep their line break
    // exactly as it was typed.
    QCOMPARE(stored(), (QStringList{"Dott. Bruni|Cardiologia|ATTIVO|",
                                    "Dott. Gialli|Ortopedia e traumatologia|ATTIVO|Riceve il martedì\nportare le lastre"}));
    QCOMPARE(idAfterSave, TestDb::scalar(QStringLiteral("select ID from Medici where Nome='Dott. Gialli'")).toLongLong());
    // Once the record window closes, the list is read again and now contains the new specialist.
    QStringList nomi = column(l.table(), QStringLiteral("Nome"));  // rebuilt
    nomi.sort();
    QCOMPARE(nomi, (QStringList{"Dott. Bruni", "Dott. Gialli"}));
}

void TstMedici::openChangeAndRebuild()
{
    // Notes longer than the list shows reach the record whole, and are saved whole.
    const QString note = QStringLiteral("Prenotare almeno due giorni prima; ") + QString(40, QLatin1Char('x'));
    addMedico(QStringLiteral("Dott. Bruni"), QStringLiteral("Cardiologia"), QStringLiteral("ATTIVO"));
    const qint64 id = addMedico(QStringLiteral("Dott. O'Hara"), QStringLiteral("Neurologia"), QStringLiteral("ATTIVO"), note);
    TFoMedici l;
    l.show();
    QVERIFY(QTest::qWaitForWindowExposed(&l));
    // The row is found by name rather than assumed from the order of insertion, because the list
    // orders its rows itself.
    const int row = column(l.table(), QStringLiteral("Nome")).indexOf(QStringLiteral("Dott. O'Hara"));
    QVERIFY(row >= 0);
    // DBGrid1DblClick opens the record of the current row, so this line decides which specialist
    // is opened.
    l.DBGrid1->setCurrentRow(row);

    vlmtest::Answerer a;
    QStringList seen;
    qint64 recordId = 0;
    svc::onShown(a, QStringLiteral("TFoMedico"), [&](QWidget *w) {
        auto *f = static_cast<TFoMedico *>(w);
        recordId = f->recordId();
        seen = {f->Edit1->text(), f->Edit2->text(), f->ComboBox1->currentText(), f->Memo1->toPlainText()};
        // Changes the state to DISMESSO before saving. After the window closes, this specialist
        // drops out of the list, which shows active specialists only.
        QVERIFY(svc::pick(f->ComboBox1, QStringLiteral("DISMESSO")));
        svc::button(f, QStringLiteral("Salva"))->click();
        static_cast<QDialog *>(f)->reject();
    });
    l.DBGrid1DblClick();

    QCOMPARE(recordId, id);
    QCOMPARE(seen, (QStringList{"Dott. O'Hara", "Neurologia", "ATTIVO", note}));
    // The count is still two, so saving an opened record updated that row in place rather than
    // inserting a new one.
    QCOMPARE(TestDb::count(QStringLiteral("Medici")), 2);
    // The note is longer than the list shows, yet it comes back whole. The record therefore reads
    // it from the table, not from the shortened cell.
    QCOMPARE(TestDb::scalar(QStringLiteral("select concat_ws('|',Nome,Stato,Note) from Medici where ID=%1").arg(id)).toString(),
             QStringLiteral("Dott. O'Hara|DISMESSO|") + note);
    QCOMPARE(column(l.table(), QStringLiteral("Nome")), QStringList{"Dott. Bruni"});  // active ones only
}

void TstMedici::menuEntry()
{
    addMedico(QStringLiteral("Dott. Bruni"), QStringLiteral("Cardiologia"), QStringLiteral("ATTIVO"));
    TFormMain w;
    vlmtest::Answerer a;
    QStringList rows;
    // The handler reads the rows of the list while it is open and then closes it, so trigger()
    // returns control to the test.
    a.onDialog(QStringLiteral("TFoMedici"), [&](QWidget *d) {
        rows = column(static_cast<TFoMedici *>(d)->table(), QStringLiteral("Nome"));
        static_cast<QDialog *>(d)->reject();
    });
    w.Elenco1->trigger();
    QCOMPARE(a.dialogsSeen(), QStringList{QStringLiteral("TFoMedici")});
    QCOMPARE(rows, QStringList{"Dott. Bruni"});
    // After it is closed, the list no longer exists as a child of the main window.
    QVERIFY(w.findChild<TFoMedici *>() == nullptr);  // destroyed after closing
}

QTEST_MAIN(TstMedici)
#include "tst_medici.moc"

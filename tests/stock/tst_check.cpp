// The vehicle checklists: the lists of vehicles and article names, a vehicle's items,
// saving (insert, update, article found by name, items without expiry date), deleting,
// typing into the grid, the printed checklist read back from its PDF, and the expiry
// notice that reads the saved items.
#include "app/TFoScCheck.h"
#include "platform/Db.h"
#include "platform/GridTable.h"
#include "platform/MaskEdit.h"
#include "reports/TQR5.h"
#include "stock/TFoCheck.h"
#include "support/Answerer.h"
#include "support/Drivers.h"
#include "support/TestDb.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using vlmtest::Answerer;
using vlmtest::TestDb;
using vlmtest::pdfText;

namespace {

// Inserts an article and returns the key the database generated for it, read back with
// LAST_INSERT_ID straight after the insert. Name and description are pasted into the SQL text
// between single quotes, so a name passed here must not contain one.
qint64 addArticle(const QString &nome, const QString &descr = QString())
{
    TestDb::exec(QStringLiteral("insert into Farmaci(NOME,DESCRIZIONE) values('%1','%2')").arg(nome, descr));
    return TestDb::scalar(QStringLiteral("select LAST_INSERT_ID()")).toLongLong();
}

// An item of a vehicle's list; days: expiry from today, or no date when null.
qint64 addItem(qint64 idm, qint64 idf, int quantita, const QString &posizione, const QVariant &giorni = 30)
{
    // The SQL text for SCADENZA: a null giorni gives a literal NULL, anything else a date relative
    // to today, e.g. 100 gives "current_date + interval 100 day". The default of 30 is why tests
    // compare items added without days against fromToday(30).
    const QString sca = giorni.isNull() ? QStringLiteral("NULL") : QStringLiteral("current_date + interval %1 day").arg(giorni.toInt());
    // The arg calls fill the placeholders in order: %1 vehicle, %2 quantity, %3 article, %4 expiry
    // expression, %5 position. IDV is always written as 0, which
    // saveUpdatesInsertsAndFindsArticleByName relies on when it checks that no row has IDV<>0.
    TestDb::exec(QStringLiteral("insert into checklist(IDM,IDV,QUANTITA,IDF,SCADENZA,POSIZIONE) values(%1,0,%2,%3,%4,'%5')")
                     .arg(idm)
                     .arg(quantita)
                     .arg(idf)
                     .arg(sca, posizione));
    // The checklist row's own key; a test compares it after a save to prove the row was updated in
    // place rather than replaced.
    return TestDb::scalar(QStringLiteral("select LAST_INSERT_ID()")).toLongLong();
}

// The grid's rows as "quantity|name|expiry|position|description".
QStringList rows(const TFoCheck &f)
{
    QStringList out;
    const vlm::GridTable *t = f.table();
    // Rows come in the grid's current order, so callers that do not fix an order sort the result
    // first.
    for (int r = 0; r < t->rowCount(); ++r)
        out << QStringList{t->text(r, "QUANTITA"), t->text(r, "CODICE"), t->text(r, "SCADENZA"), t->text(r, "POSIZIONE"),
                           t->text(r, "DESCRIZIONE")}
                   .join(QLatin1Char('|'));
    return out;
}

// The stored items of a vehicle as "quantity|article key|expiry yyyy-mm-dd|position", by key.
QStringList stored(qint64 idm)
{
    QStringList out;
    vlm::Query q(QStringLiteral("TEST"));
    // Ordering by ID lists rows in insert order, so an updated row stays ahead of rows added by a
    // later save.
    q.add(QStringLiteral("select QUANTITA,IDF,SCADENZA,POSIZIONE from checklist where IDM=:IDM order by ID"));
    q.bindInt(QStringLiteral("IDM"), idm);
    for (q.open(); !q.eof(); q.next())
        out << QStringLiteral("%1|%2|%3|%4").arg(q.str("QUANTITA"), q.str("IDF"), q.date("SCADENZA").toString(Qt::ISODate), q.str("POSIZIONE"));
    return out;
}

// The date a given number of days from today, as the grid and the printed list show it, e.g. 5
// gives today plus five days as dd/MM/yyyy.
QString fromToday(int days) { return QDate::currentDate().addDays(days).toString(QStringLiteral("dd/MM/yyyy")); }

// Types a text into a cell through its editor, as a user does.
void typeInto(TFoCheck &f, int row, int column, const QString &text)
{
    const QModelIndex i = f.model()->index(row, column);
    // The index is made current and then edited, so the grid opens the same editor a user's
    // keystroke would open.
    f.DBGrid1->setCurrentIndex(i);
    f.DBGrid1->edit(i);
    // The editor open on the grid; editors closed before are hidden until they are deleted.
    QWidget *ed = nullptr;
    // Only the viewport's direct children are searched, and the last visible one is taken as the
    // open editor.
    for (QWidget *w : f.DBGrid1->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisible()) ed = w;
    // If no editor opened, QVERIFY returns from this helper, and the failure is recorded for the
    // calling test.
    QVERIFY(ed);
    // The value goes in by editor type: a spin box gets the number, e.g. "3" gives 3; a combo box
    // gets its edit text; a mask editor gets keystrokes; a plain line edit gets its text.
    if (auto *s = qobject_cast<QSpinBox *>(ed)) s->setValue(text.toInt());
    else if (auto *c = qobject_cast<QComboBox *>(ed)) c->setEditText(text);
    else if (auto *m = qobject_cast<vlm::MaskEdit *>(ed)) {
        // The mask editor is emptied and its cursor moved to the start, so the keystrokes fill the
        // mask from its first place; "01022030" ends up as the date 01/02/2030.
        m->selectAll();
        m->del();
        m->home(false);
        QTest::keyClicks(m, text);
    } else if (auto *e = qobject_cast<QLineEdit *>(ed)) e->setText(text);
    // Posting the edit carries the typed value into the table, where the following checks read it.
    f.postEdit();
}

}  // namespace

// Qt Test runs initTestCase once, then init, one test slot and cleanup for each test, and
// cleanupTestCase at the end.
class TstCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        VLM_TEST_INIT;
        QVERIFY(m_pdfDir.isValid());
        // Printed reports are pointed at the temporary folder, where printedChecklist looks for
        // TQR5.pdf.
        qputenv("VLM_REPORT_DIR", m_pdfDir.path().toUtf8());
    }
    void init()
    {
        // Every test starts with no items, articles or vehicles, so keys and counts are
        // predictable.
        TestDb::reset();
        TestDb::exec(QStringLiteral("delete from checklist"));
        TestDb::exec(QStringLiteral("delete from Farmaci"));
        TestDb::exec(QStringLiteral("delete from mezzi"));
        // The check constraint added by failedSaveKeepsWrittenRowsWithoutDuplicates is removed
        // here, so a failed test cannot leave it in place for the next one.
        TestDb::exec(QStringLiteral("alter table checklist drop constraint if exists quantita_limite"));
        // An old PDF is removed so that the existence check in printedChecklist proves the current
        // run wrote the file.
        QFile::remove(m_pdfDir.filePath(QStringLiteral("TQR5.pdf")));
    }
    // Connections are closed after every test, including any a test opened or closed itself, e.g.
    // the notice test.
    void cleanup() { vlm::disconnectAll(); }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void listsAndVehicleItems();
    void unknownVehicleGivesEmptyListAndSavesWithKeyZero();
    void saveUpdatesInsertsAndFindsArticleByName();
    void saveWithoutArticleOrDate();
    void longArticleNameKeepsItsArticle();
    void failedSaveKeepsWrittenRowsWithoutDuplicates();
    void deleteDropsUnsavedChanges();
    void typingIntoTheGrid();
    void wrongDateKeepsTheCell();
    void titleClickSorts();
    void escapeAsksForTypedRows_data();
    void escapeAsksForTypedRows();
    void printedChecklist();
    void itemWithoutDateInMedicinesNotice();

private:
    // The folder lives as long as the test object and is removed with it.
    QTemporaryDir m_pdfDir;
};

void TstCheck::listsAndVehicleItems()
{
    // Vehicles are added in reverse name order, so the combo's "AMB 01", "AMB 02" shows that it
    // sorts by name.
    const qint64 m2 = TestDb::addVehicle(QStringLiteral("AMB 02"));
    const qint64 m1 = TestDb::addVehicle(QStringLiteral("AMB 01"));
    const qint64 garze = addArticle(QStringLiteral("Garze"), QStringLiteral("Garze sterili 10x10"));
    const qint64 ossigeno = addArticle(QStringLiteral("Bombola O2"), QStringLiteral("Ossigeno 2 litri"));
    addItem(m1, garze, 10, QStringLiteral("Cassetto 1"), 100);
    addItem(m1, ossigeno, 2, QStringLiteral("Vano laterale"), 5);
    addItem(m2, garze, 4, QStringLiteral("Zaino"));

    TFoCheck f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.windowTitle(), QString());
    QStringList mezzi;
    for (int i = 0; i < f.ComboBox1->count(); ++i) mezzi << f.ComboBox1->itemText(i);
    QCOMPARE(mezzi, (QStringList{"AMB 01", "AMB 02"}));
    // Article names come sorted: "Bombola O2" is listed before "Garze" although it was inserted
    // after it.
    QCOMPARE(f.articleNames(), (QStringList{"Bombola O2", "Garze"}));
    // With no vehicle chosen yet, the grid is empty.
    QCOMPARE(f.table()->rowCount(), 0);

    // Chosen from the list, and typed with blanks around it.
    f.ComboBox1->setCurrentIndex(0);
    QCOMPARE(f.vehicleKey(), m1);
    // The grid order for a vehicle is not fixed, so the rows are sorted before they are compared.
    QStringList got = rows(f);
    got.sort();
    QCOMPARE(got, (QStringList{"10|Garze|" + fromToday(100) + "|Cassetto 1|Garze sterili 10x10",
                               "2|Bombola O2|" + fromToday(5) + "|Vano laterale|Ossigeno 2 litri"}));
    // The surrounding blanks do not stop the text from matching "AMB 02".
    f.ComboBox1->setEditText(QStringLiteral(" AMB 02 "));
    QCOMPARE(f.vehicleKey(), m2);
    QCOMPARE(rows(f), QStringList{"4|Garze|" + fromToday(30) + "|Zaino|Garze sterili 10x10"});

    // A vehicle added elsewhere is offered when the window is activated again; the box
    // keeps its text and the grid its rows.
    TestDb::addVehicle(QStringLiteral("AMB 00"));
    // Activating again reloads the vehicle list; the text typed in the box and the rows already
    // loaded stay as they were.
    f.FormActivate();
    QCOMPARE(f.ComboBox1->itemText(0), QStringLiteral("AMB 00"));
    QCOMPARE(f.ComboBox1->currentText(), QStringLiteral(" AMB 02 "));
    QCOMPARE(f.table()->rowCount(), 1);
}

void TstCheck::unknownVehicleGivesEmptyListAndSavesWithKeyZero()
{
    const qint64 m1 = TestDb::addVehicle(QStringLiteral("AMB 01"));
    const qint64 garze = addArticle(QStringLiteral("Garze"));
    addItem(m1, garze, 10, QStringLiteral("Cassetto 1"));
    // An item stored with vehicle key 0, which belongs to no vehicle.
    addItem(0, garze, 7, QStringLiteral("Orfano"));
    TFoCheck f;
    f.show();
    f.ComboBox1->setEditText(QStringLiteral("AMB 01"));
    QCOMPARE(f.table()->rowCount(), 1);
    // A name that matches no vehicle gives key 0.
    f.ComboBox1->setEditText(QStringLiteral("AMB 9"));
    QCOMPARE(f.vehicleKey(), qint64(0));
    // Key 0 finds the items stored without a vehicle.
    QCOMPARE(rows(f), QStringList{"7|Garze|" + fromToday(30) + "|Orfano|"});
    // The new row goes after the single orphan row, hence row 1.
    f.appendRow();
    f.setCell(1, "QUANTITA", 3);
    f.setCell(1, "CODICE", QStringLiteral("Garze"));
    f.Button1Click();
    // The new row is saved under key 0 next to the orphan, and AMB 01 keeps its one item.
    QCOMPARE(TestDb::count(QStringLiteral("checklist"), QStringLiteral("IDM=0")), qint64(2));
    QCOMPARE(stored(m1).size(), 1);
}

void TstCheck::saveUpdatesInsertsAndFindsArticleByName()
{
    const qint64 m1 = TestDb::addVehicle(QStringLiteral("AMB 01"));
    const qint64 garze = addArticle(QStringLiteral("Garze"), QStringLiteral("Sterili"));
    const qint64 guanti = addArticle(QStringLiteral("Guanti M"));
    // Two articles share the name "Guanti M"; the saved item is expected to take the key of the
    // first one inserted.
    addArticle(QStringLiteral("Guanti M"));  // a second article of the same name
    const qint64 item = addItem(m1, garze, 10, QStringLiteral("Cassetto 1"), 100);

    TFoCheck f;
    f.show();
    f.ComboBox1->setEditText(QStringLiteral("AMB 01"));
    // Row 0 is the stored item; changing its quantity and position must lead to an update.
    f.setCell(0, "QUANTITA", 12);
    f.setCell(0, "POSIZIONE", QStringLiteral("Cassetto 2"));
    f.appendRow();
    QCOMPARE(f.table()->rowCount(), 2);
    // While the new row is still empty, asking for another row adds nothing.
    f.appendRow();  // one new row at a time
    QCOMPARE(f.table()->rowCount(), 2);
    f.setCell(1, "QUANTITA", 4);
    // The blanks around the name do not stop the article from being found.
    f.setCell(1, "CODICE", QStringLiteral("  Guanti M  "));
    f.setCell(1, "SCADENZA", QDate(2031, 5, 6));
    f.setCell(1, "POSIZIONE", QStringLiteral("Zaino"));
    f.Button1Click();

    // The updated item comes first with its expiry unchanged, then the new one with the typed
    // date.
    QCOMPARE(stored(m1), (QStringList{"12|" + QString::number(garze) + "|" + QDate::currentDate().addDays(100).toString(Qt::ISODate) + "|Cassetto 2",
                                      "4|" + QString::number(guanti) + "|2031-05-06|Zaino"}));
    QCOMPARE(TestDb::scalar(QStringLiteral("select ID from checklist where POSIZIONE='Cassetto 2'")).toLongLong(), item);
    QCOMPARE(TestDb::count(QStringLiteral("checklist"), QStringLiteral("IDV<>0")), qint64(0));
    // The list is read again: the new row has its key, and a second save changes nothing.
    QCOMPARE(f.table()->rowCount(), 2);
    // After the save the list is read again, so both rows carry database keys, and a second save
    // inserts nothing.
    QVERIFY(f.table()->integer(1, "ID") > 0 && f.table()->integer(0, "ID") > 0);
    f.Button1Click();
    QCOMPARE(TestDb::count(QStringLiteral("checklist")), qint64(2));
}

void TstCheck::saveWithoutArticleOrDate()
{
    const qint64 m1 = TestDb::addVehicle(QStringLiteral("AMB 01"));
    addArticle(QStringLiteral("Garze"));
    TFoCheck f;
    f.show();
    f.ComboBox1->setEditText(QStringLiteral("AMB 01"));
    f.appendRow();
    f.setCell(0, "QUANTITA", 1);
    f.setCell(0, "CODICE", QStringLiteral("Articolo che non esiste"));
    // A null variant of type QDate, the value of an empty date cell.
    f.setCell(0, "SCADENZA", QVariant(QMetaType(QMetaType::QDate)));
    f.setCell(0, "POSIZIONE", QStringLiteral("Vano"));
    f.Button1Click();
    // Without expiry date the item is stored with day 0; an unknown name with article 0,
    // shown with empty name and description.
    QCOMPARE(stored(m1), QStringList{"1|0|1899-12-30|Vano"});
    // Read back, day 0 shows as 30/12/1899 with empty name and description.
    QCOMPARE(rows(f), QStringList{"1||30/12/1899|Vano|"});
}

void TstCheck::longArticleNameKeepsItsArticle()
{
    const qint64 m1 = TestDb::addVehicle(QStringLiteral("AMB 01"));
    // The name is longer than 40 characters.
    const QString lungo = QStringLiteral("Soluzione fisiologica sodio cloruro 0,9% flacone 500 ml");
    const qint64 sol = addArticle(lungo, QStringLiteral("Flebo"));
    const qint64 garze = addArticle(QStringLiteral("Garze"));
    addItem(m1, sol, 2, QStringLiteral("Pensile"), 10);

    TFoCheck f;
    f.show();
    f.ComboBox1->setEditText(QStringLiteral("AMB 01"));
    // The grid shows only the first 40 characters of the name.
    QCOMPARE(f.table()->text(0, "CODICE"), lungo.left(40));
    // Saving the list again keeps the article, and so does picking the long name anew.
    f.Button1Click();
    f.appendRow();
    f.setCell(1, "CODICE", lungo);
    // Picking the full name fills in that article's description.
    QCOMPARE(f.table()->text(1, "DESCRIZIONE"), QStringLiteral("Flebo"));
    f.Button1Click();
    QCOMPARE(TestDb::count(QStringLiteral("checklist"), QStringLiteral("IDF=%1").arg(sol)), qint64(2));
    // Another name typed over it takes that article.
    f.setCell(0, "CODICE", QStringLiteral("Garze"));
    f.Button1Click();
    QCOMPARE(TestDb::count(QStringLiteral("checklist"), QStringLiteral("IDF=%1").arg(garze)), qint64(1));
}

void TstCheck::failedSaveKeepsWrittenRowsWithoutDuplicates()
{
    const qint64 m1 = TestDb::addVehicle(QStringLiteral("AMB 01"));
    addArticle(QStringLiteral("Garze"));
    // The check constraint makes the second row's quantity of 5000 fail on save; init removes it
    // again.
    TestDb::exec(QStringLiteral("alter table checklist add constraint quantita_limite check (QUANTITA < 1000)"));
    TFoCheck f;
    f.show();
    f.ComboBox1->setEditText(QStringLiteral("AMB 01"));
    f.appendRow();
    f.setCell(0, "QUANTITA", 5);
    f.setCell(0, "CODICE", QStringLiteral("Garze"));
    f.appendRow();
    f.setCell(1, "QUANTITA", 5000);
    f.setCell(1, "CODICE", QStringLiteral("Garze"));
    {
        // The Answerer collects the message box the failure raises, a single critical one.
        Answerer a;
        f.Button1->click();
        QCOMPARE(a.messages().size(), 1);
        QCOMPARE(a.messages()[0].icon, QMessageBox::Critical);
    }
    // The row before the failure is written; the grid keeps what was typed.
    QCOMPARE(stored(m1).size(), 1);
    QCOMPARE(f.table()->rowCount(), 2);
    // Once corrected, the rows save without a duplicate of the first one: two items in all, both
    // on the only article, with day 0 and no position.
    f.setCell(1, "QUANTITA", 50);
    f.Button1Click();
    QCOMPARE(stored(m1), (QStringList{"5|" + TestDb::scalar("select ID from Farmaci").toString() + "|1899-12-30|",
                                      "50|" + TestDb::scalar("select ID from Farmaci").toString() + "|1899-12-30|"}));
}

void TstCheck::deleteDropsUnsavedChanges()
{
    const qint64 m1 = TestDb::addVehicle(QStringLiteral("AMB 01"));
    const qint64 garze = addArticle(QStringLiteral("Garze"));
    addItem(m1, garze, 10, QStringLiteral("A"));
    addItem(m1, garze, 20, QStringLiteral("B"));
    TFoCheck f;
    f.show();
    f.ComboBox1->setEditText(QStringLiteral("AMB 01"));
    // Sorting by position puts A with 10 in row 0 and B with 20 in row 1.
    f.table()->sortBy("POSIZIONE");
    f.model()->refresh();
    f.setCell(1, "QUANTITA", 99);
    f.appendRow();
    f.setCell(2, "CODICE", QStringLiteral("Garze"));
    // Deleting a new row deletes nothing, and drops the changes of the others.
    f.DBGrid1->setCurrentIndex(f.model()->index(2, 0));
    // Deleting the unsaved row 2 leaves the table's two items in place; the grid is read again, so
    // the 99 typed into B is gone.
    f.Button2->click();
    QCOMPARE(TestDb::count(QStringLiteral("checklist")), qint64(2));
    QStringList qta;
    for (int r = 0; r < f.table()->rowCount(); ++r) qta << f.table()->text(r, "QUANTITA");
    qta.sort();
    QCOMPARE(qta, (QStringList{"10", "20"}));

    f.table()->sortBy("POSIZIONE");
    f.model()->refresh();
    f.setCell(1, "QUANTITA", 99);
    // This time the stored row A is deleted while B shows an unsaved 99; only B remains, still
    // with 20.
    f.DBGrid1->setCurrentIndex(f.model()->index(0, 1));
    f.Button2->click();
    QCOMPARE(stored(m1), QStringList{"20|" + QString::number(garze) + "|" + QDate::currentDate().addDays(30).toString(Qt::ISODate) + "|B"});
    QCOMPARE(rows(f).size(), 1);
    QVERIFY(rows(f)[0].startsWith("20|"));
}

void TstCheck::typingIntoTheGrid()
{
    const qint64 m1 = TestDb::addVehicle(QStringLiteral("AMB 01"));
    const qint64 guanti = addArticle(QStringLiteral("Guanti L"), QStringLiteral("Nitrile"));
    TFoCheck f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.ComboBox1->setEditText(QStringLiteral("AMB 01"));
    // Typing into the empty list starts its first row; Down past the last row adds one.
    f.DBGrid1->setFocus();
    // A key pressed on the empty grid starts its first row with that digit as quantity.
    QTest::keyClick(f.DBGrid1, Qt::Key_3);
    f.postEdit();
    QCOMPARE(f.table()->rowCount(), 1);
    QCOMPARE(f.table()->text(0, "QUANTITA"), QStringLiteral("3"));
    typeInto(f, 0, 1, QStringLiteral("Guanti L"));
    QCOMPARE(f.table()->text(0, "DESCRIZIONE"), QStringLiteral("Nitrile"));
    // The digits go through the date mask and are stored as 2030-02-01.
    typeInto(f, 0, 2, QStringLiteral("01022030"));
    typeInto(f, 0, 3, QStringLiteral("Cassetto con un nome troppo lungo da tenere"));
    // The position is cut to 25 characters, "Cassetto con un nome trop".
    QCOMPARE(f.table()->text(0, "POSIZIONE").size(), 25);
    // The description is not typed into.
    QVERIFY(!(f.model()->flags(f.model()->index(0, 4)) & Qt::ItemIsEditable));
    f.DBGrid1->setCurrentIndex(f.model()->index(0, 0));
    // Pressing Down on the last row adds a new row.
    QTest::keyClick(f.DBGrid1, Qt::Key_Down);
    QCOMPARE(f.table()->rowCount(), 2);
    // The second row left empty is no item.
    f.Button1->click();
    QCOMPARE(stored(m1), QStringList{"3|" + QString::number(guanti) + "|2030-02-01|Cassetto con un nome trop"});
}

void TstCheck::wrongDateKeepsTheCell()
{
    TestDb::addVehicle(QStringLiteral("AMB 01"));
    TFoCheck f;
    f.show();
    f.ComboBox1->setEditText(QStringLiteral("AMB 01"));
    f.appendRow();
    // A valid date is typed first, so there is a value to keep.
    typeInto(f, 0, 2, QStringLiteral("12032030"));
    QCOMPARE(f.table()->value(0, "SCADENZA").toDate(), QDate(2030, 3, 12));
    Answerer a;
    // 31/02/2030 is no date: a critical message appears, and the cell keeps 12/03/2030.
    typeInto(f, 0, 2, QStringLiteral("31022030"));
    // The message may arrive later through the event loop, so the count is polled.
    QTRY_COMPARE(a.messages().size(), 1);
    QCOMPARE(a.messages()[0].icon, QMessageBox::Critical);
    QCOMPARE(f.table()->value(0, "SCADENZA").toDate(), QDate(2030, 3, 12));
    // An emptied date box leaves the item without date.
    typeInto(f, 0, 2, QString());
    QVERIFY(f.table()->value(0, "SCADENZA").isNull());
}

void TstCheck::titleClickSorts()
{
    const qint64 m1 = TestDb::addVehicle(QStringLiteral("AMB 01"));
    // Names and positions are inserted in opposite orders, so each sort shows in the first row.
    addItem(m1, addArticle(QStringLiteral("Bende")), 1, QStringLiteral("Z"));
    addItem(m1, addArticle(QStringLiteral("Aghi")), 2, QStringLiteral("Y"));
    addItem(m1, addArticle(QStringLiteral("Cerotti")), 3, QStringLiteral("X"));
    TFoCheck f;
    f.show();
    f.ComboBox1->setEditText(QStringLiteral("AMB 01"));
    const QStringList titles = {"QUANTITA", "CODICE", "SCADENZA", "POSIZIONE", "DESCRIZIONE"};
    // The column headings are the field names, in grid column order.
    for (int c = 0; c < titles.size(); ++c) QCOMPARE(f.model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
    f.DBGrid1->clickTitle(1);
    QCOMPARE(f.table()->text(0, "CODICE"), QStringLiteral("Aghi"));
    f.DBGrid1->clickTitle(3);
    QCOMPARE(f.table()->text(0, "POSIZIONE"), QStringLiteral("X"));
    // A second click on the same heading still shows X first; the order does not reverse.
    f.DBGrid1->clickTitle(3);
    QCOMPARE(f.table()->text(0, "POSIZIONE"), QStringLiteral("X"));
}

// Each row gives what is typed, the button the question is answered with, whether the question
// appears, whether the window stays open and the positions stored afterwards.
void TstCheck::escapeAsksForTypedRows_data()
{
    // typed: 0 only the vehicle chosen, 1 a new row typed, 2 the stored row's position
    // still in its cell editor when the close box is pressed.
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QStringList>("stored");  // the vehicle's positions, by key
    // An answer of 0 means no button is preset, since no question is expected.
    QTest::newRow("vehicle chosen, nothing typed") << 0 << 0 << false << false << QStringList{"Cassetto 1"};
    QTest::newRow("typed, saved") << 1 << int(QMessageBox::Yes) << true << false << QStringList{"Cassetto 1", "Zaino"};
    QTest::newRow("typed, dropped") << 1 << int(QMessageBox::No) << true << false << QStringList{"Cassetto 1"};
    // Cancel keeps the window open and saves nothing.
    QTest::newRow("typed, kept open") << 1 << int(QMessageBox::Cancel) << true << true << QStringList{"Cassetto 1"};
    // The text still in the open editor counts as typed and is saved, so "Cassetto 1" becomes
    // "Vano".
    QTest::newRow("cell being typed, saved") << 2 << int(QMessageBox::Yes) << true << false << QStringList{"Vano"};
}

void TstCheck::escapeAsksForTypedRows()
{
    QFETCH(int, typed);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, open);
    // The fetched list hides the helper of the same name, so the helper is called as ::stored
    // below.
    QFETCH(QStringList, stored);
    const qint64 m1 = TestDb::addVehicle(QStringLiteral("AMB 01"));
    const qint64 garze = addArticle(QStringLiteral("Garze"));
    addItem(m1, garze, 10, QStringLiteral("Cassetto 1"));
    TFoCheck f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.ComboBox1->setEditText(QStringLiteral("AMB 01"));
    QCOMPARE(f.table()->rowCount(), 1);
    f.DBGrid1->setFocus();
    if (typed == 1) {
        f.DBGrid1->setCurrentIndex(f.model()->index(0, 0));
        // Down on the last row adds row 1, which the next lines fill in.
        QTest::keyClick(f.DBGrid1, Qt::Key_Down);  // a new row
        typeInto(f, 1, 1, QStringLiteral("Garze"));
        typeInto(f, 1, 3, QStringLiteral("Zaino"));
    }
    if (typed == 2) {
        const QModelIndex i = f.model()->index(0, 3);
        f.DBGrid1->setCurrentIndex(i);
        f.DBGrid1->edit(i);
        QLineEdit *ed = nullptr;
        for (QLineEdit *w : f.DBGrid1->viewport()->findChildren<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isVisible()) ed = w;
        QVERIFY(ed);
        ed->setText(QStringLiteral("Vano"));
    }
    Answerer a;
    if (answer) a.answer(QMessageBox::StandardButton(answer));
    // The editor case closes the window directly; the other cases press Escape on the form.
    if (typed == 2) f.close();
    else QTest::keyClick(&f, Qt::Key_Escape);
    // The question, when asked, must be exactly saveQuestion's text.
    QCOMPARE(a.texts(), asked ? QStringList{TFoCheck::saveQuestion()} : QStringList());
    QCOMPARE(f.isVisible(), open);
    QStringList posizioni;
    // The fourth field of each stored item is its position.
    for (const QString &item : ::stored(m1)) posizioni << item.section(QLatin1Char('|'), 3);
    QCOMPARE(posizioni, stored);
    // The new row keeps its typed name and position, with empty quantity and expiry.
    if (open) QCOMPARE(rows(f).value(1), QStringLiteral("|Garze||Zaino|"));  // nothing typed is lost
}

void TstCheck::printedChecklist()
{
    const qint64 m1 = TestDb::addVehicle(QStringLiteral("AMB 01"));
    const qint64 garze = addArticle(QStringLiteral("Garze"), QStringLiteral("Descrizione non stampata"));
    const qint64 aghi = addArticle(QStringLiteral("Aghi"));
    const qint64 bende = addArticle(QStringLiteral("Bende"));
    addItem(m1, garze, 10, QStringLiteral("Zaino"), 40);
    addItem(m1, bende, 3, QStringLiteral("Cassetto"), 50);
    addItem(m1, aghi, 125, QStringLiteral("Zaino"), 60);
    // An item without expiry date, which prints without a date.
    addItem(m1, garze, 2, QStringLiteral("Cassetto"), QVariant());

    TFoCheck f;
    f.show();
    f.ComboBox1->setEditText(QStringLiteral("AMB 01"));
    // Sorting the grid by quantity does not change the printed order.
    f.DBGrid1->clickTitle(0);  // the window's order does not matter
    Answerer a;
    int pagine = 0;
    // While the preview is open, the page count of the report sheet is read, then the preview is
    // closed.
    a.onDialog(QStringLiteral("QPrintPreviewDialog"), [&](QWidget *w) {
        if (auto *sheet = f.findChild<TQR5 *>()) pagine = sheet->pageCount();
        static_cast<QDialog *>(w)->reject();
    });
    f.Button3->click();
    QCOMPARE(pagine, 1);
    // The report sheet is gone once the preview closes.
    QVERIFY(!f.findChild<TQR5 *>());  // destroyed when the preview closes
    const QString pdf = m_pdfDir.filePath(QStringLiteral("TQR5.pdf"));
    QVERIFY(QFile::exists(pdf));
    QStringList lines;
    for (const QString &l : pdfText(pdf).split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty()) lines << l.simplified();
    QCOMPARE(lines.value(0), QStringLiteral("Check List AMB 01 Del ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(lines.value(1), QStringLiteral("Q.ta Articolo Posizione Scadenza Verificato"));
    // The printed rows are grouped by position, Cassetto before Zaino; the item without a date
    // prints no date.
    QCOMPARE(lines.mid(2, 4), (QStringList{"3 Bende Cassetto " + fromToday(50),
                                           "2 Garze Cassetto",
                                           "125 Aghi Zaino " + fromToday(60),
                                           "10 Garze Zaino " + fromToday(40)}));
    // Article descriptions are not printed.
    QVERIFY(!pdfText(pdf).contains(QStringLiteral("Descrizione non stampata")));
}

void TstCheck::itemWithoutDateInMedicinesNotice()
{
    const qint64 m1 = TestDb::addVehicle(QStringLiteral("AMB 01"));
    addArticle(QStringLiteral("Garze"));
    {
        TFoCheck f;
        f.show();
        f.ComboBox1->setEditText(QStringLiteral("AMB 01"));
        f.appendRow();
        f.setCell(0, "QUANTITA", 2);
        f.setCell(0, "CODICE", QStringLiteral("Garze"));
        f.setCell(0, "POSIZIONE", QStringLiteral("Vano"));
        f.appendRow();
        f.setCell(1, "QUANTITA", 1);
        f.setCell(1, "CODICE", QStringLiteral("Garze"));
        // This item expires in two years.
        f.setCell(1, "SCADENZA", QDate::currentDate().addYears(2));
        f.setCell(1, "POSIZIONE", QStringLiteral("Zaino"));
        f.Button1Click();
    }
    QCOMPARE(stored(m1).size(), 2);
    // The connection named DB is closed before the notice runs.
    vlm::disconnect(QStringLiteral("DB"));
    Answerer a;
    QString text;
    a.onDialog(QStringLiteral("TFoScCheck"), [&](QWidget *w) {
        text = static_cast<TFoScCheck *>(w)->Memo1->toPlainText();
        static_cast<QDialog *>(w)->reject();
    });
    vlm::medicinesNotice(nullptr, false);
    // Only the undated item appears, with day 0 shown as 30/12/1899; the item two years ahead is
    // not listed.
    QCOMPARE(text, QStringLiteral("AMB 01 30/12/1899 2 Garze Vano"));
}

// QTEST_MAIN supplies main, creating the application and running every test slot.
QTEST_MAIN(TstCheck)
#include "tst_check.moc"

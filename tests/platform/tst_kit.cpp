// The window kit: connection scopes and new keys, the field table that loads and binds a
// record, the editable grid with its pick lists, and the record window that asks before
// typed work is lost.
#include "platform/Binding.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/GridTable.h"
#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/EditGrid.h"
#include "platform/Form.h"
#include "platform/MaskEdit.h"
#include "platform/Progress.h"
#include "platform/Windows.h"
#include "support/Answerer.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QProgressDialog>
#include <QTimer>
#include <QtTest>

using namespace vlm;
using vlmtest::Answerer;
using vlmtest::TestDb;

namespace {

// A record window over one row of `Notizie`, written on the kit as a module window is.
class NewsRecord : public RecordWindow {
public:
    explicit NewsRecord(qint64 id) : m_id(id)
    {
        setObjectName(QStringLiteral("NewsRecord"));
        setWindowTitle(QStringLiteral("Notizia"));
        Form f(this);
        Data = f.date("Data", 10, 10);
        Testo = f.memo("Testo", 10, 40, 300, 80);
        Titolo = f.edit("Titolo", 10, 130, 300);
        m_fields.date(QStringLiteral("DATA"), QStringLiteral("DTA"), Data)
            .text(QStringLiteral("NOTIZIA"), QStringLiteral("NTZ"), Testo);
    }
    void showEvent(QShowEvent *e) override
    {
        RecordWindow::showEvent(e);
        if (m_id == 0 || m_loaded) return;
        m_loaded = true;
        Query q(kDB);
        q.add(QStringLiteral("select * from Notizie where ID=:IDN"));
        q.bindInt(QStringLiteral("IDN"), m_id);
        q.open();
        if (!q.isEmpty()) m_fields.load(q);
    }
    void save()
    {
        ++saves;
        Query q(kDB);
        if (m_id == 0) q.add(QStringLiteral("insert into Notizie(DATA,NOTIZIA) values(:DTA,:NTZ)"));
        else q.add(QStringLiteral("update Notizie set DATA=:DTA, NOTIZIA=:NTZ where ID=:IDN")).bindInt(QStringLiteral("IDN"), m_id);
        m_fields.bind(q);
        if (m_id == 0) m_id = insertWithKey(q);
        else q.exec();
        markSaved();
    }
    void saveRecord() override { save(); }
    // Opens another window in this one's place, as an editor opens its timings.
    void openOther()
    {
        stepAside([this] {
            QDialog d(this);
            d.setObjectName(QStringLiteral("Altro"));
            hiddenMeanwhile = !isVisible();
            d.exec();
        });
    }
    bool hiddenMeanwhile = false;

    MaskEdit *Data;
    QPlainTextEdit *Testo;
    QLineEdit *Titolo;
    qint64 m_id;
    bool m_loaded = false;
    int saves = 0;
    Binding m_fields;
};

// A list window over `Notizie` that counts what its base runs.
class NewsList : public ListWindow {
public:
    NewsList()
    {
        setObjectName(QStringLiteral("NewsList"));
        Form f(this);
        DBGrid1 = f.grid("DBGrid1", {col::date("DATA", 90), col::text("NOTIZIA", 20).titled(QStringLiteral("Notizia")),
                                     col::integer("ID").hidden()});
        setListLayout(ListLayout(DBGrid1).column(120).add(f.button("Button1", QStringLiteral("Nuovo"), 0, 0, 0), 40));
        resize(500, 300);
    }
    void reload() override
    {
        ++reloads;
        readList(DBGrid1->gridModel(), [this] {
            Query q(kDB);
            q.add(QStringLiteral("select * from Notizie order by ID"));
            q.open();
            DBGrid1->table()->fillFrom(q);
            DBGrid1->gridModel()->refresh();
        });
    }
    void refreshLists() override { ++refreshes; }
    using ListWindow::deleteCurrent;
    DBGrid *DBGrid1;
    int reloads = 0, refreshes = 0;
};

qint64 addNews(const QString &data, const QString &testo)
{
    TestDb::exec(QStringLiteral("insert into Notizie(DATA,NOTIZIA) values('%1','%2')").arg(data, testo));
    return TestDb::scalar(QStringLiteral("select max(ID) from Notizie")).toLongLong();
}

}  // namespace

class TstKit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { VLM_TEST_INIT; }
    void init() { TestDb::reset(); }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void connectionScopeClosesOnEveryWayOut();
    void insertKeyIsThisConnectionsInsert();
    void bindingLoadsAndBinds_data();
    void bindingLoadsAndBinds();
    void bindingRefusesBeforeBindingAnything();
    void convertedFieldsBindByTheirValue();
    void editGridPickListsDatesAndKeys();
    void recordClosesQuietlyWhenNothingTyped();
    void escapeAsksBeforeTypedWorkIsLost_data();
    void escapeAsksBeforeTypedWorkIsLost();
    void failedSaveKeepsWindowOpen();
    void typedWorkSurvivesAWindowOpenedInItsPlace();
    void gridModelOutlivesItsWindow();
    void transactionKeepsAllOrNothing();
    void bindingChoicesKeysAndPlaceholderDates();
    void listWindowReadsOnShowAndOnReturn();
    void pagedListReadsAsTheGridScrolls();
    void scrolledPagesShareOneConnection();
    void keysetPagesNeitherGapNorRepeat_data();
    void keysetPagesNeitherGapNorRepeat();
};

void TstKit::connectionScopeClosesOnEveryWayOut()
{
    {
        ConnectionScope s(kDb2);
        Query q(kDb2);
        q.add(QStringLiteral("select 1 X"));
        q.open();
        QVERIFY(isConnected(kDb2));
    }
    QVERIFY(!isConnected(kDb2));
    try {
        ConnectionScope s(kDb2);
        Query q(kDb2);
        q.add(QStringLiteral("select * from no_such_table"));
        q.open();
        QFAIL("the statement should have failed");
    } catch (const DbError &) {
    }
    QVERIFY(!isConnected(kDb2));
}

void TstKit::insertKeyIsThisConnectionsInsert()
{
    Query a(kDb2), b(kDb3);
    a.add(QStringLiteral("insert into Notizie(DATA,NOTIZIA) values(current_date,'a')"));
    b.add(QStringLiteral("insert into Notizie(DATA,NOTIZIA) values(current_date,'b')"));
    // Another workstation's insert overtakes ours between our insert and our key read.
    qint64 kb = 0;
    setBeforeKeyReadHook([&](const QString &c) {
        if (c == kDb2) kb = insertWithKey(b);
    });
    const qint64 ka = insertWithKey(a);
    setBeforeKeyReadHook({});
    QVERIFY(ka > 0 && kb > 0 && ka != kb);
    QVERIFY(kb > ka);  // the other insert came later and took the higher key
    QCOMPARE(TestDb::scalar(QStringLiteral("select NOTIZIA from Notizie where ID=%1").arg(ka)).toString(), QStringLiteral("a"));
    QCOMPARE(TestDb::scalar(QStringLiteral("select NOTIZIA from Notizie where ID=%1").arg(kb)).toString(), QStringLiteral("b"));
    QVERIFY(!inTransaction(kDb2) && !inTransaction(kDb3));
    vlm::disconnect(kDb2);
    vlm::disconnect(kDb3);
}

void TstKit::bindingLoadsAndBinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("stored");   // the value as the server gives it back (concat)
    QTest::addColumn<QString>("shown");    // the control's text after the load
    QTest::newRow("text keeps blanks") << "text" << " D'Angelo " << " D'Angelo ";
    QTest::newRow("date") << "date" << "2026-02-28" << "28/02/2026";
    QTest::newRow("empty date is NULL") << "date" << "" << "  /  /    ";
    QTest::newRow("day") << "day" << "2026-03-01" << "01/03/2026";
    QTest::newRow("time") << "time" << "08:05:00" << "08:05";
    QTest::newRow("empty time is NULL") << "time" << "" << "  :  ";
    QTest::newRow("integer") << "integer" << "42" << "42";
    QTest::newRow("flag on") << "flag" << "SI" << "1";
    QTest::newRow("flag off") << "flag" << "" << "0";
}

void TstKit::bindingLoadsAndBinds()
{
    QFETCH(QString, kind);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QWidget page;
    Form f(&page);
    QWidget *box = nullptr;
    Binding b;
    const QString col = QStringLiteral("V"), param = QStringLiteral("VAL");
    QString type = QStringLiteral("varchar(20)");
    if (kind == QLatin1String("text")) b.text(col, param, box = f.edit("Edit1", 0, 0, 100));
    if (kind == QLatin1String("date")) b.date(col, param, box = f.date("MaskEdit1", 0, 0)), type = QStringLiteral("date");
    if (kind == QLatin1String("day")) b.day(col, param, box = f.date("MaskEdit1", 0, 0)), type = QStringLiteral("date");
    if (kind == QLatin1String("time")) b.time(col, param, box = f.time("MaskEdit1", 0, 0)), type = QStringLiteral("time");
    if (kind == QLatin1String("integer")) b.integer(col, param, box = f.edit("Edit1", 0, 0, 100)), type = QStringLiteral("int");
    if (kind == QLatin1String("flag")) b.flag(col, param, box = f.check("CheckBox1", QStringLiteral("x"), 0, 0, 100));
    QVERIFY(box);

    TestDb::exec(QStringLiteral("create table kit_t (ID int auto_increment primary key, V %1 null)").arg(type));
    Query ins(kDB);
    ins.add(QStringLiteral("insert into kit_t(V) values(:VAL)"));
    if (stored.isEmpty() && kind != QLatin1String("flag")) ins.bindNull(QStringLiteral("VAL"));
    else ins.bindText(QStringLiteral("VAL"), stored);
    ins.exec();

    Query q(kDB);
    q.add(QStringLiteral("select * from kit_t"));
    q.open();
    b.load(q);
    q.close();
    QCOMPARE(controlText(box), shown);

    // The same control saved back stores what was loaded.
    Query up(kDB);
    up.add(QStringLiteral("update kit_t set V=:VAL"));
    b.bind(up);
    up.exec();
    const QVariant back = TestDb::scalar(QStringLiteral("select V from kit_t"));
    if (stored.isEmpty() && kind != QLatin1String("flag")) QVERIFY(back.isNull());
    else QCOMPARE(back.toString(), stored);
    vlm::disconnect(kDB);
    TestDb::exec(QStringLiteral("drop table kit_t"));
}

void TstKit::bindingRefusesBeforeBindingAnything()
{
    QWidget page;
    Form f(&page);
    Binding b;
    QLineEdit *nome = f.edit("Nome", 0, 0, 100);
    MaskEdit *data = f.date("Data", 0, 30);
    b.text(QStringLiteral("NOTIZIA"), QStringLiteral("NTZ"), nome).date(QStringLiteral("DATA"), QStringLiteral("DTA"), data);
    nome->setText(QStringLiteral("x"));
    data->setText(QStringLiteral("31/02/2026"));
    Query q(kDB);
    q.add(QStringLiteral("insert into Notizie(NOTIZIA,DATA) values(:NTZ,:DTA)"));
    QVERIFY_THROWS_EXCEPTION(DbError, b.bind(q));
    // Nothing bound: the statement cannot run by mistake with half its values.
    QVERIFY_THROWS_EXCEPTION(DbError, q.exec());
    QCOMPARE(TestDb::count(QStringLiteral("Notizie")), qint64(0));

    // A day that must be given is refused when the box is left empty; a plain date is NULL then.
    Binding d;
    d.text(QStringLiteral("NOTIZIA"), QStringLiteral("NTZ"), nome).day(QStringLiteral("DATA"), QStringLiteral("DTA"), data);
    data->setText(QString());
    Query r(kDB);
    r.add(QStringLiteral("insert into Notizie(NOTIZIA,DATA) values(:NTZ,:DTA)"));
    QVERIFY_THROWS_EXCEPTION(DbError, d.bind(r));
    QVERIFY_THROWS_EXCEPTION(DbError, r.exec());
    QCOMPARE(TestDb::count(QStringLiteral("Notizie")), qint64(0));
}

void TstKit::convertedFieldsBindByTheirValue()
{
    QWidget page;
    Form f(&page);
    QLineEdit *peso = f.edit("Edit1", 0, 0, 100), *persone = f.edit("Edit2", 0, 30, 100);
    MaskEdit *giorno = f.date("MaskEdit1", 0, 60), *ora = f.time("MaskEdit2", 0, 90);
    Binding b;
    b.converted(QStringLiteral("P"), QStringLiteral("PES"), peso, FieldKind::Text,
                [](const QString &t, bool) { return QString::number(strToIntDef(t.trimmed(), 0)); })
        .converted(QStringLiteral("N"), QStringLiteral("PRS"), persone, FieldKind::Int,
                   [](const QString &t, bool) { return strToIntDef(t.trimmed(), 2); })
        .converted(QStringLiteral("D"), QStringLiteral("DTA"), giorno, FieldKind::Date,
                   [](const QString &t, bool) { return QDateTime(strToDate(t), QTime(0, 0)); })
        .converted(QStringLiteral("T"), QStringLiteral("ORA"), ora, FieldKind::Time,
                   [](const QString &t, bool empty) { return empty ? QVariant() : QVariant(t); });
    TestDb::exec(QStringLiteral("create table kit_c (P varchar(10), N int, D datetime, T time)"));
    TestDb::exec(QStringLiteral("insert into kit_c values('x', 0, null, '07:00')"));
    peso->setText(QStringLiteral("settanta"));
    persone->setText(QStringLiteral("tre"));
    giorno->setText(QStringLiteral("10/03/2026"));
    ora->setText(QString());
    Query q(kDB);
    q.add(QStringLiteral("update kit_c set P=:PES,N=:PRS,D=:DTA,T=:ORA"));
    b.bind(q);
    q.exec();
    QCOMPARE(TestDb::scalar(QStringLiteral("select concat(P,'/',N,'/',D,'/',T is null) from kit_c")).toString(),
             QStringLiteral("0/2/2026-03-10 00:00:00/1"));

    // Loaded as their kinds.
    Query l(kDB);
    l.add(QStringLiteral("select * from kit_c"));
    l.open();
    b.load(l);
    l.close();
    QCOMPARE(controlText(persone), QStringLiteral("2"));
    QCOMPARE(controlText(giorno), QStringLiteral("10/03/2026"));

    // A conversion that refuses stops the save before anything is bound.
    giorno->setText(QString());
    Query r(kDB);
    r.add(QStringLiteral("update kit_c set P=:PES,N=:PRS,D=:DTA,T=:ORA"));
    QVERIFY_THROWS_EXCEPTION(DbError, b.bind(r));
    QVERIFY_THROWS_EXCEPTION(DbError, r.exec());
    vlm::disconnect(kDB);
    TestDb::exec(QStringLiteral("drop table kit_c"));
}

void TstKit::editGridPickListsDatesAndKeys()
{
    Answerer a;
    QWidget w;
    auto *g = new EditGrid(&w);
    g->table()->addText(QStringLiteral("NOME"), 30).addDate(QStringLiteral("DATA")).addInt(QStringLiteral("ID"));
    QStringList nomi{QStringLiteral("Rossi Mario"), QStringLiteral("Verdi Ugo")};
    g->setColumns({EditColumn{QStringLiteral("Volontario"), QStringLiteral("NOME"), 200}.withPicks([&nomi] { return nomi; }),
                   EditColumn{QStringLiteral("Data"), QStringLiteral("DATA"), 100}.dateCell(),
                   EditColumn{QStringLiteral("ID"), QStringLiteral("ID"), 50}.readOnly()});
    int wanted = 0;
    QObject::connect(g, &EditGrid::newRowWanted, g, [&] {
        ++wanted;
        g->editModel()->appendRow();
    });
    w.resize(500, 300);
    g->resize(480, 280);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(!g->editModel()->isModified());

    // Down in an empty grid starts a row; Insert starts another.
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Down);
    QCOMPARE(wanted, 1);
    QCOMPARE(g->table()->rowCount(), 1);
    QVERIFY(g->editModel()->isModified());

    // The name column edits through a drop-down of the names offered now.
    const QModelIndex nome = g->model()->index(0, 0);
    g->setCurrentIndex(nome);
    g->edit(nome);
    auto *pick = g->viewport()->findChild<QComboBox *>(QStringLiteral("PickList"));
    QVERIFY(pick);
    QCOMPARE(pick->count(), 2);
    pick->setEditText(QStringLiteral("Verdi Ugo"));
    g->commitEdits();
    QCOMPARE(g->table()->text(0, QStringLiteral("NOME")), QStringLiteral("Verdi Ugo"));

    // A day that is no date is refused with the error box and the cell keeps its value.
    QVERIFY(g->model()->setData(g->model()->index(0, 1), QStringLiteral("12/03/2026")));
    QVERIFY(!g->model()->setData(g->model()->index(0, 1), QStringLiteral("45/03/2026")));
    QCOMPARE(g->table()->text(0, QStringLiteral("DATA")), QStringLiteral("12/03/2026"));
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(a.messages().first().icon, QMessageBox::Critical);
    // A column that is not editable is not.
    QVERIFY(!(g->model()->flags(g->model()->index(0, 2)) & Qt::ItemIsEditable));
    // A date column that refuses quietly: no box, the cell keeps its value; a right day
    // and an empty box are still taken.
    QList<EditColumn> quiet = g->editModel()->columns();
    quiet[1].quietRefusal = true;
    g->editModel()->setColumns(quiet);
    QVERIFY(!g->model()->setData(g->model()->index(0, 1), QStringLiteral("31/02/2026")));
    QCOMPARE(g->table()->text(0, QStringLiteral("DATA")), QStringLiteral("12/03/2026"));
    QCOMPARE(a.messages().size(), 1);
    QVERIFY(g->model()->setData(g->model()->index(0, 1), QStringLiteral("13/03/2026")));
    QCOMPARE(g->table()->text(0, QStringLiteral("DATA")), QStringLiteral("13/03/2026"));
    QVERIFY(g->model()->setData(g->model()->index(0, 1), QStringLiteral("  /  /    ")));
    QCOMPARE(g->table()->text(0, QStringLiteral("DATA")), QString());

    g->setCurrentIndex(g->model()->index(0, 1));
    QTest::keyClick(g, Qt::Key_Insert);
    QCOMPARE(g->table()->rowCount(), 2);
}

void TstKit::recordClosesQuietlyWhenNothingTyped()
{
    Answerer a;
    const qint64 id = addNews(QStringLiteral("2026-03-01"), QStringLiteral("Assemblea"));
    NewsRecord r(id);
    r.show();
    QCOMPARE(r.Testo->toPlainText(), QStringLiteral("Assemblea"));
    QVERIFY(!r.isModified());  // the load is what counts as saved
    QTest::keyClick(&r, Qt::Key_Escape);
    QVERIFY(!r.isVisible());
    QVERIFY(a.messages().isEmpty());
}

void TstKit::escapeAsksBeforeTypedWorkIsLost_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closeBox");  // the window's close box instead of Esc
    QTest::addColumn<bool>("open");      // the window still open afterwards
    QTest::addColumn<QString>("stored");
    QTest::newRow("Esc, Annulla: keeps working") << int(QMessageBox::Cancel) << false << true << "Assemblea";
    QTest::newRow("Esc, Sì: saved, closed") << int(QMessageBox::Yes) << false << false << "Assemblea sociale";
    QTest::newRow("Esc, No: dropped, closed") << int(QMessageBox::No) << false << false << "Assemblea";
    QTest::newRow("close box, Annulla") << int(QMessageBox::Cancel) << true << true << "Assemblea";
    QTest::newRow("close box, Sì") << int(QMessageBox::Yes) << true << false << "Assemblea sociale";
}

void TstKit::escapeAsksBeforeTypedWorkIsLost()
{
    QFETCH(int, answer);
    QFETCH(bool, closeBox);
    QFETCH(bool, open);
    QFETCH(QString, stored);
    Answerer a;
    const qint64 id = addNews(QStringLiteral("2026-03-01"), QStringLiteral("Assemblea"));
    NewsRecord r(id);
    r.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r));
    r.Testo->setFocus();
    r.Testo->moveCursor(QTextCursor::End);
    QTest::keyClicks(r.Testo, QStringLiteral(" sociale"));
    QVERIFY(r.isModified());
    a.answer(QMessageBox::StandardButton(answer));
    if (closeBox) r.close();
    else QTest::keyClick(&r, Qt::Key_Escape);
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(a.messages().first().caption, QStringLiteral("Notizia"));
    QCOMPARE(a.messages().first().text, QStringLiteral("Salvare le modifiche?"));
    QCOMPARE(r.isVisible(), open);
    QCOMPARE(TestDb::scalar(QStringLiteral("select NOTIZIA from Notizie where ID=%1").arg(id)).toString(), stored);
    if (open) QCOMPARE(r.Testo->toPlainText(), QStringLiteral("Assemblea sociale"));  // nothing typed is lost
    vlm::disconnect(kDB);
}

void TstKit::failedSaveKeepsWindowOpen()
{
    Answerer a;
    NewsRecord r(0);
    r.show();
    r.Testo->setPlainText(QStringLiteral("Corso BLSD"));
    r.Data->setText(QStringLiteral("31/02/2026"));  // no date: the save is refused
    a.answer(QMessageBox::Yes);
    QTest::keyClick(&r, Qt::Key_Escape);
    QVERIFY(r.isVisible());
    QCOMPARE(a.messages().size(), 2);  // the question, then the conversion error
    QCOMPARE(a.messages().at(1).icon, QMessageBox::Critical);
    QCOMPARE(TestDb::count(QStringLiteral("Notizie")), qint64(0));
    QCOMPARE(r.Testo->toPlainText(), QStringLiteral("Corso BLSD"));

    // Corrected, the same question saves it and the window closes.
    r.Data->setText(QStringLiteral("28/02/2026"));
    a.answer(QMessageBox::Yes);
    QTest::keyClick(&r, Qt::Key_Escape);
    QVERIFY(!r.isVisible());
    QCOMPARE(TestDb::count(QStringLiteral("Notizie")), qint64(1));
    QCOMPARE(r.saves, 2);
    vlm::disconnect(kDB);
}

void TstKit::typedWorkSurvivesAWindowOpenedInItsPlace()
{
    Answerer a;
    a.onDialog(QStringLiteral("Altro"), [](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    const qint64 id = addNews(QStringLiteral("2026-03-01"), QStringLiteral("Assemblea"));
    NewsRecord r(id);
    r.show();
    r.Testo->setPlainText(QStringLiteral("Assemblea straordinaria"));
    r.openOther();
    QVERIFY(r.hiddenMeanwhile);
    QVERIFY(r.isVisible());
    QVERIFY(r.isModified());  // coming back is no save
    a.answer(QMessageBox::No);
    QTest::keyClick(&r, Qt::Key_Escape);
    QCOMPARE(a.texts(), QStringList{QStringLiteral("Salvare le modifiche?")});
    QVERIFY(!r.isVisible());
}

// A unit committed is kept; one left by an error leaves nothing, its connection closed and
// what the window undoes on a rollback undone.
void TstKit::transactionKeepsAllOrNothing()
{
    TestDb::exec(QStringLiteral("create table kit_t (ID int primary key)"));
    auto insert = [](int id) {
        Query q(kDb2);
        q.add(QStringLiteral("insert into kit_t values(:IDT)"));
        q.bindInt(QStringLiteral("IDT"), id);
        q.exec();
    };
    int undone = 0;
    {
        Transaction t(kDb2);
        t.onRollback([&] { ++undone; });
        insert(1);
        t.commit();
    }
    QVERIFY(!inTransaction(kDb2));
    try {
        Transaction t(kDb2);
        t.onRollback([&] { ++undone; });
        insert(2);
        insert(1);  // a key already stored: the unit stops here
        t.commit();
        QFAIL("the second insert should have failed");
    } catch (const DbError &) {
    }
    QCOMPARE(TestDb::scalar(QStringLiteral("select group_concat(ID) from kit_t")).toString(), QStringLiteral("1"));
    QVERIFY(!isConnected(kDb2));
    QCOMPARE(undone, 1);
}

// Radio buttons stored as codes, names stored as keys, dates with a placeholder for none:
// each saved and loaded back as the window shows it.
void TstKit::bindingChoicesKeysAndPlaceholderDates()
{
    QWidget page;
    Form f(&page);
    QRadioButton *s = f.radio("R1", QStringLiteral("Sociale"), 0, 0, 100), *n = f.radio("R2", QStringLiteral("No"), 0, 30, 100),
                 *y = f.radio("R3", QStringLiteral("Si"), 0, 60, 100);
    QLineEdit *nome = f.edit("Edit1", 0, 90, 100);
    MaskEdit *scad = f.date("MaskEdit1", 0, 120);
    QStringList asked;
    Binding b;
    b.choice(QStringLiteral("C"), QStringLiteral("CNV"), {{QStringLiteral("S"), s}, {QStringLiteral("N"), n}, {QStringLiteral("Y"), y}})
        .key(QStringLiteral("NOME"), QStringLiteral("KEY"), nome,
             [&](const QString &t) {
                 asked << t;
                 return t == QLatin1String("Rossi") ? 7 : 0;
             })
        .placeholderDate(QStringLiteral("D"), QStringLiteral("DTA"), scad, QStringLiteral("1000/01/01"));
    TestDb::exec(QStringLiteral("create table kit_b (C char(1), K int, NOME varchar(20), D datetime)"));
    TestDb::exec(QStringLiteral("insert into kit_b values(null, null, 'Rossi', null)"));
    auto save = [&b] {
        Query q(kDB);
        q.add(QStringLiteral("update kit_b set C=:CNV, K=:KEY, D=:DTA"));
        b.bind(q);
        q.exec();
        return TestDb::scalar(QStringLiteral("select concat(C,'/',K,'/',D) from kit_b")).toString();
    };
    auto load = [&b] {
        Query q(kDB);
        q.add(QStringLiteral("select * from kit_b"));
        q.open();
        b.load(q);
    };

    y->setChecked(true);
    nome->setText(QStringLiteral("Rossi"));
    scad->setText(QString());
    QCOMPARE(save(), QStringLiteral("Y/7/1000-01-01 00:00:00"));
    QCOMPARE(asked, QStringList{QStringLiteral("Rossi")});
    s->setChecked(true);
    scad->setText(QStringLiteral("31/12/2027"));
    QCOMPARE(save(), QStringLiteral("S/7/2027-12-31 00:00:00"));

    TestDb::exec(QStringLiteral("update kit_b set C='N', D='1000-01-01'"));
    load();
    QVERIFY(n->isChecked() && !s->isChecked() && !y->isChecked());
    QCOMPARE(nome->text(), QStringLiteral("Rossi"));
    QVERIFY(scad->isMaskEmpty());
    // An unknown code leaves the buttons as they are; clearing chooses none.
    TestDb::exec(QStringLiteral("update kit_b set C='?'"));
    load();
    QVERIFY(n->isChecked());
    b.clear();
    QVERIFY(!s->isChecked() && !n->isChecked() && !y->isChecked());
    // Nothing chosen binds nothing: the statement fails and stores nothing.
    scad->setText(QStringLiteral("01/02/2028"));
    QVERIFY_THROWS_EXCEPTION(DbError, save());
    QCOMPARE(TestDb::scalar(QStringLiteral("select C from kit_b")).toString(), QStringLiteral("?"));
    // A date that is no date stops the save before anything is bound.
    s->setChecked(true);
    scad->setText(QStringLiteral("31/02/2028"));
    QVERIFY_THROWS_EXCEPTION(DbError, save());
    QCOMPARE(TestDb::scalar(QStringLiteral("select concat(C,'/',D) from kit_b")).toString(), QStringLiteral("?/1000-01-01 00:00:00"));
}

// A list window reads its rows and its drop-downs when shown, its drop-downs again when it
// comes back in front from another window, and nothing on the return from a message box.
void TstKit::listWindowReadsOnShowAndOnReturn()
{
    addNews(QStringLiteral("2026-01-01"), QStringLiteral("prima"));
    const qint64 second = addNews(QStringLiteral("2026-01-02"), QStringLiteral("seconda"));
    Answerer a;
    NewsList w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.reloads, 1);
    QCOMPARE(w.DBGrid1->table()->rowCount(), 2);
    // The grid fills the window but for the column on its right.
    QCOMPARE(w.DBGrid1->geometry(), QRect(8, 8, 500 - 8 - 120 - 16 - 8, 300 - 16));
    QCOMPARE(w.DBGrid1->gridModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Notizia"));
    QCOMPARE(w.DBGrid1->gridModel()->columnCount(), 2);
    const int refreshes = w.refreshes;
    QVERIFY(refreshes >= 1);

    showMessage(QStringLiteral("Avviso"));  // the box closes, the list is in front again
    w.activateWindow();
    QTRY_VERIFY(w.isActiveWindow());
    QTest::qWait(50);
    QCOMPARE(w.refreshes, refreshes);

    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    other.hide();
    w.activateWindow();
    QTRY_COMPARE(w.refreshes, refreshes + 1);
    QCOMPARE(w.reloads, 1);

    // The row under the cursor is deleted, and the list read again.
    w.DBGrid1->setCurrentRow(1);
    QCOMPARE(w.currentRow(), 1);
    w.deleteCurrent(kDB, {QStringLiteral("delete from Notizie where ID=:IDN")}, QStringLiteral("IDN"));
    QCOMPARE(w.reloads, 2);
    QCOMPARE(TestDb::scalar(QStringLiteral("select count(*) from Notizie where ID=%1").arg(second)).toInt(), 0);
    QCOMPARE(w.DBGrid1->table()->rowCount(), 1);
    vlm::disconnect(kDB);
}

void TstKit::gridModelOutlivesItsWindow()
{
    // A window destroyed while shown: the dialog hides itself in its own destructor, after
    // the window's members are gone, and the grid asks its model for rows then.
    auto *w = new QDialog;
    auto *grid = new DBGrid(w);
    auto *model = new GridModel(w);
    model->table()->addText(QStringLiteral("NOME"), 10);
    model->setColumns({{QStringLiteral("Nome"), QStringLiteral("NOME"), 100}});
    grid->setGridModel(model);
    for (int i = 0; i < 50; ++i) model->table()->set(model->table()->append(), QStringLiteral("NOME"), QString::number(i));
    model->refresh();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // What the grid's model gives when the grid hides, as a repaint or layout then asks.
    struct OnHide : QObject {
        QString last;
        int rows = -1;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            // The first hide, the dialog's; the grid's own destruction hides it again, when
            // it is a grid no more.
            auto *g = qobject_cast<QAbstractItemView *>(o);
            if (e->type() == QEvent::Hide && g && g->model() && rows < 0) {
                rows = g->model()->rowCount();
                last = g->model()->data(g->model()->index(rows - 1, 0)).toString();
            }
            return false;
        }
    } onHide;
    grid->installEventFilter(&onHide);
    delete w;  // under AddressSanitizer a freed table read here is reported
    QCOMPARE(onHide.rows, 50);
    QCOMPARE(onHide.last, QStringLiteral("49"));
}

// A list read a page at a time: the first page when it loads, the next one when the grid is
// scrolled to the last row read, the rest before a click on a title sorts; every row once.
// A page that cannot be read shows one error box and ends the paging.
void TstKit::keysetPagesNeitherGapNorRepeat_data()
{
    QTest::addColumn<bool>("descending");
    QTest::addColumn<bool>("titleClick");  // ordered on the server by T, then the list's order
    QTest::newRow("ascending") << false << false;
    QTest::newRow("descending") << true << false;
    QTest::newRow("title click on an ascending list") << false << true;
    QTest::newRow("title click on a descending list") << true << true;
}

// Pages that start after the last row read, on an order with ties and empty values in every
// column but the key: read whole, they are the rows of one statement in its order; with rows
// removed (the last one read among them) and added between two pages, the pages after are
// exactly the rows that now come after the last one read. After a title click the order is
// the one a stable sort of the list by that field gives, and the rest read in large pages,
// or a reading of it cancelled, leave neither a gap nor a repeat.
void TstKit::keysetPagesNeitherGapNorRepeat()
{
    QFETCH(bool, descending);
    QFETCH(bool, titleClick);
    TestDb::exec(QStringLiteral("drop table if exists Pagine"));
    TestDb::exec(QStringLiteral("create table Pagine(ID int auto_increment primary key, D datetime null, T time null, key(D,T,ID))"));
    TestDb::exec(QStringLiteral("insert into Pagine(D,T) select elt(1 + seq % 4, null, '2026-01-01 00:00:00', '2026-01-01 10:00:00', '2026-01-02 00:00:00'), "
                                "elt(1 + (seq div 4) % 3, null, '08:00:00', '09:30:00') from seq_1_to_40"));
    const QString dir = descending ? QStringLiteral(" desc") : QString();
    const QString own = QStringLiteral(" order by D%1,T%1,ID%1").arg(dir);
    const QString order = titleClick ? QStringLiteral(" order by T,D%1,ID%1").arg(dir) : own;
    auto ids = [](const QString &sql) {
        QList<qint64> out;
        Query q(QStringLiteral("TEST"));
        q.add(sql);
        for (q.open(); !q.eof(); q.next()) out << q.integer(QStringLiteral("ID"));
        return out;
    };
    GridModel model;
    model.table()->addInt(QStringLiteral("ID")).addField(QStringLiteral("D"), FieldType::DateTime).addField(QStringLiteral("T"), FieldType::Time);
    auto keyset = std::make_shared<PagedQuery::Keyset>();
    keyset->columns = {QStringLiteral("D"), QStringLiteral("T"), QStringLiteral("ID")};
    keyset->fields = {QStringLiteral("D"), QStringLiteral("T"), QStringLiteral("ID")};
    keyset->descending = descending;
    PagedQuery src;
    src.connection = kDB;
    src.keyset = keyset;
    src.sortColumns = {{QStringLiteral("T"), QStringLiteral("T"), {}}};
    src.build = [](Query &q, const PagedQuery::Page &page) {
        q.add(QStringLiteral("select ID, D, T from Pagine"));
        if (!page.after.isEmpty()) q.add(QStringLiteral("where ") + page.after);
        q.add(QStringLiteral("order by ") + page.order);
        q.add(page.limit);
    };
    src.fill = [](GridTable &t, Query &q) { t.appendFrom(q, {{"ID", "ID"}, {"D", "D"}, {"T", "T"}}); };
    auto read = [&model] {
        QList<qint64> out;
        for (int r = 0; r < model.rowCount(); ++r) out << model.table()->integer(r, QStringLiteral("ID"));
        return out;
    };
    auto load = [&] {
        model.loadPaged(src, 3);
        if (titleClick) QVERIFY(model.sortOnServer(QStringLiteral("t")));
    };

    load();
    while (model.canFetchMore(QModelIndex())) model.fetchMore(QModelIndex());
    QCOMPARE(read(), ids(QStringLiteral("select ID from Pagine") + order));
    if (titleClick) {
        // The order the list sorted in memory gives: T ascending, empty first, ties as they were.
        model.loadPaged(src, 100);
        model.table()->sortBy(QStringLiteral("T"));
        QCOMPARE(read(), ids(QStringLiteral("select ID from Pagine") + order));
        QVERIFY(!model.sortOnServer(QStringLiteral("D")));  // not a sort column: sorted in memory
    }

    // The rest in large pages: every row once.
    load();
    model.fetchMore(QModelIndex());
    QVERIFY(model.fetchAll(7));
    QVERIFY(!model.canFetchMore(QModelIndex()));
    QCOMPARE(read(), ids(QStringLiteral("select ID from Pagine") + order));

    // A reading of the rest cancelled as soon as its window shows: the list as it was, and
    // the pages after it follow on.
    load();
    Progress::setShowAfter(0);
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [] {
        if (auto *p = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget())) p->cancel();
    });
    cancel.start(1);
    QVERIFY(!model.fetchAll(5));
    cancel.stop();
    Progress::setShowAfter(Progress::kShowAfterMs);
    QCOMPARE(read(), ids(QStringLiteral("select ID from Pagine") + order + QStringLiteral(" limit 3")));
    QVERIFY(model.canFetchMore(QModelIndex()));
    while (model.canFetchMore(QModelIndex())) model.fetchMore(QModelIndex());
    QCOMPARE(read(), ids(QStringLiteral("select ID from Pagine") + order));

    // Two pages read; then the first and the last row read and the next one go, and rows come
    // before and after where the reading stands.
    load();
    model.fetchMore(QModelIndex());
    const QList<qint64> first = read();
    QCOMPARE(first.size(), 6);
    const qint64 cursor = first.last();
    const QList<qint64> all = ids(QStringLiteral("select ID from Pagine") + order);
    const qint64 next = all[6];
    TestDb::exec(QStringLiteral("create temporary table Segno as select * from Pagine where ID=%1").arg(cursor));
    TestDb::exec(QStringLiteral("delete from Pagine where ID in (%1,%2,%3)").arg(first.first()).arg(cursor).arg(next));
    TestDb::exec(QStringLiteral("insert into Pagine(D,T) values (null,null), ('2026-01-01 10:00:00','08:00:00'), ('2030-01-01 00:00:00',null)"));
    // What comes after the last row read now: the server's order of the rows there, with that
    // row put back in it, from that row on.
    const QList<qint64> withCursor = ids(QStringLiteral("select ID from (select * from Pagine union all select * from Segno) x") + order);
    const QList<qint64> expected = withCursor.mid(withCursor.indexOf(cursor) + 1);
    while (model.canFetchMore(QModelIndex())) model.fetchMore(QModelIndex());
    QCOMPARE(read().mid(6), expected);
    TestDb::exec(QStringLiteral("drop temporary table Segno"));
    TestDb::exec(QStringLiteral("drop table Pagine"));
}

// A list that closes its connection after each page keeps it while pages follow one another
// (a scroll to the end must not connect once a page), and lets it go a moment after the last,
// unless the window has begun a transaction on it meanwhile. Pages asked for one right after
// another grow.
void TstKit::scrolledPagesShareOneConnection()
{
    TestDb::exec(QStringLiteral("insert into Notizie(Data, Notizia) select current_date, concat('N', lpad(seq, 3, '0')) from seq_1_to_100"));
    GridModel model;
    model.table()->addInt(QStringLiteral("ID"));
    PagedQuery src = PagedQuery::ofStatement(kDb2, QStringLiteral("select ID from Notizie order by ID"), {});
    src.fill = [](GridTable &t, Query &q) { t.appendFrom(q, {{"ID", "ID"}}); };
    model.loadPaged(src, 3);
    QVERIFY(!isConnected(kDb2));  // the first page: closed at once
    model.fetchMore(QModelIndex());
    QVERIFY(isConnected(kDb2));
    const QVariant id = vlm::scalar(kDb2, QStringLiteral("select connection_id()"));
    model.fetchMore(QModelIndex());
    model.fetchMore(QModelIndex());
    QCOMPARE(vlm::scalar(kDb2, QStringLiteral("select connection_id()")), id);
    QCOMPARE(model.rowCount(), 3 + 3 + 6 + 12);
    QTRY_VERIFY(!isConnected(kDb2));

    // A transaction begun after a page keeps the connection; the whole list read closes it.
    model.fetchMore(QModelIndex());
    QCOMPARE(model.rowCount(), 24 + 3);  // a scroll after a pause starts with a short page again
    startTransaction(kDb2);
    QTest::qWait(1500);
    QVERIFY(isConnected(kDb2) && inTransaction(kDb2));
    commit(kDb2);
    QVERIFY(model.fetchAll());
    QCOMPARE(model.rowCount(), 100);
    QVERIFY(!isConnected(kDb2));
}

void TstKit::pagedListReadsAsTheGridScrolls()
{
    TestDb::exec(QStringLiteral("insert into Notizie(Data, Notizia) select current_date, concat('N', lpad(seq, 3, '0')) from seq_1_to_250"));
    QDialog w;
    auto *grid = new DBGrid(&w);
    grid->resize(300, 200);
    auto *model = new GridModel(grid);
    model->table()->addInt(QStringLiteral("ID")).addText(QStringLiteral("NOTIZIA"), 20);
    model->setColumns({{QStringLiteral("Notizia"), QStringLiteral("NOTIZIA"), 100}});
    grid->setGridModel(model);
    int pages = 0;
    bool broken = false;
    PagedQuery src;
    src.connection = kDB;
    src.build = [&](Query &q, const PagedQuery::Page &page) {
        ++pages;
        q.add(broken ? QStringLiteral("select ID, Notizia from NessunaTabella") : QStringLiteral("select ID, Notizia from Notizie order by Notizia desc, ID"));
        q.add(page.limit);
    };
    src.fill = [](GridTable &t, Query &q) {
        t.appendFrom(q, {{QStringLiteral("ID"), QStringLiteral("ID")}, {QStringLiteral("Notizia"), QStringLiteral("NOTIZIA")}});
    };
    auto column = [model] {
        QStringList out;
        for (int r = 0; r < model->rowCount(); ++r) out << model->table()->text(r, QStringLiteral("NOTIZIA"));
        return out;
    };
    model->loadPaged(src, 100);
    QCOMPARE(pages, 1);
    QCOMPARE(model->rowCount(), 100);
    QCOMPARE(column().first(), QStringLiteral("N250"));
    QVERIFY(model->canFetchMore(QModelIndex()));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    grid->scrollToBottom();
    QTRY_COMPARE(model->rowCount(), 200);
    QCOMPARE(pages, 2);
    QCOMPARE(column()[100], QStringLiteral("N150"));
    // A click on the title reads the last page, then sorts every row.
    grid->clickTitle(0);
    QCOMPARE(pages, 3);
    QVERIFY(!model->canFetchMore(QModelIndex()));
    QStringList all = column();
    QCOMPARE(all.size(), 250);
    QCOMPARE(all.first(), QStringLiteral("N001"));
    QCOMPARE(all.last(), QStringLiteral("N250"));
    all.removeDuplicates();
    QCOMPARE(all.size(), 250);

    // Reloaded; the next page fails: one box, and no more reading.
    model->loadPaged(src, 100);
    QCOMPARE(model->rowCount(), 100);
    broken = true;
    Answerer a;
    grid->scrollToTop();
    grid->scrollToBottom();
    QTRY_COMPARE(a.messages().size(), 1);
    QVERIFY(!model->canFetchMore(QModelIndex()));
    grid->scrollToTop();
    grid->scrollToBottom();
    QTest::qWait(50);
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(model->rowCount(), 100);
}

QTEST_MAIN(TstKit)
#include "tst_kit.moc"

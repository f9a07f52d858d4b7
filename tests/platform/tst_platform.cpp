// The platform layer: masked boxes, grid tables, parameter binding, the error guard.
#include "core/Lookups.h"
#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/ErrorText.h"
#include "platform/Form.h"
#include "platform/GridTable.h"
#include "platform/Guard.h"
#include "platform/Log.h"
#include "platform/MaskEdit.h"
#include "platform/SqlScript.h"
#include "support/Answerer.h"
#include "support/TestDb.h"

#include <QtTest>

using namespace vlm;
using vlmtest::TestDb;

// Qt Test runs every private slot as a test. initTestCase runs once before the first test and
// cleanupTestCase once after the last. init runs before each test function and before each row of
// a data-driven one, so every case starts right after a fresh TestDb::reset.
class TstPlatform : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { VLM_TEST_INIT; }
    void init() { TestDb::reset(); }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void maskTexts_data();
    void maskTexts();
    void maskSetTextKeepsBlanks();
    void gridTableCutSortEmpty();
    void gridTableKeepsEveryValue();
    void gridTitleClickSortsAscendingEveryTime();
    void bindingOfEachType();
    void typedValueNeverEntersSqlText();
    void missingParameterFails();
    void repeatedParameterAndQuotedColon();
    void lookupsGiveZeroWhenNothingFound();
    void errorGuardShowsBoxAndKeepsEarlierWork();
    void serverWordsWithoutValues_data();
    void serverWordsWithoutValues();
    void failedStatementShowsNoRowData_data();
    void failedStatementShowsNoRowData();
    void failedScriptShowsNoStatement();
    void transactionRollsBack();
    void closingClosedConnectionIsHarmless();
    void rowsSurviveDisconnect();
    void conversions();
    void numberConversions_data();
    void numberConversions();
};

// Each row gives a mask, the keys typed into an empty box and the text() expected back. The mask's
// parts are split by semicolons. The rows show that the middle part decides whether literal
// characters are kept: with 1 the slashes and colons appear, with 0 (last row) only the eight
// digits come back. Places left untyped read as spaces, not as the underscore named in the last
// part.
void TstPlatform::maskTexts_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty date keeps blanks") << "!99/99/0000;1;_" << "" << "  /  /    ";
    QTest::newRow("full date") << "!99/99/0000;1;_" << "25122026" << "25/12/2026";
    QTest::newRow("empty time") << "!90:00;1;_" << "" << "  :  ";
    QTest::newRow("time") << "!90:00;1;_" << "0830" << "08:30";
    // The leading > upper-cases typed letters. The kTaxCodeMask rows expect the same result as
    // this written-out mask. When only 8 of its 16 places are typed, the other 8 come back as
    // spaces, so text() is still 16 characters long.
    QTest::newRow("tax code upper case") << ">LLLLLL00L00L000L" << "rssmra80a01h501u" << "RSSMRA80A01H501U";
    QTest::newRow("tax code box") << kTaxCodeMask << "rssmra80a01h501u" << "RSSMRA80A01H501U";
    QTest::newRow("tax code box half typed") << kTaxCodeMask << "rssmra80" << "RSSMRA80        ";
    QTest::newRow("literals not saved") << "!99/99/0000;0;_" << "01022003" << "01022003";
}

// The box is shown and focused before typing so the key events reach it as a user's keys would.
// home(false) puts the cursor on the first place without selecting, so the typed keys fill the
// mask from its start.
void TstPlatform::maskTexts()
{
    QFETCH(QString, mask);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    MaskEdit e(mask);
    e.show();
    e.setFocus();
    e.home(false);
    QTest::keyClicks(&e, typed);
    QCOMPARE(e.text(), expected);
}

void TstPlatform::maskSetTextKeepsBlanks()
{
    // What text() gives back, setText() takes as it is: a blank stays an empty place.
    const QList<QPair<QString, QString>> cases = {
        {QStringLiteral("!90:00;1;_"), QStringLiteral(" 9:05")},
        {QStringLiteral("!90:00;1;_"), QStringLiteral("09:05")},
        {QStringLiteral("!90:00;1;_"), QStringLiteral("  :  ")},
        {QStringLiteral("!99/99/0000;1;_"), QStringLiteral(" 1/ 2/2026")},
        {QStringLiteral("!99/99/0000;1;_"), QStringLiteral("  /  /    ")},
    };
    // Each case is a round trip through setText and text(). For example, " 9:05" must come back
    // with its leading blank, not as "09:05" and not shifted to "9:05 ". An all-blank date or time
    // must come back unchanged.
    for (const auto &c : cases) {
        MaskEdit e(c.first);
        e.setText(c.second);
        QCOMPARE(e.text(), c.second);
    }
}

void TstPlatform::gridTableCutSortEmpty()
{
    GridTable t;
    // The add calls chain, each returning the table. NOME is cut at 5 characters, and ID and DATA
    // are typed fields. Row r1 below stores ID from the text "4", which an integer field accepts.
    // Row r2 never sets DATA, so that row has an empty date.
    t.addText(QStringLiteral("NOME"), 5).addInt(QStringLiteral("ID")).addDate(QStringLiteral("DATA"));
    const int r0 = t.append();
    t.set(r0, QStringLiteral("NOME"), QStringLiteral("Zanetti Luca"));
    t.set(r0, QStringLiteral("ID"), 30);
    t.set(r0, QStringLiteral("DATA"), QDate(2026, 1, 2));
    const int r1 = t.append();
    t.set(r1, QStringLiteral("NOME"), QStringLiteral("abete"));
    t.set(r1, QStringLiteral("ID"), QStringLiteral("4"));
    t.set(r1, QStringLiteral("DATA"), QDate(2025, 1, 2));
    const int r2 = t.append();
    t.set(r2, QStringLiteral("NOME"), QStringLiteral("Bruno"));
    t.set(r2, QStringLiteral("ID"), 100);

    QCOMPARE(t.text(0, QStringLiteral("NOME")), QStringLiteral("Zanet"));  // cut to the field's size
    t.keepWhole(QStringLiteral("NOME")).set(0, QStringLiteral("NOME"), QStringLiteral("Zanetti Luca"));
    QCOMPARE(t.text(0, QStringLiteral("NOME")), QStringLiteral("Zanet"));  // still read cut
    QCOMPARE(t.wholeValueAt(0, t.fieldIndex(QStringLiteral("NOME"))).toString(), QStringLiteral("Zanetti Luca"));
    // A date field reads back as day/month/year with two-digit day and month: 2 January 2026 gives
    // 02/01/2026.
    QCOMPARE(t.text(0, QStringLiteral("DATA")), QStringLiteral("02/01/2026"));

    t.sortBy(QStringLiteral("ID"));  // numeric, not textual
    // The IDs 30, 4 and 100 must order as 4, 30, 100. A textual sort would give "100", "30", "4".
    QCOMPARE(t.integer(0, QStringLiteral("ID")), 4);
    QCOMPARE(t.integer(2, QStringLiteral("ID")), 100);
    t.sortBy(QStringLiteral("NOME"));  // case-insensitive
    // "abete" must come before "Bruno" even though a plain code-point order puts upper-case B
    // before lower-case a.
    QCOMPARE(t.text(0, QStringLiteral("NOME")), QStringLiteral("abete"));
    QCOMPARE(t.text(1, QStringLiteral("NOME")), QStringLiteral("Bruno"));
    t.sortBy(QStringLiteral("DATA"));  // empty date first
    // After sorting by DATA, row 0 is the row without a date, and the 2026 row comes last, still
    // read cut to five characters.
    QCOMPARE(t.text(0, QStringLiteral("NOME")), QStringLiteral("Bruno"));
    QCOMPARE(t.text(2, QStringLiteral("NOME")), QStringLiteral("Zanet"));

    // After the date sort, row 0 is the dateless row. Text that does not read as a whole number is
    // refused with DbError instead of being stored.
    QVERIFY_THROWS_EXCEPTION(DbError, t.set(0, QStringLiteral("ID"), QStringLiteral("abc")));
    t.clear();
    QCOMPARE(t.rowCount(), 0);
}

void TstPlatform::gridTableKeepsEveryValue()
{
    // Each type as it went in, empty values empty, a text rewritten, rows moved from another
    // table (their texts after this one's), and a sort that carries every field of a row.
    GridTable t;
    // The S text field is given size 0. Yet the checks below read back the whole word written into
    // it, so a size of 0 does not cut the text to nothing.
    t.addInt(QStringLiteral("I")).addField(QStringLiteral("F"), FieldType::Float).addDate(QStringLiteral("D"))
        .addField(QStringLiteral("DT"), FieldType::DateTime).addField(QStringLiteral("T"), FieldType::Time)
        .addText(QStringLiteral("S"), 0);
    const QDateTime gap(QDate(2026, 3, 29), QTime(2, 30));  // a local time the clock skips
    // -9007199254740993 is one past -2^53 and has no exact double, so reading it back unchanged
    // shows the integer field keeps all 64 bits. Row 1 is all QVariant() values. Row 2 holds zero,
    // a negative fraction, midnight and a QString().
    const QList<QVariantList> rows = {
        {qlonglong(-9007199254740993LL), 2.5, QDate(1899, 12, 30), gap, QTime(23, 59, 59, 999), QStringLiteral("Società è così")},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {0, -0.125, QDate(2026, 12, 13), QDateTime(QDate(2026, 10, 25), QTime(2, 30)), QTime(0, 0), QString()},
    };
    const QStringList names = {"I", "F", "D", "DT", "T", "S"};
    for (const QVariantList &row : rows) {
        const int r = t.append();
        // Fields are set by name in the order of names, which matches the order of each row's
        // values.
        for (int f = 0; f < names.size(); ++f) t.set(r, names[f], row[f]);
    }
    // The checks on more below expect emptyCopy to give the same fields with no rows, so its first
    // append returns row 0.
    GridTable more = t.emptyCopy();
    more.set(more.append(), QStringLiteral("S"), QStringLiteral("dopo"));
    more.set(0, QStringLiteral("I"), 7);
    t.set(0, QStringLiteral("S"), QStringLiteral("Società"));  // rewritten: the new text counts
    // takeRows moves rather than copies: more is left with 0 rows, and its one row becomes row 3
    // of t.
    t.takeRows(more);
    QCOMPARE(more.rowCount(), 0);
    QCOMPARE(t.rowCount(), 4);
    QCOMPARE(t.value(0, "I"), QVariant(qlonglong(-9007199254740993LL)));
    QCOMPARE(t.value(0, "F").toDouble(), 2.5);
    QCOMPARE(t.value(0, "D").toDate(), QDate(1899, 12, 30));
    // The skipped local time is checked as its date and its time of day separately, each against
    // the values it was built from.
    QCOMPARE(t.value(0, "DT").toDateTime().date(), gap.date());
    QCOMPARE(t.value(0, "DT").toDateTime().time(), gap.time());
    QCOMPARE(t.value(0, "T").toTime(), QTime(23, 59, 59, 999));
    QCOMPARE(t.text(0, "S"), QStringLiteral("Società"));
    // Every field of the row set from QVariant() must read back null. QVERIFY2 names the field
    // that is not.
    for (const QString &f : names) QVERIFY2(t.value(1, f).isNull(), qPrintable(f));
    QCOMPARE(t.value(2, "F").toDouble(), -0.125);
    QCOMPARE(t.value(2, "T").toTime(), QTime(0, 0));
    // Row 2's text was set from QString(), and it must read back as non-null but empty, unlike the
    // QVariant() row.
    QVERIFY(!t.value(2, "S").isNull());
    QCOMPARE(t.text(2, "S"), QString());
    QCOMPARE(t.text(3, "S"), QStringLiteral("dopo"));
    QCOMPARE(t.integer(3, "I"), 7);

    t.sortBy(QStringLiteral("I"));  // empty first, then -9007199254740993, 0, 7
    // The sort moves whole rows. The null-I row comes first with a null S. The -9007199254740993
    // row brings its text and its 1899 date. The 0 row brings its October date-time, and the moved
    // row with 7 stays last with "dopo".
    QVERIFY(t.value(0, "S").isNull());
    QCOMPARE(t.text(1, "S"), QStringLiteral("Società"));
    QCOMPARE(t.value(1, "D").toDate(), QDate(1899, 12, 30));
    QCOMPARE(t.value(2, "DT").toDateTime(), QDateTime(QDate(2026, 10, 25), QTime(2, 30)));
    QCOMPARE(t.text(3, "S"), QStringLiteral("dopo"));
}

void TstPlatform::gridTitleClickSortsAscendingEveryTime()
{
    GridModel m;  // owns its table
    GridTable &t = *m.table();
    t.addText(QStringLiteral("NOME"), 50).addInt(QStringLiteral("ID"));
    // The three rows go in out of order (IDs 3, 1, 2), so the first title click has something to
    // reorder.
    for (auto [n, id] : {std::pair{"Carla", 3}, {"Anna", 1}, {"Bice", 2}}) {
        const int r = t.append();
        t.set(r, QStringLiteral("NOME"), QString::fromLatin1(n));
        t.set(r, QStringLiteral("ID"), id);
    }
    // Each pair maps a column title to a table field: column 0 shows NOME and column 1 shows ID.
    m.setColumns({{QStringLiteral("Nome"), QStringLiteral("NOME")}, {QStringLiteral("N°"), QStringLiteral("ID")}});
    DBGrid g;
    g.setGridModel(&m);
    // Clicking column 1 sorts by ID, so the row with ID 1 moves to the top.
    g.clickTitle(1);
    QCOMPARE(m.data(m.index(0, 0)).toString(), QStringLiteral("Anna"));
    g.clickTitle(1);  // the same title again: still ascending
    QCOMPARE(m.data(m.index(0, 0)).toString(), QStringLiteral("Anna"));
    QCOMPARE(m.data(m.index(2, 0)).toString(), QStringLiteral("Carla"));
    g.setSortField(QStringLiteral("Nome"), QStringLiteral("ID"));  // a title mapped to another field
    t.sortBy(QStringLiteral("NOME"));
    g.clickTitle(0);
    // Column 1 shows the ID as text. A "1" in the first row shows that clicking title 0 ordered by
    // ID through the mapping, not by NOME.
    QCOMPARE(m.data(m.index(0, 1)).toString(), QStringLiteral("1"));
    // The header gives the title passed to setColumns, not the field name behind it.
    QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("N°"));
}

void TstPlatform::bindingOfEachType()
{
    TestDb::exec(QStringLiteral("create temporary table tb(t varchar(40), i int, d date, dt datetime)"));
    // Temporary tables live on one connection: use the same one throughout.
    Query q(QStringLiteral("TEST"));
    q.add(QStringLiteral("insert into tb(t,i,d,dt)"));
    q.add(QStringLiteral("values(:TXT,:INT,:DTA,:DTT)"));
    // The text holds a single quote, double quotes, a semicolon and a comment dash pair, any of
    // which would break a statement if written into its text. Bound, it is stored as it is, and
    // the select below finds it by exact match.
    q.bindText(QStringLiteral("TXT"), QStringLiteral("D'Angelo \"x\" ; --"))
        .bindInt(QStringLiteral("INT"), 42)
        .bindDate(QStringLiteral("DTA"), QDate(2026, 12, 11))
        .bindDateTime(QStringLiteral("DTT"), QDateTime(QDate(2026, 12, 11), QTime(9, 30, 15)));
    // exec returns the number of rows the statement changed: one inserted row.
    QCOMPARE(q.exec(), 1);
    Query r(QStringLiteral("TEST"));
    r.add(QStringLiteral("select * from tb where t=:TXT"));
    r.bindText(QStringLiteral("txt"), QStringLiteral("D'Angelo \"x\" ; --"));  // names are not case-sensitive
    r.open();
    QVERIFY(!r.isEmpty());
    QCOMPARE(r.integer(QStringLiteral("I")), 42);
    // str on a date column gives day/month/year text rather than the server's own format.
    QCOMPARE(r.str(QStringLiteral("d")), QStringLiteral("11/12/2026"));
    QCOMPARE(r.dateTime(QStringLiteral("dt")), QDateTime(QDate(2026, 12, 11), QTime(9, 30, 15)));
    // The table holds one row, so one next reaches eof.
    r.next();
    QVERIFY(r.eof());
}

void TstPlatform::typedValueNeverEntersSqlText()
{
    const qint64 id = TestDb::addPerson(QStringLiteral("D'Angelo Maria"));
    // The stored name is found even when the search text has extra spaces before and after it.
    QCOMPARE(personKey(QStringLiteral("DB"), QStringLiteral("  D'Angelo Maria ")), id);
    // A like pattern with the typed text bound, not written between the percent signs.
    Query q;
    q.add(QStringLiteral("select Nome from volontari where nome like :SRC"));
    // The pattern holds a quote and "or 1=1". Written into the statement, it would match every
    // row. Bound, it is only a pattern that matches no name, so the result is empty.
    q.bindText(QStringLiteral("SRC"), QStringLiteral("%') or 1=1 -- %"));
    q.open();
    QVERIFY(q.isEmpty());
    // Binding the same name again replaces the value, and opening again runs the statement with
    // the new pattern.
    q.bindText(QStringLiteral("SRC"), QStringLiteral("%'Angelo%"));
    q.open();
    QCOMPARE(q.str(QStringLiteral("nome")), QStringLiteral("D'Angelo Maria"));
}

void TstPlatform::missingParameterFails()
{
    Query q;
    q.add(QStringLiteral("select * from volontari where ID=:IDV and Nome=:NME"));
    q.bindInt(QStringLiteral("IDV"), 1);
    // NME is never bound, so open refuses the statement with DbError rather than running it with
    // an empty value.
    QVERIFY_THROWS_EXCEPTION(DbError, q.open());
    // paramNames lists the parameters in the order they appear in the text, each once, as written.
    QCOMPARE(q.paramNames(), (QStringList{QStringLiteral("IDV"), QStringLiteral("NME")}));
}

void TstPlatform::repeatedParameterAndQuotedColon()
{
    const qint64 id = TestDb::addPerson(QStringLiteral("Rossi Anna"));
    Query q;
    q.add(QStringLiteral("select ID, '10:30' as ORA from volontari"));
    // :IDM appears twice and one bind fills both. The colons inside '10:30', '08:45:00' and
    // '09:00' must not be read as parameters. If they were, names like :30 and :45 would be
    // unbound and open would throw, as in missingParameterFails.
    q.add(QStringLiteral("where (ID=:IDM or ID=:IDM) and time('08:45:00') < time('09:00')"));
    q.bindInt(QStringLiteral("IDM"), id);
    q.open();
    QCOMPARE(q.rowCount(), 1);
    QCOMPARE(q.str(QStringLiteral("ORA")), QStringLiteral("10:30"));
}

void TstPlatform::lookupsGiveZeroWhenNothingFound()
{
    const qint64 v = TestDb::addVehicle(QStringLiteral("AMB 1"));
    // A trailing space in the search text still finds the vehicle.
    QCOMPARE(vehicleKey(QStringLiteral("DB"), QStringLiteral("AMB 1 ")), v);
    // A code or name with no match, including an empty one, gives 0 rather than an exception.
    QCOMPARE(vehicleKey(QStringLiteral("DB"), QStringLiteral("AMB 9")), 0);
    QCOMPARE(personKey(QStringLiteral("DB"), QStringLiteral("Nessuno")), 0);
    QCOMPARE(personKey(QStringLiteral("DB"), QString()), 0);
    // A query with no row leaves a grid table empty, without a message.
    GridTable t;
    t.addText(QStringLiteral("Nome"), 50);
    Query q;
    q.add(QStringLiteral("select Nome from volontari where ID<0"));
    q.open();
    // fillFrom on a query with no rows leaves the table with 0 rows and shows no box; the Answerer
    // is absent here.
    t.fillFrom(q);
    QCOMPARE(t.rowCount(), 0);
}

void TstPlatform::errorGuardShowsBoxAndKeepsEarlierWork()
{
    vlmtest::Answerer a;
    // guard runs the lambda and returns false when it throws. The checks below expect exactly one
    // Critical message box, which the Answerer captures, and they expect guard itself not to
    // throw.
    const bool ok = guard([] {
        Query q;
        q.add(QStringLiteral("insert into volontari(Nome) values('Prima')"));
        // This first insert succeeds before the failing one. The check on Prima below expects it
        // to remain after the failure, so guard does not undo work already done.
        q.exec();
        q.clear();
        q.add(QStringLiteral("insert into tabella_che_non_esiste values(1)"));
        // The missing table makes this exec throw. The count of Mai below being 0 shows the lambda
        // stops here.
        q.exec();
        TestDb::addPerson(QStringLiteral("Mai"));  // never reached
    });
    QVERIFY(!ok);
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(a.messages()[0].icon, QMessageBox::Critical);
    QVERIFY(a.messages()[0].text.contains(QStringLiteral("tabella_che_non_esiste"), Qt::CaseInsensitive));
    QCOMPARE(TestDb::count(QStringLiteral("volontari"), QStringLiteral("Nome='Prima'")), 1);
    QCOMPARE(TestDb::count(QStringLiteral("volontari"), QStringLiteral("Nome='Mai'")), 0);
    // A conversion error ends the handler the same way.
    QVERIFY(!guard([] { strToDate(QStringLiteral("  /  /    ")); }));
    QCOMPARE(a.messages().size(), 2);
}

// What the server says of a failed statement, as the error box and the log show it: the
// names of keys, columns and tables stay, every value it quotes from the data goes.
void TstPlatform::serverWordsWithoutValues_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("shown");
    QTest::newRow("duplicate key") << "Duplicate entry 'RSSMRA80A01H501U' for key 'Codicefiscale'"
                                   << "Duplicate entry '…' for key 'Codicefiscale'";
    // The value contains a quote of its own. It is cut up to the last quote before " for key", not
    // the first, so the whole of it goes.
    QTest::newRow("duplicate key, quote in the value") << "Duplicate entry 'D'Angelo' for key 'ux_dati_nome'"
                                                      << "Duplicate entry '…' for key 'ux_dati_nome'";
    // "'x' for key 'y'" is all taken as the quoted value because the key is the last " for key
    // '…'", so only 'z' stays.
    QTest::newRow("duplicate key, quote before for key") << "Duplicate entry 'x' for key 'y' for key 'z'"
                                                        << "Duplicate entry '…' for key 'z'";
    QTest::newRow("no number") << "Incorrect integer value: 'Rossi Mario' for column `valdrena`.`volontari`.`LivelloF` at row 1"
                               << "Incorrect integer value: '…' for column `valdrena`.`volontari`.`LivelloF` at row 1";
    QTest::newRow("no number, column quoted") << "Incorrect integer value: 'O'Neil' for column 'LivelloF' at row 1"
                                              << "Incorrect integer value: '…' for column 'LivelloF' at row 1";
    QTest::newRow("truncated") << "Truncated incorrect DOUBLE value: 'abc'" << "Truncated incorrect DOUBLE value: '…'";
    // Everything the server quotes after "near" is replaced, including the nested quotes inside
    // it.
    QTest::newRow("syntax near a literal")
        << "You have an error in your SQL syntax; check the manual that corresponds to your MariaDB server version "
           "for the right syntax to use near 'Nome='Rossi' and Password='segreta'' at line 1"
        << "You have an error in your SQL syntax; check the manual that corresponds to your MariaDB server version "
           "for the right syntax to use near '…' at line 1";
    // Here the quoted part holds column names and a number, and all of it is replaced.
    QTest::newRow("out of range") << "BIGINT value is out of range in '`d`.`t`.`c` - 99999'"
                                  << "BIGINT value is out of range in '…'";
    // Every quoted part of an unknown message is replaced, each with its own ellipsis.
    QTest::newRow("unknown quoted text") << "Qualcosa con 'segreto' dentro e 'altro'"
                                         << "Qualcosa con '…' dentro e '…'";
    // An unclosed quote has its rest replaced, and no closing quote is added.
    QTest::newRow("unclosed quote") << "Incorrect string value: 'abc" << "Incorrect string value: '…";
    // In these messages the quoted names of tables, columns, hosts and users are kept unchanged.
    QTest::newRow("missing table") << "Table 'valdrena.tabella' doesn't exist" << "Table 'valdrena.tabella' doesn't exist";
    QTest::newRow("null column") << "Column 'Nome' cannot be null" << "Column 'Nome' cannot be null";
    QTest::newRow("unknown column") << "Unknown column 'x' in 'field list'" << "Unknown column 'x' in 'field list'";
    QTest::newRow("no default") << "Field 'Nome' doesn't have a default value" << "Field 'Nome' doesn't have a default value";
    QTest::newRow("too long") << "Data too long for column 'Nome' at row 1" << "Data too long for column 'Nome' at row 1";
    QTest::newRow("unreachable") << "Can't connect to server on 'db.example' (111)" << "Can't connect to server on 'db.example' (111)";
    QTest::newRow("login") << "Access denied for user 'SYSDBA'@'localhost' (using password: YES)"
                           << "Access denied for user 'SYSDBA'@'localhost' (using password: YES)";
    // A 1000-character message is cut to kServerTextMax characters, and an ellipsis is added.
    QTest::newRow("cut") << QString(1000, QLatin1Char('x')) << QString(kServerTextMax, QLatin1Char('x')) + "…";
}

void TstPlatform::serverWordsWithoutValues()
{
    QFETCH(QString, server);
    QFETCH(QString, shown);
    QCOMPARE(withoutValues(server), shown);
    // A nonzero code puts "Errore <code> del server: " before the cleaned words. A code of 0 (next
    // line) adds nothing.
    QCOMPARE(serverErrorLine(1062, server), "Errore 1062 del server: " + shown);
    QCOMPARE(serverErrorLine(0, server), shown);
}

// A statement that fails with a value of a row in it (bound, or written in its text): the
// error box and the log carry the server's number and words, never the value.
void TstPlatform::failedStatementShowsNoRowData_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("value");  // bound as :VAL
    QTest::addColumn<int>("code");
    // The row inserted at the start of the test already holds this NOME, so binding it again
    // breaks the unique key and gives the server's duplicate-entry error 1062. The second row
    // binds text into an integer column (1366). The third has a syntax error whose near-text
    // quotes the marker written into the statement itself (1064).
    QTest::newRow("duplicate key") << "insert into Dati(NOME,VALORE) values(:VAL,'x')" << "SEGRETO-RSSMRA80A01H501U" << 1062;
    QTest::newRow("no number") << "insert into volontari(Nome,LivelloF) values('Prova',:VAL)" << "SEGRETO-Rossi Mario" << 1366;
    QTest::newRow("value in the text") << "select * from volontari wher Nome='SEGRETO-PWD' and ID<>:VAL" << "1" << 1064;
}

void TstPlatform::failedStatementShowsNoRowData()
{
    QFETCH(QString, sql);
    QFETCH(QString, value);
    QFETCH(int, code);
    // The row the duplicate-key case collides with. Since init resets before every data row, it is
    // inserted anew each time.
    TestDb::exec(QStringLiteral("insert into Dati(NOME,VALORE) values('SEGRETO-RSSMRA80A01H501U','y')"));
    vlmtest::Answerer a;
    int raised = 0;
    QVERIFY(!guard([&] {
        Query q;
        q.add(sql);
        q.bindText(QStringLiteral("VAL"), value);
        try {
            q.exec();
        } catch (const DbError &e) {
            // The code is recorded and the error is thrown on, so guard still sees the failure and
            // shows its box.
            raised = e.code();
            throw;
        }
    }));
    QCOMPARE(raised, code);
    QCOMPARE(a.messages().size(), 1);
    const QString box = a.messages()[0].text;
    QVERIFY2(box.startsWith(QStringLiteral("Errore %1 del server: ").arg(code)), qPrintable(box));
    // Neither the bound value nor the text written into the statement may reach the box. Each
    // row's marker begins with SEGRETO.
    QVERIFY2(!box.contains(QStringLiteral("SEGRETO")), qPrintable(box));

    QFile log(vlm::log::filePath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    // The log must hold a line with " ERRORE " followed by exactly the box's text, so the box and
    // the log carry the same cleaned words.
    QVERIFY2(logged.contains(QStringLiteral(" ERRORE ") + box + QLatin1Char('\n')), qPrintable(logged.right(500)));
    QVERIFY2(!logged.contains(QStringLiteral("SEGRETO")), qPrintable(logged.right(500)));
}

// A script (the schema, the demo data, an upgrade step) that fails names the statement by
// its number and what it does, not by its text: the demo data's inserts hold logins and
// passwords.
void TstPlatform::failedScriptShowsNoStatement()
{
    // The second statement repeats the first one's key and fails with 1062. The comment line is
    // not counted, so the failing INSERT is statement 2. Its head is kept in the case it was
    // written in.
    const QString script = QStringLiteral(
        "insert into Dati(NOME,VALORE) values('SEGRETO-UNO','a');\n"
        "-- the same key again\n"
        "INSERT INTO Dati(NOME,VALORE) VALUES ('SEGRETO-UNO','password segreta');\n"
        "insert into Dati(NOME,VALORE) values('SEGRETO-DUE','b');\n");
    try {
        runSqlScript(QStringLiteral("DB"), script);
        // Reaching here means the script did not throw, and that fails the test.
        QFAIL("the script ran through");
    } catch (const DbError &e) {
        QCOMPARE(e.code(), 1062);
        QCOMPARE(e.text(), QStringLiteral("Errore 1062 del server: Duplicate entry '…' for key 'ux_dati_nome'\n"
                                          "Istruzione 2 dello script (INSERT INTO Dati)"));
    }
    // The head keeps the words up to the first =, quote or parenthesis and drops leading blanks.
    // The UPDATE stops before ='x', the create stops before (ID, and the select stops before its
    // quoted text.
    QCOMPARE(statementHead(QStringLiteral("UPDATE volontari SET Password='x' where ID=1")), QStringLiteral("UPDATE volontari SET Password"));
    QCOMPARE(statementHead(QStringLiteral("  create table `servizi` (ID int)")), QStringLiteral("create table `servizi`"));
    QCOMPARE(statementHead(QStringLiteral("select 'segreto'")), QStringLiteral("select"));
}

void TstPlatform::transactionRollsBack()
{
    startTransaction(QStringLiteral("DB"));
    Query q;
    q.add(QStringLiteral("insert into volontari(Nome) values('Transitorio')"));
    // The insert runs between start and rollback, so after the rollback the count of its name is
    // 0.
    q.exec();
    rollback(QStringLiteral("DB"));
    QCOMPARE(TestDb::count(QStringLiteral("volontari"), QStringLiteral("Nome='Transitorio'")), 0);
    startTransaction(QStringLiteral("DB"));
    // The same Query runs again without re-adding its text. This time the commit keeps the row,
    // giving a count of 1.
    q.exec();
    commit(QStringLiteral("DB"));
    QCOMPARE(TestDb::count(QStringLiteral("volontari"), QStringLiteral("Nome='Transitorio'")), 1);
}

void TstPlatform::closingClosedConnectionIsHarmless()
{
    QVERIFY(!isConnected(QStringLiteral("Db2")));
    // Disconnecting a connection that is not open must not throw.
    vlm::disconnect(QStringLiteral("Db2"));
    Query q(QStringLiteral("Db2"));
    q.add(QStringLiteral("select 1 as UNO"));
    // The connection was closed, and opening a query on it connects it.
    q.open();  // opened by the first query
    QVERIFY(isConnected(QStringLiteral("Db2")));
    vlm::disconnect(QStringLiteral("Db2"));
    QVERIFY(!isConnected(QStringLiteral("Db2")));
    q.open();  // and again after a close
    // Column names are looked up regardless of case: "uno" finds UNO.
    QCOMPARE(q.integer(QStringLiteral("uno")), 1);
}

void TstPlatform::rowsSurviveDisconnect()
{
    for (int i = 0; i < 5; ++i) TestDb::addPerson(QStringLiteral("Persona %1").arg(i));
    Query q(QStringLiteral("Db2"));
    q.add(QStringLiteral("select Nome, ID from volontari order by Nome"));
    q.open();
    // rowCount is already 5 right after open, so every row has been fetched by then.
    QCOMPARE(q.rowCount(), 5);
    QCOMPARE(q.str(QStringLiteral("Nome")), QStringLiteral("Persona 0"));
    q.next();
    // The connection closes while the query is half read: the rest is still there.
    vlm::disconnect(QStringLiteral("Db2"));
    QStringList rest;
    // The remaining four rows are still read after the disconnect, starting from the row the
    // cursor had reached.
    for (; !q.eof(); q.next()) rest << q.str(QStringLiteral("NOME"));
    QCOMPARE(rest, (QStringList{"Persona 1", "Persona 2", "Persona 3", "Persona 4"}));
    QCOMPARE(q.rowCount(), 5);
    // Opening again reconnects and puts the cursor back on the first row.
    q.open();  // reconnects
    QCOMPARE(q.str(QStringLiteral("Nome")), QStringLiteral("Persona 0"));
}

void TstPlatform::conversions()
{
    // Day/month/year text becomes the server's year-month-day form.
    QCOMPARE(serverDateText(QStringLiteral("05/03/2026")), QStringLiteral("2026-03-05"));
    // Single-digit day and month are accepted.
    QCOMPARE(strToDate(QStringLiteral("5/3/2026")), QDate(2026, 3, 5));
    // A day the month does not have is refused with DbError, not rolled over into the next month.
    QVERIFY_THROWS_EXCEPTION(DbError, strToDate(QStringLiteral("31/02/2026")));
    QCOMPARE(strToIntDef(QStringLiteral("abc"), 2), 2);
    // Days are counted from Sunday as 1 to Saturday as 7, not from Monday as QDate::dayOfWeek
    // counts.
    QCOMPARE(dayOfWeek(QDate(2026, 12, 13)), 1);  // a Sunday
    QCOMPARE(dayOfWeek(QDate(2026, 12, 12)), 7);
    QCOMPARE(italianWeekday(QDate(2026, 12, 14)), QStringLiteral("Lunedì"));
    // Serial 0 is 30 December 1899, the same date stored in gridTableKeepsEveryValue.
    QCOMPARE(dateFromSerial(0), QDate(1899, 12, 30));
    QCOMPARE(monthFromItalian(QStringLiteral("dicembre")), 12);
}

void TstPlatform::numberConversions_data()
{
    // The text, what strToFloat and strToInt read from it ("" = refused with the conversion error).
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("asFloat");
    QTest::addColumn<QString>("asInt");
    // Surrounding spaces are ignored for both readings.
    QTest::newRow("whole") << " 12 " << "12" << "12";
    // Both a comma and a point are accepted as the decimal mark, but only by strToFloat. "310.10"
    // prints back as 310.1 through QString::number.
    QTest::newRow("comma decimal") << "1234,5" << "1234.5" << "";
    QTest::newRow("point decimal") << "310.10" << "310.1" << "";
    QTest::newRow("negative") << "-7" << "-7" << "-7";
    QTest::newRow("exponent") << "1e3" << "1000" << "";
    QTest::newRow("word") << "dieci" << "" << "";
    QTest::newRow("empty") << "" << "" << "";
    // Not-a-number and infinity spellings, in any case and with or without a sign, are refused.
    QTest::newRow("nan") << "nan" << "" << "";
    QTest::newRow("NaN") << "NaN" << "" << "";
    QTest::newRow("inf") << "inf" << "" << "";
    QTest::newRow("-inf") << "-inf" << "" << "";
    QTest::newRow("+inf") << "+inf" << "" << "";
    QTest::newRow("infinity") << "infinity" << "" << "";
    QTest::newRow("Infinity") << " Infinity " << "" << "";
    QTest::newRow("too large") << "1e999" << "" << "";
    // The 20-digit number is too large for strToInt but reads as a float. QString::number prints
    // 1e20 as "1e+20".
    QTest::newRow("int too large") << "99999999999999999999" << "1e+20" << "";
}

void TstPlatform::numberConversions()
{
    QFETCH(QString, text);
    QFETCH(QString, asFloat);
    QFETCH(QString, asInt);
    // A refused text reads as the error box's text.
    auto read = [](auto convert) {
        try {
            return QString::number(convert());
        } catch (const DbError &e) {
            return e.text();
        }
    };
    // The expected message quotes the text as given, spaces included, as the " Infinity " row
    // shows.
    const QString notNumber = QStringLiteral("'%1' non è un valore numerico valido").arg(text);
    const QString notWhole = QStringLiteral("'%1' non è un valore intero valido").arg(text);
    QCOMPARE(read([&] { return strToFloat(text); }), asFloat.isEmpty() ? notNumber : asFloat);
    QCOMPARE(read([&] { return strToInt(text); }), asInt.isEmpty() ? notWhole : asInt);
}

QTEST_MAIN(TstPlatform)
#include "tst_platform.moc"

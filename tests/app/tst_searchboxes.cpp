// The search boxes of the lists look for the typed text as it stands: % and _ typed by a
// user are characters like any other, quotes and backslashes too, and an ordinary search
// finds what it always found.
#include "donors/TFoEleDon.h"
#include "platform/Controls.h"
#include "platform/Db.h"
#include "platform/GridTable.h"
#include "services/ServiceFixtures.h"
#include "services/TFoElenco.h"
#include "stock/TFarmaci.h"
#include "stock/TFoFarMov.h"
#include "stock/TFoScarichi.h"
#include "support/Answerer.h"
#include "support/Drivers.h"
#include "support/TestDb.h"
#include "volunteers/TFoEleVds.h"
#include "volunteers/TFoPatenti.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

using vlmtest::TestDb;
using vlmtest::column;

namespace {

// The names stored in every table searched; each search below finds exactly the names given.
const QStringList kNames = {QStringLiteral("Sconto 50% Rossi"), QStringLiteral("Bianchi a_b"), QStringLiteral("Neri aXb"),
                            QStringLiteral("D'Angelo Pia"), QStringLiteral("Back\\slash Ugo"), QStringLiteral("Verdi Mario")};

// Runs a statement with one name bound as NME, on the test connection.
void insertName(const QString &statement, const QString &name)
{
    vlm::Query q(QStringLiteral("TEST"));
    q.add(statement);
    q.bindText(QStringLiteral("NME"), name);
    q.exec();
}

// The texts of one field, in alphabetical order.
QStringList sortedColumn(const vlm::GridTable *t, const QString &field)
{
    QStringList out = column(t, field);
    out.sort();
    return out;
}

}  // namespace

class TstSearchBoxes : public QObject {
    Q_OBJECT
    // The article keys by name, for the windows that take one article.
    QHash<QString, qint64> m_article;

    void searches_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("percent") << "%" << QStringList{"Sconto 50% Rossi"};
        QTest::newRow("underscore") << "_" << QStringList{"Bianchi a_b"};
        QTest::newRow("50%") << "50%" << QStringList{"Sconto 50% Rossi"};
        QTest::newRow("a_b") << "a_b" << QStringList{"Bianchi a_b"};
        QTest::newRow("quote") << "'" << QStringList{"D'Angelo Pia"};
        QTest::newRow("backslash") << "\\" << QStringList{"Back\\slash Ugo"};
        QTest::newRow("plain, other case") << "ROSS" << QStringList{"Sconto 50% Rossi"};
        QTest::newRow("plain x") << "axb" << QStringList{"Neri aXb"};
        QTest::newRow("nothing") << "%%" << QStringList{};
    }

private slots:
    void initTestCase() { VLM_TEST_INIT; }
    void init()
    {
        TestDb::reset();
        m_article.clear();
        for (const QString &n : kNames) {
            // A volunteer with a licence due within the licence list's window, a donor, a
            // coming service for a patient of that family name, an article.
            TestDb::addPerson(n, QStringLiteral("stato,STATOPATVLM,SCADPATVLM"),
                              QStringLiteral("'Attivo','Valida',date_add(current_date, interval 10 day)"));
            insertName(QStringLiteral("insert into donatori set Nome=:NME, stato='ATTIVO'"), n);
            svc::Row r;
            r.day = svc::today(1);
            const qint64 servizio = svc::addService(r);
            insertName(QStringLiteral("update servizi set cognomepz=:NME where ID=%1").arg(servizio), n);
            insertName(QStringLiteral("insert into Farmaci(NOME) values(:NME)"), n);
            m_article[n] = TestDb::scalar(QStringLiteral("select max(ID) from Farmaci")).toLongLong();
        }
    }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void volunteers_data() { searches_data(); }
    void volunteers()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        TFoEleVds elenco;
        elenco.show();
        elenco.Edit1->setText(typed);
        QCOMPARE(sortedColumn(elenco.table(), QStringLiteral("Nome")), found);
        TFoPatenti patenti(7);
        patenti.show();
        patenti.Edit1->setText(typed);
        QCOMPARE(sortedColumn(patenti.table(), QStringLiteral("NOME")), found);
    }

    void donors_data() { searches_data(); }
    void donors()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        TFoEleDon f;
        f.show();
        f.Edit1->setText(typed);
        QCOMPARE(sortedColumn(f.table(), QStringLiteral("Nome")), found);
    }

    void services_data() { searches_data(); }
    void services()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        TFoElenco f;
        f.show();
        f.Edit1->setText(typed);
        QCOMPARE(sortedColumn(f.table(), QStringLiteral("COGNOME")), found);
    }

    void articles_data() { searches_data(); }
    void articles()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        const qint64 one = found.isEmpty() ? 0 : m_article.value(found.first());
        vlmtest::Answerer a;

        TFarmaci elenco;
        elenco.show();
        QTest::keyClicks(elenco.Edit1, typed);
        QCOMPARE(sortedColumn(elenco.table(), QStringLiteral("ARTICOLO")), found);

        // Unload: the first article found is taken.
        TFoScarichi scarichi;
        scarichi.show();
        scarichi.CB1->setEditText(typed);
        QCOMPARE(scarichi.articolo(), one);

        // Movements: Enter takes the article when exactly one is found.
        TFoFarMov movimenti;
        movimenti.show();
        movimenti.ComboBox1->hidePopup();
        movimenti.ComboBox1->setEditText(typed);
        QTest::keyClick(movimenti.ComboBox1->lineEdit(), Qt::Key_Return);
        movimenti.ComboBox1->hidePopup();
        QCOMPARE(movimenti.articolo(), one);
        QVERIFY(a.messages().isEmpty());
    }
};

QTEST_MAIN(TstSearchBoxes)
#include "tst_searchboxes.moc"

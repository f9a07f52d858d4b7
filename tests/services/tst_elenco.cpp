// The services list and the way to it from the main window: the typical booking walked
// end to end, the filters, the colours, opening, creating and deleting services.
#include "app/TFormMain.h"
#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/GridTable.h"
#include "platform/MaskEdit.h"
#include "platform/Controls.h"
#include "services/TFoElenco.h"
#include "services/TFoServizio.h"
#include "ServiceFixtures.h"
#include "support/Drivers.h"
#include "support/Workstation.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using vlmtest::TestDb;
using vlmtest::column;

namespace {
// The surname column of the list's table, read top to bottom. Most tests compare it to state which
// services show and in what order.
QStringList cognomi(TFoElenco &l) { return column(l.table(), QStringLiteral("COGNOME")); }

// A date as the program displays it, offset in days from today. It is compared with labels and
// message texts.
QString ddmmyyyy(int offset) { return vlm::dateToStr(QDate::currentDate().addDays(offset)); }

// Each click moves a tristate box one state on: Unchecked, then Checked, then PartiallyChecked.
// This is how filters_data counts clicks. The click lands near the left edge at mid height.
void clickBox(QCheckBox *b, int times)
{
    for (int i = 0; i < times; ++i) QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}
}  // namespace

class TstElenco : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The workstation user is set to a name no person added by these tests has, so TFormMain
        // starts with no user and asks for a login.
        vlmtest::setWorkstationUser("nessuno-di-questi");
        VLM_TEST_INIT;
    }
    // Each test starts from a reset database, so people and services from one test do not show in
    // the next.
    void init() { TestDb::reset(); }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void typicalRequestFromTheMainWindow();
    void socialEntryAndAccessDigit();
    void filters_data();
    void filters();
    void captionsFollowTheSocialBox();
    void weekdayColoursAndIncompleteRows();
    void openNewAndReload();
    void deleteAsks();
    void gridFontFollowsHeight();
    void pagesMakeTheWholeList();
    void titleClickOrdersAsTheListSortedInMemory();
};

void TstElenco::typicalRequestFromTheMainWindow()
{
    // A desk user at level 6. Here that level opens the sanitary list; socialEntryAndAccessDigit
    // shows level 7 opening the social list and level 5 opening neither.
    TestDb::addPerson(QStringLiteral("Desk Dora"), QStringLiteral("Utente,Password,LivelloS"), QStringLiteral("'dora','pw',6"));
    // A driver with a valid licence of the organisation: the warnings are the resources'.
    const qint64 mario = TestDb::addPerson(QStringLiteral("Rossi Mario"), QStringLiteral("PATVLM,Area1,SCADPATVLM"),
                                           QStringLiteral("'45','SI','2099-12-31'"));
    const qint64 anna = TestDb::addPerson(QStringLiteral("Verdi Anna"), QStringLiteral("Area1"), QStringLiteral("'SI'"));
    const qint64 amb = TestDb::addVehicle(QStringLiteral("AMB 01"));
    // An existing booking tomorrow from 08:30 to 09:30, with Mario driving and Anna as companion
    // 1. The new service at 09:00 overlaps it, so picking either person raises a warning. Its
    // vehicle stays 0, so AMB 01 raises none.
    svc::Row booked;
    booked.day = svc::today(1);
    booked.start = QStringLiteral("08:30");
    booked.dur = QStringLiteral("01:00");
    booked.autista = mario;
    booked.v1 = anna;
    booked.cognome = QStringLiteral("Gia Prenotato");
    const qint64 other = svc::addService(booked);

    TFormMain main;
    // A new main window has no user until the login dialog has run.
    QCOMPARE(main.userId() > 0, false);
    QSignalSpy opened(&main, &TFormMain::entryOpened);
    QStringList before, after;
    QString listCaption;
    vlmtest::Answerer a;
    // The login fields are found by object name. Return in the password field submits the dialog.
    a.onDialog(QStringLiteral("TFoLogin"), [](QWidget *w) {
        auto *e = w->findChild<QLineEdit *>(QStringLiteral("Edit1"));
        auto *p = w->findChild<vlm::MaskEdit *>(QStringLiteral("MaskEdit1"));
        e->setText(QStringLiteral("dora"));
        p->setFocus();
        p->setText(QStringLiteral("pw"));
        QTest::keyClick(p, Qt::Key_Return);
    });
    // onShown runs this after the list's modal loop has started, so the service dialog opened by "
    // + " is handled in turn. The surnames read before and after " + " show whether the list
    // reloads once that dialog closes.
    svc::onShown(a, QStringLiteral("TFoElenco"), [&](QWidget *w) {
        auto *l = static_cast<TFoElenco *>(w);
        listCaption = l->windowTitle();
        before = cognomi(*l);
        svc::button(l, QStringLiteral(" + "))->click();
        after = cognomi(*l);
        l->reject();
    });
    svc::onShown(a, QStringLiteral("TFoServizio"), [&](QWidget *w) {
        auto *f = static_cast<TFoServizio *>(w);
        // A new service shows 0 in Label25 and today's date in Label4. Its date and times are then
        // typed into the masked fields.
        QCOMPARE(f->Label25->text(), QStringLiteral("0"));
        QCOMPARE(f->Label4->text(), ddmmyyyy(0));
        f->MaskEdit1->setText(ddmmyyyy(1));
        f->MaskEdit2->setText(QStringLiteral("09:00"));
        f->MaskEdit3->setText(QStringLiteral("01:00"));
        f->MaskEdit4->setText(QStringLiteral("09:30"));
        f->Edit1->setText(QStringLiteral("Neri"));
        f->Edit4->setText(QStringLiteral("Carla"));
        f->RadioButton5->setChecked(true);
        f->ComboBox6->setEditText(QStringLiteral("AMB. EMER."));
        // pick opens each list so it fills, and returns true only if the chosen text became
        // current.
        QVERIFY(svc::pick(f->ComboBox1, QStringLiteral("AMB 01")));
        QVERIFY(svc::pick(f->ComboBox2, QStringLiteral("Rossi Mario")));  // booked 08:30-09:30: warns
        QVERIFY(svc::pick(f->ComboBox3, QStringLiteral("Verdi Anna")));   // warns too
        // The service is saved despite the two warnings: they are messages, not refusals.
        svc::button(f, QStringLiteral("Salva"))->click();
    });
    // This one click runs the login, the list and the service dialog as nested modal loops.
    // Control comes back here once the list is rejected.
    main.BtnSanitario->click();

    QCOMPARE(a.dialogsSeen(), (QStringList{"TFoLogin", "TFoElenco", "TFoServizio"}));
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened[0][0].toString(), QStringLiteral("TFoElenco"));
    QCOMPARE(listCaption, QStringLiteral("Servizi Sanitari"));
    QCOMPARE(a.messages().size(), 2);
    QCOMPARE(a.messages()[0].caption, QStringLiteral("Risorsa non utilizzabile"));
    // The text shows the start with seconds and the end without, exactly as checked here.
    QCOMPARE(a.messages()[0].text,
             QStringLiteral("La Risorsa Rossi Mario è utilizzato per il servizio %1 Dalle 08:30:00 Alle 09:30").arg(other));
    QCOMPARE(a.messages()[1].text,
             QStringLiteral("La Risorsa Verdi Anna è utilizzato per il servizio %1 Dalle 08:30:00 Alle 09:30").arg(other));
    // Checks the stored row field by field. RadioButton5 must have stored convenzione='Y', and
    // tipomezzo must hold the typed edit text.
    QCOMPARE(TestDb::count(QStringLiteral("servizi"),
                           QStringLiteral("cognomepz='Neri' and nomepz='Carla' and date(dataservizio)=current_date+interval 1 day "
                                          "and Idmezzo=%1 and IdAutista=%2 and IdVolontario1=%3 and convenzione='Y' "
                                          "and tipomezzo='AMB. EMER.'").arg(amb).arg(mario).arg(anna)),
             1);
    QCOMPARE(before, QStringList{QStringLiteral("Gia Prenotato")});
    // Both services are tomorrow, so the existing 08:30 one comes before Neri at 09:00.
    QCOMPARE(after, (QStringList{QStringLiteral("Gia Prenotato"), QStringLiteral("Neri")}));
    QVERIFY(!vlm::isConnected(QStringLiteral("DB")));
    QVERIFY(!vlm::isConnected(QStringLiteral("Db2")));
    QVERIFY(!vlm::isConnected(QStringLiteral("Db3")));
}

void TstElenco::socialEntryAndAccessDigit()
{
    TestDb::addPerson(QStringLiteral("Desk Dora"), QStringLiteral("Utente,Password,LivelloS"), QStringLiteral("'dora','pw',7"));
    // Pio's level 5 is below what either list needs in this test.
    TestDb::addPerson(QStringLiteral("Poco Pio"), QStringLiteral("Utente,Password,LivelloS"), QStringLiteral("'pio','pw',5"));
    // Two services two days ahead, one social ('S') and one sanitary ('N'), so each list can be
    // told apart by its rows.
    svc::Row r;
    r.day = svc::today(2);
    r.conv = QStringLiteral("S");
    r.cognome = QStringLiteral("Sociale Uno");
    svc::addService(r);
    r.conv = QStringLiteral("N");
    r.cognome = QStringLiteral("Sanitario Uno");
    svc::addService(r);

    // Returns a login handler bound to the given user, so both blocks below share it.
    auto login = [](const QString &user) {
        return [user](QWidget *w) {
            w->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(user);
            auto *p = w->findChild<vlm::MaskEdit *>(QStringLiteral("MaskEdit1"));
            p->setText(QStringLiteral("pw"));
            QTest::keyClick(p, Qt::Key_Return);
        };
    };
    {
        TFormMain main;
        vlmtest::Answerer a;
        QString caption;
        Qt::CheckState state = Qt::Unchecked;
        QStringList rows;
        a.onDialog(QStringLiteral("TFoLogin"), login(QStringLiteral("dora")));
        svc::onShown(a, QStringLiteral("TFoElenco"), [&](QWidget *w) {
            auto *l = static_cast<TFoElenco *>(w);
            caption = l->windowTitle();
            state = l->CheckBox2->checkState();
            rows = cognomi(*l);
            l->reject();
        });
        main.BtnSociali->click();
        QCOMPARE(caption, QStringLiteral("Servizi Sociali"));
        // Entering through BtnSociali opens the list with the social box ticked, so only the 'S'
        // service shows.
        QCOMPARE(state, Qt::Checked);
        QCOMPARE(rows, QStringList{QStringLiteral("Sociale Uno")});
    }
    {
        TFormMain main;
        QSignalSpy opened(&main, &TFormMain::entryOpened);
        vlmtest::Answerer a;
        a.onDialog(QStringLiteral("TFoLogin"), login(QStringLiteral("pio")));
        main.BtnSanitario->click();
        main.BtnSociali->click();
        // Pio is asked to log in only once for the two clicks. Neither click opens a list or shows
        // a message, so the refusal is silent.
        QCOMPARE(a.dialogsSeen(), QStringList{QStringLiteral("TFoLogin")});
        QCOMPARE(opened.size(), 0);
        QVERIFY(a.messages().isEmpty());
    }
}

void TstElenco::filters_data()
{
    QTest::addColumn<int>("socialClicks");  // 0 not ticked, 1 ticked, 2 greyed
    // Same encoding as socialClicks: 0 shows today and later, oldest first; 1 shows the past,
    // oldest first; 2 shows every date, newest first.
    QTest::addColumn<int>("pastClicks");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("rows");
    // Both 'N' and 'Y' count as non-social, so the unticked social box shows Alfa and Beta. The
    // order is by date: Beta today, then Alfa tomorrow.
    QTest::newRow("start: sanitary, today and later") << 0 << 0 << "" << QStringList{"Beta", "Alfa"};
    QTest::newRow("past, oldest first") << 0 << 1 << "" << QStringList{"Delta", "Gamma"};
    QTest::newRow("every date, newest first") << 0 << 2 << "" << QStringList{"Alfa", "Beta", "Gamma", "Delta"};
    QTest::newRow("social") << 1 << 0 << "" << QStringList{"Epsilon"};
    QTest::newRow("social past") << 1 << 1 << "" << QStringList{"D'Amico", "Zeta"};
    // Greyed with every date, newest first: Epsilon +3, Alfa +1, Beta today, Zeta -1, Gamma -2,
    // Delta -5, D'Amico -30.
    QTest::newRow("both kinds, every date") << 2 << 2 << "" << QStringList{"Epsilon", "Alfa", "Beta", "Zeta", "Gamma", "Delta", "D'Amico"};
    QTest::newRow("both kinds, coming") << 2 << 0 << "" << QStringList{"Beta", "Alfa", "Epsilon"};
    // "ros" finds Gamma through the first name Rosa set below, not through any surname.
    QTest::newRow("first name") << 0 << 2 << "ros" << QStringList{"Gamma"};
    // The blanks are trimmed, and "zanz" finds Beta through the doorbell name Zanzi.
    QTest::newRow("doorbell, trimmed") << 0 << 0 << " zanz " << QStringList{"Beta"};
    QTest::newRow("surname inside") << 2 << 2 << "ps" << QStringList{"Epsilon"};
    QTest::newRow("past search") << 0 << 1 << "elt" << QStringList{"Delta"};
    // Blanks alone trim to nothing and filter nothing out.
    QTest::newRow("blanks only match every name") << 0 << 2 << "   " << QStringList{"Alfa", "Beta", "Gamma", "Delta"};
    // The quote is bound as text, so it matches D'Amico instead of breaking the statement.
    QTest::newRow("a quote is only text") << 2 << 2 << "d'A" << QStringList{"D'Amico"};
    QTest::newRow("nothing found") << 2 << 2 << "xyz" << QStringList{};
}

void TstElenco::filters()
{
    QFETCH(int, socialClicks);
    QFETCH(int, pastClicks);
    QFETCH(QString, search);
    QFETCH(QStringList, rows);
    // Stores a service at the given day offset, start time, kind and surname, and returns its key.
    auto add = [](int day, const char *start, const char *conv, const char *cognome) {
        svc::Row r;
        r.day = svc::today(day);
        r.start = QString::fromLatin1(start);
        r.conv = QString::fromLatin1(conv);
        r.cognome = QString::fromLatin1(cognome);
        return svc::addService(r);
    };
    add(1, "09:00", "N", "Alfa");
    const qint64 beta = add(0, "08:00", "Y", "Beta");
    const qint64 gamma = add(-2, "10:00", "N", "Gamma");
    add(-5, "07:00", "Y", "Delta");
    add(3, "07:00", "S", "Epsilon");
    add(-1, "07:00", "S", "Zeta");
    add(-30, "07:00", "S", "D'Amico");
    // A doorbell name on Beta and a first name on Gamma give the search rows something besides
    // surnames to match.
    TestDb::exec(QStringLiteral("update servizi set cognomecampanello='Zanzi' where ID=%1").arg(beta));
    TestDb::exec(QStringLiteral("update servizi set nomepz='Rosa' where ID=%1").arg(gamma));

    TFoElenco l;
    l.show();
    QVERIFY(!vlm::isConnected(QStringLiteral("Db2")));
    vlmtest::Answerer a;
    // The social box is clicked first, then the past box, in the same order for every row.
    clickBox(l.CheckBox2, socialClicks);
    clickBox(l.CheckBox1, pastClicks);
    const Qt::CheckState states[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    // The past box must reach the state its click count names before the search is typed.
    QCOMPARE(l.CheckBox1->checkState(), states[pastClicks]);
    if (!search.isEmpty()) {
        l.Edit1->setFocus();
        // keyClicks types letter by letter as a user does, so the list filters as the text
        // changes.
        QTest::keyClicks(l.Edit1, search);
    }
    // No message box may appear; if one does, its texts are the failure message.
    QVERIFY2(a.messages().isEmpty(), qPrintable(a.texts().join(QLatin1Char('|'))));
    QCOMPARE(cognomi(l), rows);
    QVERIFY(!vlm::isConnected(QStringLiteral("Db2")));
}

void TstElenco::captionsFollowTheSocialBox()
{
    TFoElenco l;
    l.show();
    QStringList captions;
    for (int i = 0; i < 3; ++i) {
        // Three clicks go from ticked, to greyed, back to unticked. Each caption is read after its
        // click.
        clickBox(l.CheckBox2, 1);
        captions << l.windowTitle();
    }
    QCOMPARE(captions, (QStringList{"Servizi Sociali", "servizi Sanitari e Ordinari", "Servizi Sanitari"}));
}

void TstElenco::weekdayColoursAndIncompleteRows()
{
    const qint64 mario = TestDb::addPerson(QStringLiteral("Rossi Mario"));
    const qint64 amb = TestDb::addVehicle(QStringLiteral("AMB 01"));
    // A full week of complete services, one a day, from next Sunday on.
    QDate sunday = QDate::currentDate().addDays(1);
    while (vlm::dayOfWeek(sunday) != 1) sunday = sunday.addDays(1);
    // Starting from tomorrow, the loop stops at the first day vlm::dayOfWeek numbers 1, which the
    // week's colours below take as Sunday. If today is that day, the week starts seven days on.
    // base is that day's offset from today.
    const int base = QDate::currentDate().daysTo(sunday);
    for (int i = 0; i < 7; ++i) {
        svc::Row r;
        r.day = svc::today(base + i);
        r.mezzo = amb;
        r.autista = mario;
        r.v1 = mario;
        // Complete services: vehicle, driver, companion 1 and type are all set.
        r.tipo = QStringLiteral("AMB. ORD.");
        r.start = QStringLiteral("08:30");
        r.cognome = QStringLiteral("Giorno%1").arg(i);
        svc::addService(r);
    }
    // Incomplete ones, later on.
    auto later = [&](const QString &cognome, qint64 mezzo, qint64 autista, qint64 v1, const QString &tipo) {
        svc::Row r;
        // Ten days past base, so the incomplete rows sort after the week of complete ones.
        r.day = svc::today(base + 10);
        r.mezzo = mezzo;
        r.autista = autista;
        r.v1 = v1;
        r.tipo = tipo;
        r.cognome = cognome;
        svc::addService(r);
    };
    // One row each lacks the vehicle, the driver, or companion 1, all with type AUTO. The last has
    // no type and only companion 1; the checks below expect it to stay white.
    later(QStringLiteral("TipoSenzaMezzo"), 0, mario, mario, QStringLiteral("AUTO"));
    later(QStringLiteral("TipoSenzaAutista"), amb, 0, mario, QStringLiteral("AUTO"));
    later(QStringLiteral("SenzaSocc1"), amb, mario, 0, QStringLiteral("AUTO"));
    later(QStringLiteral("SenzaTipoSoloSocc1"), 0, 0, mario, QString(""));

    TFoElenco l;
    l.show();
    vlm::GridModel *m = l.model();
    // Seven complete rows plus four incomplete ones, all inside the default filter of coming
    // services.
    QCOMPARE(m->rowCount(), 11);
    // One text colour per weekday, in row order, since the week was stored one day per row from
    // base onwards.
    const QList<QColor> week = {QColor(0, 128, 0), QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 0, 128),
                                QColor(0, 255, 0), QColor(128, 0, 128), QColor(255, 0, 255)};
    for (int i = 0; i < 7; ++i) {
        for (int c = 0; c < m->columnCount(); ++c) {
            QCOMPARE(m->data(m->index(i, c), Qt::ForegroundRole).value<QColor>(), week[i]);
            QCOMPARE(m->data(m->index(i, c), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
        }
    }
    // Stored as hh:mm:ss, shown as hh:mm.
    QCOMPARE(m->data(m->index(0, 1)).toString(), QStringLiteral("08:30"));  // hh:mm of hh:mm:ss
    const QStringList heads = {"DATA", "ORARIOP", "DURATA", "COGNOME", "LUOGOP", "MEZZO", "AUTISTA"};
    for (int c = 0; c < heads.size(); ++c) QCOMPARE(m->headerData(c, Qt::Horizontal).toString(), heads[c]);
    QCOMPARE(m->data(m->index(0, 6)).toString(), QStringLiteral("Rossi Mario"));  // companion 1 under "AUTISTA"
    // The four rows share a date and time, so their order is not fixed; each is judged by its
    // surname. Rows with a type and a missing resource get a red background with black text.
    for (int i = 7; i < 11; ++i) {
        const QString who = m->data(m->index(i, 3)).toString();
        const bool red = who != QLatin1String("SenzaTipoSoloSocc1");
        for (int c = 0; c < m->columnCount(); ++c) {
            QCOMPARE(m->data(m->index(i, c), Qt::BackgroundRole).value<QColor>(), red ? QColor(255, 0, 0) : QColor(Qt::white));
            if (red) QCOMPARE(m->data(m->index(i, c), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        }
    }
}

void TstElenco::openNewAndReload()
{
    svc::Row r;
    r.day = svc::today(1);
    r.cognome = QStringLiteral("Esistente");
    // A single coming service sits in row 0, where the double-click below opens it.
    const qint64 id = svc::addService(r);

    TFoElenco l;
    l.show();
    vlmtest::Answerer a;
    qint64 seenId = -1;
    bool listHidden = false;
    // Inside the service dialog: records the key it opened and whether the list is hidden, renames
    // every service behind the list's back, then cancels.
    svc::onShown(a, QStringLiteral("TFoServizio"), [&](QWidget *w) {
        auto *f = static_cast<TFoServizio *>(w);
        seenId = f->id();
        listHidden = !l.isVisible();
        TestDb::exec(QStringLiteral("update servizi set cognomepz='Cambiato da altri'"));
        static_cast<QDialog *>(f)->reject();  // Esc
    });
    l.SG1->setCurrentRow(0);
    // The double-click signal is emitted directly, on the current row.
    emit l.SG1->rowDoubleClicked(0);
    QCOMPARE(seenId, id);
    QVERIFY(listHidden);
    QVERIFY(l.isVisible());
    // The dialog was cancelled, yet the rename shows, so the list reads the database again when it
    // is shown.
    QCOMPARE(cognomi(l), QStringList{QStringLiteral("Cambiato da altri")});  // shown again: reloaded

    // New services: the kind follows the social box (greyed chooses none).
    for (int clicks : {0, 1, 2}) {
        // Only one click (ticked) checks RadioButton1. No clicks and two clicks (greyed) both
        // leave all three radios off.
        TFoElenco n;
        n.show();
        clickBox(n.CheckBox2, clicks);
        vlmtest::Answerer b;
        QList<bool> radios;
        QString label4, label25;
        svc::onShown(b, QStringLiteral("TFoServizio"), [&](QWidget *w) {
            auto *f = static_cast<TFoServizio *>(w);
            radios = {f->RadioButton1->isChecked(), f->RadioButton4->isChecked(), f->RadioButton5->isChecked()};
            label4 = f->Label4->text();
            label25 = f->Label25->text();
            static_cast<QDialog *>(f)->reject();  // Esc
        });
        svc::button(&n, QStringLiteral(" + "))->click();
        QCOMPARE(radios, (QList<bool>{clicks == 1, false, false}));
        // A new service shows today's date and 0, whatever the state of the social box.
        QCOMPARE(label4, ddmmyyyy(0));
        QCOMPARE(label25, QStringLiteral("0"));
    }
}

void TstElenco::deleteAsks()
{
    svc::Row r;
    // Both dates lie far ahead, so both services show in the coming list in date order: Alfa in
    // row 0, Beta in row 1.
    r.day = QStringLiteral("2099-05-04");
    r.cognome = QStringLiteral("Alfa");
    svc::addService(r);
    r.day = QStringLiteral("2099-05-05");
    r.cognome = QStringLiteral("Beta");
    svc::addService(r);
    TFoElenco l;
    l.show();
    vlmtest::Answerer a;
    l.SG1->setCurrentRow(1);
    a.answer(QMessageBox::No);
    svc::button(&l, QStringLiteral(" - "))->click();
    // With No, both services remain.
    QCOMPARE(TestDb::count(QStringLiteral("servizi")), 2);
    l.SG1->setCurrentRow(1);
    a.answer(QMessageBox::Yes);
    svc::button(&l, QStringLiteral(" - "))->click();
    // Two questions in all, one per click. The second names Beta and its date as dd/mm/yyyy.
    QCOMPARE(a.messages().size(), 2);
    QCOMPARE(a.messages()[1].caption, QStringLiteral("Cancella"));
    QCOMPARE(a.messages()[1].text, QStringLiteral("Vuoi cancellare il servizio Beta del 05/05/2099 ?"));
    QCOMPARE(cognomi(l), QStringList{QStringLiteral("Alfa")});
    QCOMPARE(TestDb::count(QStringLiteral("servizi"), QStringLiteral("cognomepz='Alfa'")), 1);

    // An empty list asks about nobody and deletes nothing.
    l.Edit1->setText(QStringLiteral("nessuno"));
    // Setting the text alone filters the list, which is empty straight after.
    QCOMPARE(l.model()->rowCount(), 0);
    // Clearing the earlier messages leaves only this click's question to compare.
    a.clear();
    a.answer(QMessageBox::Yes);
    svc::button(&l, QStringLiteral(" - "))->click();
    // The question is still asked, with blank name and date. Answering Yes to it deletes nothing.
    QCOMPARE(a.texts(), QStringList{QStringLiteral("Vuoi cancellare il servizio  del  ?")});
    QCOMPARE(TestDb::count(QStringLiteral("servizi")), 1);
}

void TstElenco::gridFontFollowsHeight()
{
    TFoElenco l;
    l.show();
    l.resize(900, 700);
    // The point size is the grid's height divided by 44, in whole numbers. For example, a height
    // of 600 gives 13 points. It is checked at two window sizes, so it follows resizing.
    QCOMPARE(l.SG1->font().pointSize(), l.SG1->height() / 44);
    l.resize(900, 400);
    QCOMPARE(l.SG1->font().pointSize(), l.SG1->height() / 44);
    // The grid's right edge stays 97 pixels short of the window width.
    QCOMPARE(l.SG1->geometry().right(), l.width() - 97);
}


// The list is read a page at a time, the key closing each order: page after page it holds
// the rows of the whole statement, in its order, for every filter, with ties in date and
// time across the pages.
void TstElenco::pagesMakeTheWholeList()
{
    // Uses 1300 services from the MariaDB sequence table. Dates spread over 7 days from 3 days
    // ago, so both past and coming filters have rows; some dates and times are NULL. Times fall on
    // three half-hour steps from 08:00, so ties in date and time cross page borders. For example,
    // seq 5 gives today+2, 09:00, Rossi, Pia, doorbell Galli, kind 'Y'.
    TestDb::exec(QStringLiteral(
        "insert into servizi(dataservizio,orariopartenza,cognomepz,nomepz,cognomecampanello,convenzione) "
        "select if(seq % 41 = 0, null, current_date - interval 3 day + interval (seq % 7) day), "
        "if(seq % 37 = 0, null, sec_to_time(28800 + (seq % 3) * 1800)), "
        "elt(1 + seq % 4, 'Gallo', 'Rossi', 'Neri', 'Bruno'), elt(1 + seq % 3, 'Lia', 'Ugo', 'Pia'), "
        "if(seq % 5 = 0, 'Galli', ''), elt(1 + seq % 3, 'S', 'N', 'Y') from seq_1_to_1300"));
    TFoElenco l;
    l.show();
    const Qt::CheckState states[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    // 3 social states times 3 past states times 2 searches make 18 cases. caso labels each
    // failure.
    for (const Qt::CheckState sociali : states)
        for (const Qt::CheckState passati : states)
            for (const QString &cerca : {QString(), QStringLiteral("gall")}) {
                const QString caso = QStringLiteral("sociali %1 passati %2 cerca '%3'").arg(sociali).arg(passati).arg(cerca);
                // The statement as it read when the list was read whole.
                vlm::Query old(QStringLiteral("TEST"));
                old.add(QStringLiteral("select * from servizic "));
                QString join = QStringLiteral(" and ");
                if (sociali == Qt::PartiallyChecked) join = QStringLiteral(" where ");
                else old.add(sociali == Qt::Checked ? QStringLiteral("where Convenzione='S'") : QStringLiteral("where Convenzione !='S'"));
                const QString nomi = QStringLiteral("(nomepz like :SRC or cognomepz like :SRC or cognomecampanello like :SRC)");
                // With the past box greyed, all dates come newest first and the date condition is
                // dropped. Otherwise past or coming rows come oldest first.
                if (passati == Qt::PartiallyChecked) {
                    if (!cerca.isEmpty()) old.add(join + nomi);
                    old.add(QStringLiteral("order by dataservizio desc,orariopartenza desc"));
                } else {
                    old.add(join + (passati == Qt::Checked ? QStringLiteral("dataservizio < current_date()")
                                                           : QStringLiteral("dataservizio >= current_date() ")));
                    if (!cerca.isEmpty()) old.add(QStringLiteral(" and ") + nomi + QStringLiteral(" "));
                    old.add(QStringLiteral("order by dataservizio,orariopartenza"));
                }
                // The search text is bound to :SRC as a parameter, not spliced into the SQL.
                if (!cerca.isEmpty()) old.bindText(QStringLiteral("SRC"), vlm::likeContains(cerca));
                old.open();
                QStringList oldKeys, oldIds;
                for (; !old.eof(); old.next()) {
                    // Keys of date plus hh:mm are compared in order. IDs are compared only as
                    // sorted sets, since rows tied in date and time may come in either order.
                    oldKeys << vlm::dateToStr(old.date(QStringLiteral("dataservizio"))) + QLatin1Char(' ') +
                                   old.str(QStringLiteral("orariopartenza")).left(5);
                    oldIds << old.str(QStringLiteral("ID"));
                }
                old.close();

                l.CheckBox2->setCheckState(sociali);
                l.CheckBox1->setCheckState(passati);
                l.Edit1->setText(cerca);
                // The boxes and search are set directly, then CarElenco reloads the list.
                l.CarElenco();
                QVERIFY2(!vlm::isConnected(QStringLiteral("Db2")), qPrintable(caso));
                // The first read holds at most one page. More can be fetched exactly when the
                // whole statement has more rows than a page.
                QCOMPARE(l.table()->rowCount(), qMin(int(oldIds.size()), vlm::GridModel::kPageRows));
                QCOMPARE(l.model()->canFetchMore(QModelIndex()), oldIds.size() > vlm::GridModel::kPageRows);
                // Scrolled to the end, then the rest at once (as a click on a title does).
                if (l.model()->canFetchMore(QModelIndex())) {
                    // Scrolling to the bottom makes the view ask the model for another page. QTRY
                    // waits until that page has arrived.
                    l.SG1->scrollToBottom();
                    QTRY_VERIFY2(l.table()->rowCount() > vlm::GridModel::kPageRows, qPrintable(caso));
                }
                // fetchAll reads every remaining page, after which nothing is left to fetch.
                l.model()->fetchAll();
                QVERIFY(!l.model()->canFetchMore(QModelIndex()));
                QStringList keys, ids;
                for (int r = 0; r < l.table()->rowCount(); ++r) {
                    keys << l.table()->text(r, QStringLiteral("DATA")) + QLatin1Char(' ') + l.table()->text(r, QStringLiteral("ORARIOP"));
                    ids << l.table()->text(r, QStringLiteral("ID"));
                }
                QCOMPARE(l.model()->rowCount(), oldIds.size());
                QVERIFY2(keys == oldKeys, qPrintable(caso));
                oldIds.sort();
                ids.sort();
                QVERIFY2(ids == oldIds, qPrintable(caso));
                QVERIFY2(!vlm::isConnected(QStringLiteral("Db2")), qPrintable(caso));
            }
}

// A click on a title reads the list again ordered by the server, a page at a time, in the
// order a stable sort of the whole list by that column gives: ties, empty values, case.
void TstElenco::titleClickOrdersAsTheListSortedInMemory()
{
    // Names that differ only in case (ab2 and Ab3; Rossi Ugo and ROSSI UGO) test whether sorting
    // ignores or follows case.
    TestDb::exec(QStringLiteral("insert into mezzi(Siglamezzo) values ('MZ1'), ('ab2'), ('Ab3')"));
    TestDb::exec(QStringLiteral("insert into volontari(Nome) values ('Rossi Ugo'), ('bianchi Ada'), ('ROSSI UGO')"));
    // Adding seq % 3 to the smallest key picks among the three rows just inserted. Keys of 0 below
    // leave a service with no vehicle or companion, giving empty values to sort.
    const qint64 m0 = TestDb::scalar(QStringLiteral("select min(ID) from mezzi")).toLongLong();
    const qint64 v0 = TestDb::scalar(QStringLiteral("select min(ID) from volontari")).toLongLong();
    // 260 services over five days from two days ago, with NULL dates, times and durations.
    // Surnames differ only in case, one is long, and places are Casa and casa, so ties and case
    // both reach the sort.
    TestDb::exec(QStringLiteral(
        "insert into servizi(dataservizio,orariopartenza,durata,cognomepz,luogoprelievo,Idmezzo,IdVolontario1,convenzione) "
        "select if(seq % 29 = 0, null, current_date - interval 2 day + interval (seq % 5) day), "
        "if(seq % 23 = 0, null, sec_to_time(28800 + (seq % 4) * 1800)), if(seq % 7 = 0, null, sec_to_time((seq % 3) * 900)), "
        "elt(1 + seq % 6, 'Gallo', 'rossi', 'Rossi', 'ROSSI', 'Bruno', 'Zanardelli Bartolomeo Lodovico Maria'), "
        "elt(1 + seq % 3, 'Casa', 'casa', 'Ospedale'), "
        "if(seq % 4 = 0, 0, %1 + seq % 3), if(seq % 6 = 0, 0, %2 + seq % 3), elt(1 + seq % 2, 'S', 'N') "
        "from seq_1_to_260").arg(m0).arg(v0));
    TFoElenco l;
    l.show();
    auto ids = [&l] {
        QStringList out;
        for (int r = 0; r < l.table()->rowCount(); ++r) out << l.table()->text(r, QStringLiteral("ID"));
        return out;
    };
    // Both past-box states shown, with the social box greyed so both kinds are listed.
    for (const Qt::CheckState state : {Qt::Unchecked, Qt::PartiallyChecked}) {
        l.CheckBox1->setCheckState(state);  // the coming services, oldest first; every service, newest first
        l.CheckBox2->setCheckState(Qt::PartiallyChecked);
        for (int c = 0; c < l.model()->columns().size(); ++c) {
            const QString field = l.model()->columns()[c].field;
            l.CarElenco();
            // The whole list is read and sorted in memory by the column's field. The resulting IDs
            // are the expected order.
            QVERIFY(l.model()->fetchAll());
            l.table()->sortBy(field);
            const QStringList expected = ids();
            // There must be more than a page, so the server's order is checked across page
            // borders.
            QVERIFY(expected.size() > vlm::GridModel::kPageRows);
            // The list is read again before the click, so the order checked comes from the title
            // click rather than from the sort in memory.
            l.CarElenco();
            l.SG1->clickTitle(c);
            QCOMPARE(l.model()->serverSortField(), field);
            // The click reorders on the server and reads one page, with the cursor back on the
            // first row. fetchAll then reads the rest for the comparison.
            QCOMPARE(l.table()->rowCount(), vlm::GridModel::kPageRows);  // the first page only
            QCOMPARE(l.SG1->currentRow(), 0);
            QVERIFY(l.model()->fetchAll());
            QVERIFY2(ids() == expected, qPrintable(QStringLiteral("%1, %2").arg(field).arg(state)));
        }
    }
}

QTEST_MAIN(TstElenco)
#include "tst_elenco.moc"

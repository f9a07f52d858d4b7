// "Stampa" of the service editor: the service sheet in the preview (read back from its
// PDF) and the crew's assignment mails with their calendar link.
#include "core/Services.h"
#include "platform/Db.h"
#include "platform/MaskEdit.h"
#include "reports/TQR1.h"
#include "platform/Controls.h"
#include "services/TFoServizio.h"
#include "support/Drivers.h"
#include "support/MailCapture.h"
#include "ServiceFixtures.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using vlmtest::TestDb;
using vlmtest::pdfText;

namespace {
// Ids of the four people and the vehicle that storedService created, in crew order: driver, then
// companions one to three.
struct Crew {
    qint64 autista, v1, v2, v3, mezzo;
};

// A stored sanitary service with a full crew; mail addresses as given.
qint64 storedService(const QStringList &mails, Crew *crew = nullptr, const QString &conv = QStringLiteral("Y"))
{
    const QStringList names = {"Autista Aldo", "Primo Piero", "Secondo Sara", "Terzo Tino"};
    qint64 ids[4];
    for (int i = 0; i < 4; ++i)
        ids[i] = TestDb::addPerson(names[i], QStringLiteral("Mail,Area1,PATVLM"),
                                   QStringLiteral("'%1','SI','4'").arg(mails.value(i)));
    // Only the crew, times and a few patient fields go through svc::addService. The rest of the
    // patient data is written by the SQL update below.
    svc::Row r;
    r.mezzo = TestDb::addVehicle(QStringLiteral("AMB 07"));
    r.autista = ids[0];
    r.v1 = ids[1];
    r.v2 = ids[2];
    r.v3 = ids[3];
    r.conv = conv;
    r.start = QStringLiteral("08:45");
    r.dur = QStringLiteral("01:30");
    r.cognome = QStringLiteral("De Luca");
    r.tipo = QStringLiteral("AMB. ORD.");
    const qint64 id = svc::addService(r);
    // This has no where clause, so every vehicle row gets this plate.
    TestDb::exec(QStringLiteral("update mezzi set Targamezzo='FV123ZZ'"));
    // These are the fields the sheet and the mails read. The fiscal code becomes the barcode text,
    // and the '&' in the destination is what the calendar link must escape.
    TestDb::exec(QStringLiteral(
        "update servizi set nomepz='Gino',codicefiscale='DLCGNI40A01H501X',indirizzoabitazione='Via Roma 3',"
        "comuneabitazione='Borgo San Lorenzo',pianoabitazione='2',telefonoab='055 123456',pesopz='80',pzcammina='Y',"
        "portantina='Y',barella='N',seggiolina='Y',luogoprelievo='Domicilio',destinazionepz='Careggi & Meyer',"
        "servizio='VISITA OCULISTICA',orariovisita='10:00',NRE='NRE-77',note='Suonare due volte' where ID=%1").arg(id));
    // The crew ids are written only when the caller passed a pointer.
    if (crew) *crew = {ids[0], ids[1], ids[2], ids[3], r.mezzo};
    return id;
}
}  // namespace

class TstStampa : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // VLM_REPORT_DIR points the report output at the temporary directory, so the preview's PDF is
    // written where pdfPath() reads it.
    void initTestCase()
    {
        VLM_TEST_INIT;
        QVERIFY(m_pdfDir.isValid());
        qputenv("VLM_REPORT_DIR", m_pdfDir.path().toUtf8());
    }
    // The old PDF is removed, so each test reads only the sheet it printed itself, and the
    // file-exists check for the unsaved editor means something.
    void init()
    {
        TestDb::reset();
        QFile::remove(pdfPath());
    }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void sanitarySheet();
    void socialSheetHasNoHandFillPart();
    void crewMails_data();
    void crewMails();
    void mailTextsComeFromTheScreen();
    void calendarLink();
    void noMailsWhenUntickedOrNotStored();
    void badDurationFailsAfterTheSheet();

private:
    // This is the file the preview leaves behind; pdfText reads the sheet's words back from it.
    QString pdfPath() const { return m_pdfDir.filePath(QStringLiteral("TQR1.pdf")); }
    // Runs "Stampa" with the preview closed by the user; returns the sheet's barcode text.
    QString stampa(TFoServizio &f, vlmtest::Answerer &a)
    {
        // The handler is registered before the click. When the preview opens, it walks every page,
        // band and item of the TQR1 child and keeps the text of a barcode item that has bars. It
        // stays empty if there is no sheet or no such item.
        QString barcode;
        a.onDialog(QStringLiteral("QPrintPreviewDialog"), [&](QWidget *w) {
            if (auto *sheet = f.findChild<TQR1 *>()) {
                for (const auto &page : sheet->layout())
                    for (const auto &band : page.bands)
                        for (const auto &it : band.items)
                            if (it.item->kind() == vlm::ReportItem::Kind::Barcode && !it.bars.isEmpty()) barcode = it.text;
            }
            // Rejecting the dialog is the user closing the preview; "Stampa" then carries on with
            // the mails.
            static_cast<QDialog *>(w)->reject();
        });
        // The preview opens inside this click, so the handler above has run by the time click()
        // returns.
        svc::button(&f, QStringLiteral("Stampa"))->click();
        return barcode;
    }
    QTemporaryDir m_pdfDir;
};

// The default "Y" makes this a sanitary service, so the sheet has the hand-fill part below the
// data.
void TstStampa::sanitarySheet()
{
    const qint64 id = storedService({"a@x.it"});
    vlmtest::MailCapture mails;
    TFoServizio f;
    f.setId(id);
    f.show();
    vlmtest::Answerer a;
    const QString barcode = stampa(f, a);
    // Only the preview shows up: no message box is raised on the way.
    QCOMPARE(a.dialogsSeen(), QStringList{QStringLiteral("QPrintPreviewDialog")});
    // The barcode text is the stored fiscal code wrapped in asterisks.
    QCOMPARE(barcode, QStringLiteral("*DLCGNI40A01H501X*"));
    QVERIFY(f.isVisible());  // the editor stays open
    QVERIFY(f.findChild<TQR1 *>() == nullptr);  // the sheet is gone
    // Only the driver has an address, so exactly one message is expected.
    QCOMPARE(mails.waitFor(1).size(), 1);

    const QString text = pdfText(pdfPath());
    QVERIFY2(!text.isEmpty(), "no sheet written");
    const QStringList expected = {
        "Servizio N°", QString::number(id), "Data Stampa", QDate::currentDate().toString("dd/MM/yyyy"), "NRE-77",
        "Data Servizio", "10/03/2026", "Ora Partenza", "08:45:00", "VISITA OCULISTICA", "Trasportato", "Gino", "De Luca",
        "C.F.", "DLCGNI40A01H501X", "Via Roma 3", "Borgo San Lorenzo", "055 123456", "Orario visita", "10:00:00",
        "Domicilio", "Piano", "80", "CAMMINA", "Careggi & Meyer", "Portare", "PORTANTINA SEGGIOLINA", "Mezzo", "AMB 07",
        "FV123ZZ", "Autista Aldo", "Soccorritore", "Primo Piero", "Secondo Sara", "Terzo Tino", "Suonare due volte",
        "Km Partenza", "Ora Inizio missione", "Arrivo Obbiettivo", "Km Arrivo", "Partenza Obbiettivo",
        "Arrivo a Destinazione", "Fine Missione", "Ora Libero in sede", "PRIMO TRASPORTATO", "SECONDO TRASPORTATO",
        "Cognome", "Data Nascita", "Luogo di Nascita", "Residente a:", "Prov", "Via", "____"};
    // A missing label fails with the whole extracted text, so the layout can be checked in the
    // log.
    for (const QString &e : expected) QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" missing in:\n") + text));
    // The stretcher flag is 'N', so BARELLA must not appear, while portantina and seggiolina do.
    QVERIFY(!text.contains(QStringLiteral("BARELLA")));
    // These two checks fix the order: the header block comes before the hand-fill part, and the
    // first transported person comes before the second.
    QVERIFY(text.indexOf(QStringLiteral("Servizio N°")) < text.indexOf(QStringLiteral("Km Partenza")));
    QVERIFY(text.indexOf(QStringLiteral("PRIMO TRASPORTATO")) < text.indexOf(QStringLiteral("SECONDO TRASPORTATO")));
}

void TstStampa::socialSheetHasNoHandFillPart()
{
    // With "S" the editor reports sociale(), and the sheet drops the hand-fill part and the
    // walking and carrying lines.
    const qint64 id = storedService({"a@x.it"}, nullptr, QStringLiteral("S"));
    // The update has no where clause, so every stored service loses these flags.
    TestDb::exec(QStringLiteral("update servizi set pzcammina='N',portantina='N',seggiolina='N'"));
    vlmtest::MailCapture mails;
    TFoServizio f;
    f.setId(id);
    f.show();
    QVERIFY(f.sociale());
    vlmtest::Answerer a;
    stampa(f, a);
    QCOMPARE(mails.waitFor(1).size(), 1);
    const QString text = pdfText(pdfPath());
    QVERIFY(text.contains(QStringLiteral("Suonare due volte")));
    QVERIFY(text.contains(QStringLiteral("De Luca")));
    for (const char *e : {"Km Partenza", "PRIMO TRASPORTATO", "Fine Missione", "CAMMINA", "PORTANTINA"})
        QVERIFY2(!text.contains(QString::fromUtf8(e)), e);
}

// Which crew places get a message, by the stored addresses (driver first).
void TstStampa::crewMails_data()
{
    // Each row lists four addresses by place, driver first, stored on the people, and the
    // recipient expected for each place.
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("to");  // recipient per place, "" for none
    QTest::newRow("four addresses") << QStringList{"a@x.it", "b@x.it", "c@x.it", "d@x.it"}
                                    << QStringList{"a@x.it", "b@x.it", "c@x.it", "d@x.it"};
    QTest::newRow("driver and companion 1 share one") << QStringList{"a@x.it", "a@x.it", "c@x.it", "a@x.it"}
                                                      << QStringList{"a@x.it", "", "c@x.it", "a@x.it"};
    QTest::newRow("blanks do not make it another") << QStringList{"a@x.it", " a@x.it ", "b@x.it", "b@x.it"}
                                                   << QStringList{"a@x.it", "", "b@x.it", ""};
    QTest::newRow("no driver address") << QStringList{"", "", "c@x.it", ""} << QStringList{"", "", "c@x.it", ""};
    QTest::newRow("an empty one between") << QStringList{"a@x.it", "", "a@x.it", "d@x.it"}
                                          << QStringList{"a@x.it", "", "a@x.it", "d@x.it"};
}

void TstStampa::crewMails()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, to);
    const qint64 id = storedService(stored);
    vlmtest::MailCapture mails;
    TFoServizio f;
    f.setId(id);
    f.show();
    vlmtest::Answerer a;
    stampa(f, a);
    int expected = 0;
    // One message is expected per non-empty entry in "to".
    for (const QString &t : to) expected += !t.isEmpty();
    const QList<vlmtest::CapturedMail> got = mails.waitFor(expected);
    // The whole capture is compared, not just the messages waited for, so an extra message fails
    // here.
    QCOMPARE(mails.mails(300).size(), expected);
    // Each place that got a message: its recipient and its role line.
    QStringList seen, want;
    // The second body line is the role line, so the recipient and role are checked together per
    // message.
    for (const auto &m : got) seen << m.header(QStringLiteral("To")) + QLatin1Char('|') + m.body().value(1);
    for (int i = 0; i < 4; ++i)
        if (!to[i].isEmpty())
            want << to[i].trimmed() + QLatin1Char('|') +
                        (i == 0 ? QStringLiteral("Sei stato nominato autista di questa missione")
                                : QStringLiteral("Sei stato nominato volontario accompagnatore di questa missione"));
    // Arrival order is not fixed, so both sides are sorted. The recipients in "want" are already
    // trimmed.
    seen.sort();
    want.sort();
    for (QString &s : seen) s = s.trimmed();
    QCOMPARE(seen, want);
    for (const auto &m : got) QCOMPARE(m.header(QStringLiteral("Subject")), QStringLiteral("Assegnazione Servizio %1").arg(id));
    // Printing and sending leave the editor unmodified.
    QVERIFY(!f.isModified());  // the mails written are nothing the user typed: Esc does not ask
}

void TstStampa::mailTextsComeFromTheScreen()
{
    Crew crew;
    // Only the driver and companion 1 have addresses, so two messages are expected.
    const qint64 id = storedService({"a@x.it", "b@x.it", "", ""}, &crew);
    TestDb::addPerson(QStringLiteral("Nuovo Nino"), QStringLiteral("Mail"), QStringLiteral("'nuovo@x.it'"));
    vlmtest::MailCapture mails;
    TFoServizio f;
    f.setId(id);
    f.show();
    // Changed on screen, not saved: the stored companion gets the message, the new name is
    // in the crew text.
    f.ComboBox3->setEditText(QStringLiteral("Nuovo Nino"));
    f.Memo1->setPlainText(QStringLiteral("riga uno\nriga due"));
    // The trailing blank in Edit1 is kept, which gives the two spaces before "deve" in the patient
    // line.
    f.Edit1->setText(QStringLiteral("De Luca "));
    vlmtest::Answerer a;
    stampa(f, a);
    const QList<vlmtest::CapturedMail> got = mails.waitFor(2);
    QCOMPARE(got.size(), 2);
    // The order of the two messages is not fixed, so the driver's message is picked by its To
    // header.
    const vlmtest::CapturedMail &driver = got[0].header(QStringLiteral("To")) == QLatin1String("a@x.it") ? got[0] : got[1];
    const vlmtest::CapturedMail &comp = &driver == &got[0] ? got[1] : got[0];
    QCOMPARE(comp.header(QStringLiteral("To")), QStringLiteral("b@x.it"));
    QCOMPARE(comp.recipients(), QStringList{QStringLiteral("b@x.it")});
    QVERIFY(comp.header(QStringLiteral("Bcc")).isNull());
    const QStringList body = driver.body();
    // The crew line names the other three places. The memo's two lines are copied as separate body
    // lines, followed by a line holding one blank and the calendar invitation.
    QCOMPARE(body.mid(0, 11),
             (QStringList{QStringLiteral("Gentile Volontario con la presente ti comunico che ti e' stato assegnato il servizio %1").arg(id),
                          "Sei stato nominato autista di questa missione",
                          "La missione inizia il giorno 10/03/2026 Alle ore 08:45",
                          "Il paziente:De Luca  deve essere portato Careggi & Meyer Alle ore 10:00 per VISITA OCULISTICA",
                          "La durata prevista del servizio e' 01:30",
                          "Ti e' stato assegnato il mezzo AMB 07",
                          "L'equipaggio e' composto da: Nuovo Nino Secondo Sara Terzo Tino",
                          "riga uno",
                          "riga due",
                          " ",
                          "Se vuoi inserire l'appuntamento nel tuo calendario clicca sul link qui sotto"}));
    QCOMPARE(body.value(11), QStringLiteral(" "));
    // Without a CALENDARIO value, the link starts from the default calendar address.
    QVERIFY(body.value(12).startsWith(QStringLiteral("https://calendar.google.com/calendar/event?action=TEMPLATE&dates=")));
    // The companion's crew line lists the driver and companions 2 and 3, but not its own place.
    QCOMPARE(comp.body().value(6), QStringLiteral("L'equipaggio e' composto da: Autista Aldo Secondo Sara Terzo Tino"));
    QCOMPARE(comp.body().value(1), QStringLiteral("Sei stato nominato volontario accompagnatore di questa missione"));
}

void TstStampa::calendarLink()
{
    const qint64 id = storedService({"a@x.it"});
    // The stored CALENDARIO value replaces the link's base address.
    TestDb::exec(QStringLiteral("update Dati set VALORE='https://cal.example.org/calendar/event' where NOME='CALENDARIO'"));
    vlmtest::MailCapture mails;
    TFoServizio f;
    f.setId(id);
    f.show();
    // The start is 23:15 and the duration is 01:30, so the end is 00:45 on the next day. That
    // gives dates 20260310T231500%2F20260311T004500, with the slash escaped.
    f.MaskEdit2->setText(QStringLiteral("23:15"));  // ends after midnight: the next day, early hours
    f.MaskEdit3->setText(QStringLiteral("01:30"));
    // The surrounding blanks are trimmed from the location before it is encoded.
    f.Edit6->setText(QStringLiteral(" Borgo San Lorenzo "));
    f.Edit1->setText(QStringLiteral("De Luca"));
    // This kind text carries '%', '#' and '+', which appear as %25, %23 and %2B in the details,
    // just as '&' becomes %26.
    f.ComboBox9->setEditText(QStringLiteral("VISITA 100% #2 + ECG"));
    vlmtest::Answerer a;
    stampa(f, a);
    const QList<vlmtest::CapturedMail> got = mails.waitFor(1);
    QCOMPARE(got.size(), 1);
    // The link sits one body line earlier than in mailTextsComeFromTheScreen, where the memo had
    // two lines.
    QCOMPARE(got[0].body().value(11),
             QStringLiteral("https://cal.example.org/calendar/event?action=TEMPLATE&dates=20260310T231500%2F20260311T004500"
                            "&text=servizio%20n.%1&location=Borgo%20San%20Lorenzo"
                            "&details=Il%20paziente:%20De%20Luca%20deve%20essere%20portato%20Careggi%20%26%20Meyer"
                            "%20alle%20ore%2010:00%20per%20VISITA%20100%25%20%232%20%2B%20ECG")
                 .arg(id));
}

void TstStampa::noMailsWhenUntickedOrNotStored()
{
    const qint64 id = storedService({"a@x.it", "b@x.it"});
    vlmtest::MailCapture mails;
    {
        TFoServizio f;
        f.setId(id);
        f.show();
        // With CheckBox1 unticked, the sheet is still previewed but no message is sent.
        f.CheckBox1->setChecked(false);
        vlmtest::Answerer a;
        stampa(f, a);
        QCOMPARE(a.dialogsSeen(), QStringList{QStringLiteral("QPrintPreviewDialog")});
    }
    {
        // For an unsaved editor, the sheet is still written without any patient data, and no
        // message box appears.
        TFoServizio f;  // not stored: an empty sheet, no mails
        f.show();
        f.MaskEdit1->setText(QStringLiteral("10/03/2026"));
        f.MaskEdit2->setText(QStringLiteral("08:00"));
        f.MaskEdit3->setText(QStringLiteral("01:00"));
        vlmtest::Answerer a;
        stampa(f, a);
        QCOMPARE(a.dialogsSeen(), QStringList{QStringLiteral("QPrintPreviewDialog")});
        QVERIFY(a.messages().isEmpty());
        QVERIFY(QFile::exists(pdfPath()));
        QVERIFY(!pdfText(pdfPath()).contains(QStringLiteral("De Luca")));
    }
    // The capture covers both blocks, so neither editor may have sent anything.
    QCOMPARE(mails.mails(500).size(), 0);
}

void TstStampa::badDurationFailsAfterTheSheet()
{
    const qint64 id = storedService({"a@x.it", "b@x.it"});
    vlmtest::MailCapture mails;
    TFoServizio f;
    f.setId(id);
    f.show();
    // An empty duration lets the sheet be previewed first. Then a single critical message stops
    // the mails, and the editor stays open.
    f.MaskEdit3->setText(QString());
    vlmtest::Answerer a;
    stampa(f, a);
    QCOMPARE(a.dialogsSeen(), QStringList{QStringLiteral("QPrintPreviewDialog")});
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(a.messages()[0].icon, QMessageBox::Critical);
    QCOMPARE(mails.mails(500).size(), 0);
    QVERIFY(f.isVisible());
}

QTEST_MAIN(TstStampa)
#include "tst_stampa.moc"

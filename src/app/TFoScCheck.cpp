/*
 * Collects lines of expiring items into a read-only style text box and mails them when "Invia" is
 * pressed. medicinesNotice fills it with checklist items and open stock lots expiring within three
 * days. licencesNotice fills it with valid licences due within thirty days. Button1Click picks the
 * recipient setting and subject from `tipo` ("P" for licences, anything else for medicines) and
 * stamps today's date under a matching key. In automatic mode, medicinesNotice sends only when
 * that stamp is empty or earlier than today, so at most one automatic mail goes out a day. The
 * dialog opens only when at least one line was added.
 */
#include "app/TFoScCheck.h"

#include "core/Services.h"
#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"

#include <QPlainTextEdit>
#include <QPushButton>

using namespace vlm;

TFoScCheck::TFoScCheck(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFoScCheck"));
    setWindowTitle(QStringLiteral("Farmaci Scaduti"));
    resize(620, 440);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 8, 604, 384);
    // No wrapping, so each appended line stays one row, matching what lines() later splits back
    // out.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Button1 = new QPushButton(QStringLiteral("Invia"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(512, 402, 100, 28);
    on(Button1, &QPushButton::clicked, this, &TFoScCheck::Button1Click);
}

void TFoScCheck::addLine(const QString &line) { Memo1->appendPlainText(line); }

QStringList TFoScCheck::lines() const
{
    // Splitting an empty text would give one empty string; returning an empty list lets callers
    // test isEmpty() to mean "nothing listed".
    if (Memo1->toPlainText().isEmpty()) return {};
    return Memo1->toPlainText().split(QLatin1Char('\n'));
}

void TFoScCheck::Button1Click()
{
    // An empty notice neither mails nor writes the date stamp, so it does not count as the day's
    // send.
    if (Memo1->toPlainText().isEmpty()) return;
    const QString oggi = dateToStr(QDate::currentDate());
    QString dest, oggetto;
    if (tipo == QLatin1String("P")) {
        dest = LeggiDato(QStringLiteral("MAIL_SCADENZE_PATENTI"));
        oggetto = QStringLiteral("Patenti Scadute");
        // The stamp is written before InviaMail is called.
        ScriviDato(QStringLiteral("INVIOPATENTI"), oggi);
    } else {
        dest = LeggiDato(QStringLiteral("MAIL_SCADENZE_FARMACI"));
        oggetto = QStringLiteral("Farmaci Scaduti");
        ScriviDato(QStringLiteral("INVIOSCADENZE"), oggi);
    }
    InviaMail(dest, oggetto, lines(), QString());
}

namespace vlm {

void medicinesNotice(QWidget *parent, bool autoSend)
{
    TFoScCheck f(parent);
    // "F" takes the medicines branch of Button1Click; only "P" selects licences.
    f.tipo = QStringLiteral("F");
    Query q(vlm::kDB);
    // Three days on with date arithmetic: "current_date + 3" would add 3 to the number
    // yyyymmdd and miss, at the end of a month, what expires early in the next.
    q.add(QStringLiteral("select * from checklist left join mezzi on checklist.IDM=mezzi.ID left join Farmaci on Farmaci.ID=checklist.IDF where checklist.SCADENZA < current_date + interval 3 day order by checklist.IDM,checklist.SCADENZA"));
    q.open();
    // One line per checklist row: vehicle code, expiry, quantity, medicine name and position.
    for (; !q.eof(); q.next())
        f.addLine(q.str(QStringLiteral("siglamezzo")) + QLatin1Char(' ') + q.str(QStringLiteral("scadenza")) +
                  QLatin1Char(' ') + q.str(QStringLiteral("quantita")) + QLatin1Char(' ') + q.str(QStringLiteral("NOME")) +
                  QLatin1Char(' ') + q.str(QStringLiteral("POSIZIONE")));
    q.close();
    // The statement text is emptied so the next add starts a new query instead of extending the
    // first.
    q.clear();
    // The open lots that expire within three days (or have expired), found in the index of
    // open lots by expiry; in the order of their movements, as a walk of the table gave them.
    q.add(QStringLiteral("select * from Movimenti left join Farmaci on Movimenti.IDF=Farmaci.ID where Movimenti.APERTO=1 and Movimenti.SCADENZA < current_date + interval 3 day order by Movimenti.ID"));
    q.open();
    // The heading goes in only when there are stock lots, so an empty second query adds nothing.
    if (!q.isEmpty()) f.addLine(QStringLiteral("Farmaci in Magazzino"));
    for (; !q.eof(); q.next())
        f.addLine(q.str(QStringLiteral("scadenza")) + QLatin1Char(' ') + q.str(QStringLiteral("quantita")) + QLatin1Char(' ') +
                  q.str(QStringLiteral("NOME")) + QLatin1Char(' '));
    q.close();

    if (autoSend) {
        const QString ultimo = LeggiDato(QStringLiteral("INVIOSCADENZE"));
        // A value that is no date stops here with the error box.
        if (ultimo.isEmpty() || strToDate(ultimo) < QDate::currentDate()) f.Button1Click();
    }
    // Automatic sending happens first, then the window shows only if something was listed.
    if (!f.lines().isEmpty()) showModal(&f);
}

void licencesNotice(QWidget *parent)
{
    TFoScCheck f(parent);
    f.setWindowTitle(QStringLiteral("Scadenze Patenti"));
    f.tipo = QStringLiteral("P");
    Query q(vlm::kDB);
    // Past expiries count too: one expired 10 days ago gives datediff -10, which is below 30.
    q.add(QStringLiteral("select * from volontari where datediff(scadpatvlm,current_date) < 30 and statopatvlm='Valida' order by scadpatvlm"));
    q.open();
    for (; !q.eof(); q.next())
        f.addLine(q.str(QStringLiteral("scadpatvlm")) + QLatin1Char(' ') + q.str(QStringLiteral("Nome")) + QLatin1Char(' ') +
                  q.str(QStringLiteral("Stato")));
    q.close();
    if (!f.lines().isEmpty()) showModal(&f);
}

}  // namespace vlm

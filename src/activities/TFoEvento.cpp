/*
 * Edits one event or mission and the volunteers taking part in it. FormShow loads the event row
 * through m_fields and sets the two kind buttons by hand. It also loads the active names offered
 * in the grid and, for a stored event, the participants through CarTabella. Button3Click writes
 * the event first, so that a new one has its key, then inserts or updates each participant row and
 * reloads them from the database. Tb1NewRecord, Button1Click and Button2Click change the grid, and
 * Button4Click reads it to mail each participant a calendar link built by dateCalendario.
 */
#include "activities/TFoEvento.h"

#include "core/CalendarLink.h"
#include "core/Services.h"
#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/EditGrid.h"
#include "platform/Form.h"
#include "platform/GridTable.h"
#include "platform/Guard.h"
#include "platform/MaskEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTime>

using namespace vlm;

namespace {

// The text of a time box, empty when nothing was typed into it.
QString testoOra(const MaskEdit *box) { return box->isMaskEmpty() ? QString() : box->text().trimmed(); }

// "hh:mm" typed by the user; invalid when it is not a time of day.
QTime ora(const QString &text)
{
    // Accepts one- or two-digit hours, so "9:30" and "09:30" both give half past nine; text with
    // seconds, such as "9:30:00", is tried only when the short form fails.
    const QString t = text.trimmed();
    QTime tm = QTime::fromString(t, QStringLiteral("H:mm"));
    if (!tm.isValid()) tm = QTime::fromString(t, QStringLiteral("H:mm:ss"));
    return tm;
}

// The "dates" value of the calendar link for one participant: the event's first day with the
// participant's times; an end before the start runs into the next day, and a participant
// without two valid times gets the whole day.
QString dateCalendario(const QDate &giorno, const QString &inizio, const QString &fine)
{
    // Example: a participant from "22:00" to "02:00" gives tf < ti, so the end instant falls on
    // the next day; "8:00" to "12:00" stays on the same day.
    const QTime ti = ora(inizio), tf = ora(fine);
    // "%2F" is the percent-encoded slash between the start and the end; a whole-day range is
    // written as the day and the following day, both in yyyyMMdd form.
    if (!ti.isValid() || !tf.isValid())
        return giorno.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("%2F") +
               giorno.addDays(1).toString(QStringLiteral("yyyyMMdd"));
    const QDate giornoFine = tf < ti ? giorno.addDays(1) : giorno;
    return istanteCalendario(giorno, ti) + QStringLiteral("%2F") + istanteCalendario(giornoFine, tf);
}

}  // namespace

TFoEvento::TFoEvento(qint64 id, QWidget *parent) : RecordWindow(parent), m_id(id)
{
    setObjectName(QStringLiteral("TFoEvento"));
    setWindowTitle(QStringLiteral("Evento"));
    // Evento starts checked, so a new record is an event with its times shown until Missione is
    // clicked.
    setFixedSize(640, 590);

    Form f(this);
    Evento = f.radio("Evento", QStringLiteral("Evento"), 16, 12, 90);
    Evento->setChecked(true);
    Missione = f.radio("Missione", QStringLiteral("Missione"), 116, 12, 100);

    Label1 = f.label(QStringLiteral("Dal"), 16, 48, 40, 24);
    MaskEdit2 = f.date("MaskEdit2", 56, 47);
    Label2 = f.label(QStringLiteral("Al"), 176, 48, 30, 24);
    MaskEdit5 = f.date("MaskEdit5", 206, 47);
    Label3 = f.label(QStringLiteral("Dalle ore "), 336, 48, 70, 24);
    MaskEdit1 = f.time("MaskEdit1", 408, 47);
    Label4 = f.label(QStringLiteral("Alle ore "), 488, 48, 70, 24);
    MaskEdit3 = f.time("MaskEdit3", 560, 47);

    Label5 = f.label(QStringLiteral("Luogo"), 16, 86, 70, 24);
    Edit1 = f.edit("Edit1", 96, 85, 524);
    Label6 = f.label(QStringLiteral("Descriz."), 16, 122, 70, 24);
    Edit2 = f.edit("Edit2", 96, 121, 524);
    Label7 = f.label(QStringLiteral("Numero di Volontari necessari "), 16, 158, 220, 24);
    MaskEdit4 = f.mask("MaskEdit4", QStringLiteral("!999;1;_"), 236, 157, 50);

    Label8 = f.label(QStringLiteral("Note"), 16, 194, 70, 24);
    Memo1 = f.memo("Memo1", 96, 193, 524, 80);

    Label9 = f.label(QStringLiteral("Partecipanti"), 16, 282, 120, 24);
    // The grid's table carries ID (the Eve_Vol key) and IDOP (the volunteer key) for saving and
    // mailing, but only four of its columns are shown.
    DBGrid1 = new EditGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(16, 308, 604, 220);
    DBGrid1->table()
        ->addText(QStringLiteral("VOLONTARIO"), 30)
        .addInt(QStringLiteral("ID"))
        .addText(QStringLiteral("ORAI"), 5)
        .addText(QStringLiteral("ORAF"), 5)
        .addInt(QStringLiteral("IDOP"))
        .addDate(QStringLiteral("DATA"));
    // The picks lambda reads m_nomi each time it is called, so the names reloaded by FormShow are
    // offered without rebuilding the columns.
    DBGrid1->setColumns({EditColumn{QStringLiteral("VOLONTARIO"), QStringLiteral("VOLONTARIO"), 250}.withPicks([this] { return m_nomi; }),
                         EditColumn{QStringLiteral("DATA"), QStringLiteral("DATA"), 110}.dateCell(),
                         {QStringLiteral("ORAI"), QStringLiteral("ORAI"), 90},
                         {QStringLiteral("ORAF"), QStringLiteral("ORAF")}});
    DBGrid1->setToolTip(QStringLiteral("Ins o freccia giù sull'ultima riga: nuovo partecipante"));

    Button3 = f.button("Button3", QStringLiteral("Salva"), 16, 544, 110);
    Button2 = f.button("Button2", QStringLiteral("Copia "), 136, 544, 110);
    Button4 = f.button("Button4", QStringLiteral("Invia Mail"), 256, 544, 110);
    Button1 = f.button("Button1", QStringLiteral("Cancella partecipante"), 440, 544, 180);

    // The event's columns, the parameters of its save and the boxes that show them. The
    // times are stored as typed (trimmed, empty when nothing was typed) and the two kinds
    // are loaded by hand: see FormShow and Button3Click.
    m_fields.day(QStringLiteral("DATA"), QStringLiteral("DTA"), MaskEdit2)
        .day(QStringLiteral("DATAF"), QStringLiteral("DTF"), MaskEdit5)
        .masked(QStringLiteral("ORAI"), QString(), MaskEdit1)
        .masked(QStringLiteral("ORAF"), QString(), MaskEdit3)
        .integer(QStringLiteral("MINIMO"), QStringLiteral("MIN"), MaskEdit4)
        .text(QStringLiteral("LUOGO"), QStringLiteral("LUO"), Edit1)
        .text(QStringLiteral("DESCRIZIONE"), QStringLiteral("DES"), Edit2)
        .text(QStringLiteral("NOTE"), QStringLiteral("NOT"), Memo1)
        .flag(QString(), QStringLiteral("EVE"), Evento)
        .flag(QString(), QStringLiteral("MIS"), Missione);

    on(Evento, &QRadioButton::clicked, this, &TFoEvento::EventoClick);
    on(Missione, &QRadioButton::clicked, this, &TFoEvento::MissioneClick);
    on(Button3, &QPushButton::clicked, this, &TFoEvento::Button3Click);
    on(Button2, &QPushButton::clicked, this, &TFoEvento::Button2Click);
    on(Button4, &QPushButton::clicked, this, &TFoEvento::Button4Click);
    on(Button1, &QPushButton::clicked, this, &TFoEvento::Button1Click);
    // Insert, or Down on the last row, starts a new participant row, as in any data grid.
    on(DBGrid1, &EditGrid::newRowWanted, this, &TFoEvento::Tb1NewRecord);
}

TFoEvento::~TFoEvento() = default;

GridTable *TFoEvento::table() const { return DBGrid1->table(); }

void TFoEvento::mostraOrari(bool visibili)
{
    for (QWidget *w : {static_cast<QWidget *>(Label3), static_cast<QWidget *>(Label4),
                       static_cast<QWidget *>(MaskEdit1), static_cast<QWidget *>(MaskEdit3)})
        w->setVisible(visibili);
}

void TFoEvento::refreshGrid() { DBGrid1->editModel()->refresh(); }

void TFoEvento::selectRow(int row) { DBGrid1->setCurrentIndex(DBGrid1->model()->index(row, 0)); }

void TFoEvento::FormShow()
{
    if (m_id > 0) {
        Query q(kDB);
        q.add(QStringLiteral("select * from Eventi where ID=:IDI"));
        q.bindInt(QStringLiteral("IDI"), m_id);
        q.open();
        if (!q.isEmpty()) {
            m_fields.load(q);
            // Either kind may be unset on a stored row: neither button is chosen then.
            Evento->setAutoExclusive(false);
            Missione->setAutoExclusive(false);
            const bool evento = q.str(QStringLiteral("EVENTO")) == QLatin1String("SI");
            Evento->setChecked(evento);
            // The times are shown for an event and hidden for a mission; when both columns are
            // "SI" the mission wins because it is applied last, and when neither is, the
            // visibility is left as it was.
            if (evento) mostraOrari(true);
            const bool missione = q.str(QStringLiteral("MISSIONE")) == QLatin1String("SI");
            Missione->setChecked(missione);
            if (missione) mostraOrari(false);
            Evento->setAutoExclusive(true);
            Missione->setAutoExclusive(true);
        }
        q.close();
    }

    // Only volunteers with one of these three states are offered, in name order; a stored
    // participant with another state still shows its name from CarTabella.
    m_nomi = columnTexts(kDB, QStringLiteral("select nome from volontari where stato='Attivo' or stato='Dipendente' or "
                                             "stato='Riserva' order by nome"));

    // A new event (m_id 0) has no participants to load, so the grid is left as it is.
    if (m_id > 0) CarTabella();
}

void TFoEvento::CarTabella()
{
    GridTable *t = table();
    // The view is refreshed on the emptied table before the query, so it never shows rows that are
    // no longer in the table while the new ones are read.
    t->clear();
    refreshGrid();
    Query q(kDB);
    // A left join keeps a participant whose volunteer row is missing, with an empty name and IDOP.
    // ORAI is text, so the rows are ordered by the times as typed.
    q.add(QStringLiteral("select volontari.ID IDOP,volontari.nome,ORAI,ORAF,DATA_SER,Eve_Vol.ID from Eve_Vol left join "
                         "volontari on volontari.ID=Eve_Vol.ID_VOL where Eve_Vol.ID_EV=:IDI ORDER BY ORAI"));
    q.bindInt(QStringLiteral("IDI"), m_id);
    q.open();
    // Each pair maps a query column to a grid column; Eve_Vol.ID lands in ID, which is what later
    // makes Button3Click update the row instead of inserting it.
    t->fillFrom(q, {{QStringLiteral("nome"), QStringLiteral("VOLONTARIO")},
                    {QStringLiteral("ORAI"), QStringLiteral("ORAI")},
                    {QStringLiteral("ORAF"), QStringLiteral("ORAF")},
                    {QStringLiteral("ID"), QStringLiteral("ID")},
                    {QStringLiteral("IDOP"), QStringLiteral("IDOP")},
                    {QStringLiteral("DATA_SER"), QStringLiteral("DATA")}});
    q.close();
    refreshGrid();
    // The first participant becomes current, so Button1Click has a row to act on right after a
    // load.
    if (t->rowCount() > 0) selectRow(0);
}

int TFoEvento::Tb1NewRecord()
{
    GridTable *t = table();
    const int r = DBGrid1->editModel()->appendRow();
    // ID 0 marks the row as not stored, and Button3Click inserts it; IDOP is not set here, so
    // Button4Click finds no volunteer for the row until it is saved and reloaded.
    t->set(r, QStringLiteral("ID"), 0);
    // A new participant starts with the event's own times, so the usual case needs no typing in
    // the grid.
    t->set(r, QStringLiteral("ORAI"), testoOra(MaskEdit1));
    t->set(r, QStringLiteral("ORAF"), testoOra(MaskEdit3));
    refreshGrid();
    selectRow(r);
    // The day comes last: when "Dal" holds no date the row stays, with its times and no day.
    t->set(r, QStringLiteral("DATA"), strToDate(MaskEdit2->text()));
    refreshGrid();
    selectRow(r);
    return r;
}

void TFoEvento::EventoClick() { mostraOrari(true); }

void TFoEvento::MissioneClick() { mostraOrari(false); }

void TFoEvento::Button3Click()
{
    Query q(kDB);
    // m_id below 1 means the event is not stored yet (a new one, or a copy started by
    // Button2Click).
    if (m_id < 1) {
        q.add(QStringLiteral("insert into Eventi(EVENTO,MISSIONE,DATA,DATAF,LUOGO,DESCRIZIONE,ORAI,ORAF,MINIMO,NOTE) "
                             "values(:EVE,:MIS,:DTA,:DTF,:LUO,:DES,:ORI,:ORF,:MIN,:NOT)"));
    } else {
        q.add(QStringLiteral("update Eventi set EVENTO=:EVE,MISSIONE=:MIS,DATA=:DTA,DATAF=:DTF,LUOGO=:LUO,DESCRIZIONE=:DES,"
                             "ORAI=:ORI,ORAF=:ORF,MINIMO=:MIN,NOTE=:NOT where ID=:IDI"));
        q.bindInt(QStringLiteral("IDI"), m_id);
    }
    // Every value is converted before anything is sent: a box that does not hold a date or
    // a number stores nothing.
    m_fields.bind(q);
    // ORAI and ORAF carry no parameter in m_fields, so their values are bound here: trimmed text,
    // or empty when the box is empty.
    q.bindText(QStringLiteral("ORI"), testoOra(MaskEdit1));
    q.bindText(QStringLiteral("ORF"), testoOra(MaskEdit3));
    // A new event and its key as one unit.
    if (m_id < 1) m_id = insertWithKey(q);
    else q.exec();

    for (int r = 0; r < table()->rowCount(); ++r) {
        Query v(kDB);
        // Participants are matched to volunteers by name only; a name with no volunteer stores
        // volunteer key 0.
        v.add(QStringLiteral("select ID from volontari where nome=:NOM"));
        v.bindText(QStringLiteral("NOM"), table()->text(r, QStringLiteral("VOLONTARIO")).trimmed());
        v.open();
        const qint64 idv = v.isEmpty() ? 0 : v.integer(QStringLiteral("ID"));
        v.close();

        Query w(kDB);
        // Rows with key 0 are inserted under this event, and rows read by CarTabella are updated
        // in place, so saving twice updates instead of duplicating.
        const qint64 idp = table()->integer(r, QStringLiteral("ID"));
        if (idp < 1) {
            w.add(QStringLiteral("insert into Eve_Vol(ID_EV,ID_VOL,ORAI,ORAF,DATA_SER) values(:IDI,:IDV,:ORI,:ORF,:DTI)"));
            w.bindInt(QStringLiteral("IDI"), m_id);
        } else {
            w.add(QStringLiteral("update Eve_Vol set ID_VOL=:IDV,ORAI=:ORI,ORAF=:ORF,DATA_SER=:DTI where ID=:IDP"));
            w.bindInt(QStringLiteral("IDP"), idp);
        }
        w.bindInt(QStringLiteral("IDV"), idv);
        w.bindText(QStringLiteral("ORI"), table()->text(r, QStringLiteral("ORAI")).trimmed());
        w.bindText(QStringLiteral("ORF"), table()->text(r, QStringLiteral("ORAF")).trimmed());
        const QDate giorno = table()->value(r, QStringLiteral("DATA")).toDate();
        // A row without a valid day stores a null DATA_SER instead of an invalid date.
        if (giorno.isValid()) w.bindDate(QStringLiteral("DTI"), giorno);
        else w.bindNull(QStringLiteral("DTI"));
        // Stored now, with its key: a failure further on and a second "Salva" must not
        // store it twice.
        if (idp < 1) table()->set(r, QStringLiteral("ID"), insertWithKey(w));
        else w.exec();
    }

    // The reload replaces the grid with the stored rows, in ORAI order, and fills IDOP for rows
    // just inserted.
    CarTabella();
    markSaved();
}

void TFoEvento::Button2Click()
{
    // With the key cleared, the next "Salva" inserts a new event with the fields still on screen;
    // only the first day and the participants are cleared, so the copy needs a new date and its
    // own volunteers.
    m_id = 0;
    MaskEdit2->setText(QString());
    table()->clear();
    refreshGrid();
}

void TFoEvento::Button1Click()
{
    const int r = DBGrid1->currentRow();
    // No current row (for example an empty grid) deletes nothing.
    if (r < 0) return;
    deleteByKey(kDB, {QStringLiteral("delete from Eve_Vol where ID=:IDP")}, QStringLiteral("IDP"), table()->integer(r, QStringLiteral("ID")));
    // The reload also drops any rows and edits not yet saved, not only the deleted participant.
    CarTabella();
}

void TFoEvento::Button4Click()
{
    // The calendar link needs the event's first day: without it no mail goes out.
    const QDate giorno = strToDate(MaskEdit2->text());
    // The body shows "Dal" exactly as typed, while the calendar link uses the converted day.
    const QString dal = MaskEdit2->text();
    const QString calendario = indirizzoCalendario();
    const QString note = Memo1->toPlainText();
    QStringList righeNote;
    // Empty notes add no lines to the body, rather than one empty line.
    if (!note.isEmpty()) righeNote = note.split(QLatin1Char('\n'));

    for (int r = 0; r < table()->rowCount(); ++r) {
        Query q(kDB);
        q.add(QStringLiteral("select Mail,Nome from volontari where ID=:IDV"));
        // The volunteer is found through IDOP, which only CarTabella fills, so the mails follow
        // the participants as last loaded from the database.
        q.bindInt(QStringLiteral("IDV"), table()->integer(r, QStringLiteral("IDOP")));
        q.open();
        const QString mail = q.isEmpty() ? QString() : q.str(QStringLiteral("Mail"));
        q.close();

        const QString orai = table()->text(r, QStringLiteral("ORAI"));
        const QString oraf = table()->text(r, QStringLiteral("ORAF"));
        // A participant without a mail address on record is skipped, and the others still get
        // theirs.
        if (mail.trimmed().isEmpty()) continue;

        // Description, place and notes go into the link through valoreLink; the event's
        // description also heads the calendar entry, after the word "servizio".
        const QString link = linkCalendario(
            calendario, dateCalendario(giorno, orai, oraf),
            QStringLiteral("&text=servizio%20") + valoreLink(Edit2->text().trimmed()) + QStringLiteral("&location=") +
                valoreLink(Edit1->text().trimmed()) + QStringLiteral("&details=%20") + valoreLink(note) +
                QStringLiteral("%20"));

        QStringList corpo;
        corpo << QStringLiteral("Gentile Volontario con la presente ti comunico che ti e' stato assegnato il servizio ") +
                     Edit2->text();
        corpo << QStringLiteral("che si svolgerà presso ") + Edit1->text();
        corpo << QStringLiteral("Il servizio inizia il giorno ") + dal + QStringLiteral(" Alle ore ") + orai +
                     QStringLiteral(" e termina alle ore ") + oraf;
        corpo << QStringLiteral(" ");
        corpo << righeNote;
        corpo << QStringLiteral(" ");
        corpo << QStringLiteral("Se vuoi inserire l'appuntamento nel tuo calendario clicca sul link qui sotto");
        corpo << QStringLiteral(" ");
        corpo << link;
        // One mail per participant, each with that participant's own times in its text and in its
        // link.
        InviaMail(mail, QStringLiteral("Assegnazione Servizio "), corpo, QString());
    }
}

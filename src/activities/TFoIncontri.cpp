/*
 * Edits one session of an activity and the volunteers taking part in it. FormActivate loads the
 * session row, the kind and title lists, the names and results offered in the grid, and the
 * participants. The kind and title are shown as descriptions and turned back into their list codes
 * by codice when Button3Click stores the session. Button3Click then inserts or updates each
 * participant row and reloads the grid. Button2Click fills an empty grid from the volunteers
 * enrolled in the activity's enrolment session.
 */
#include "activities/TFoIncontri.h"

#include "platform/Controls.h"
#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/EditGrid.h"
#include "platform/Form.h"
#include "platform/GridTable.h"
#include "platform/Guard.h"
#include "platform/MaskEdit.h"

#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using namespace vlm;

namespace {

// The code of the list entry with this description (sql: the look-up in one list), empty
// when none has it.
QString codice(const QString &sql, const QString &descrizione)
{
    // The query text must use a :DES parameter and return a column named codice; the description
    // is trimmed before matching, so surrounding spaces typed in the box do not change the result.
    Query q(kDB);
    q.add(sql);
    q.bindText(QStringLiteral("DES"), descrizione.trimmed());
    q.open();
    const QString c = q.isEmpty() ? QString() : q.str(QStringLiteral("codice"));
    q.close();
    return c;
}

}  // namespace

TFoIncontri::TFoIncontri(qint64 idAttivita, qint64 id, QWidget *parent)
    : RecordWindow(parent), m_idAttivita(idAttivita), m_id(id)
{
    setObjectName(QStringLiteral("TFoIncontri"));
    setLoad(Load::FirstShow);
    setWindowTitle(QStringLiteral("FoIncontri"));
    setFixedSize(620, 520);

    Form f(this);
    Label1 = f.label("Label1", QStringLiteral("Tipo"), 16, 14, 70, 24);
    CbTipo = f.dropDown("CbTipo", 96, 13, 250);
    Label3 = f.label("Label3", QStringLiteral("Del"), 380, 14, 40, 24);
    MaskEdit1 = f.date("MaskEdit1", 424, 13);
    Label2 = f.label("Label2", QStringLiteral("Titolo"), 16, 50, 70, 24);
    CbTitolo = f.dropDown("CbTitolo", 96, 49, 508);
    // Typing in either box completes against its list regardless of case.
    for (DropDownBox *c : {CbTipo, CbTitolo}) c->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    Label4 = f.label("Label4", QStringLiteral("Luogo"), 16, 86, 70, 24);
    Edit1 = f.edit("Edit1", 96, 85, 508);
    Label5 = f.label("Label5", QStringLiteral("Descriz."), 16, 122, 70, 24);
    Edit2 = f.edit("Edit2", 96, 121, 508);

    Label6 = f.label("Label6", QStringLiteral("Partecipanti"), 16, 160, 120, 24);
    DBGrid1 = new EditGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(16, 186, 588, 276);
    DBGrid1->table()
        ->addText(QStringLiteral("VOLONTARIO"), 30)
        .addText(QStringLiteral("RISULTATO"), 25)
        .addText(QStringLiteral("NMRATTESTATO"), 20)
        .addInt(QStringLiteral("ID"));
    DBGrid1->setColumns({EditColumn{QStringLiteral("VOLONTARIO"), QStringLiteral("VOLONTARIO"), 250}.withPicks([this] { return m_nomi; }),
                         EditColumn{QStringLiteral("RISULTATO"), QStringLiteral("RISULTATO"), 170}.withPicks([this] { return m_risultati; }),
                         {QStringLiteral("ATTESTATO"), QStringLiteral("NMRATTESTATO")}});
    DBGrid1->setToolTip(QStringLiteral("Ins o freccia giù sull'ultima riga: nuovo partecipante"));

    Button3 = f.button("Button3", QStringLiteral("Salva"), 16, 474, 110);
    Button2 = f.button("Button2", QStringLiteral("Carica"), 136, 474, 110);
    Button1 = f.button("Button1", QStringLiteral("Cancella"), 494, 474, 110);

    // The session's columns, the parameters of its save and the boxes that show them; the
    // kind and the title show descriptions and are stored as the codes of their lists
    // (Button3Click).
    m_fields.text(QStringLiteral("TIPOC"), QString(), CbTipo)
        .day(QStringLiteral("DATA"), QStringLiteral("DTA"), MaskEdit1)
        .text(QStringLiteral("LUOGO"), QStringLiteral("LUO"), Edit1)
        .text(QStringLiteral("DESCRIZIONE"), QStringLiteral("DES"), Edit2)
        .text(QStringLiteral("ATTC"), QString(), CbTitolo);

    on(Button3, &QPushButton::clicked, this, &TFoIncontri::Button3Click);
    on(Button1, &QPushButton::clicked, this, &TFoIncontri::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TFoIncontri::Button2Click);
    // Insert, or Down on the last row, starts a new participant row, as in any data grid.
    on(DBGrid1, &EditGrid::newRowWanted, this, &TFoIncontri::Tb1NewRecord);
}

TFoIncontri::~TFoIncontri() = default;

GridTable *TFoIncontri::table() const { return DBGrid1->table(); }

void TFoIncontri::selectRow(int row) { DBGrid1->setCurrentIndex(DBGrid1->model()->index(row, 0)); }

void TFoIncontri::FormActivate()
{
    if (m_id > 0) {
        Query q(kDB);
        // Elenchi is joined twice, on the 'I' list for the kind and on the 'A' list for the title.
        // The aliases TIPOC and ATTC are the column names m_fields loads into the two boxes, and a
        // code with no list entry leaves its box empty.
        q.add(QStringLiteral("select incontri.*,EL1.DESCRIZIONE TIPOC,EL2.DESCRIZIONE ATTC from incontri left join Elenchi "
                             "EL1 on EL1.CODICE=incontri.TIPO and EL1.TIPO='I'  left join Elenchi EL2 on "
                             "EL2.CODICE=incontri.TITOLO and EL2.TIPO='A'  where incontri.ID=:IDI"));
        q.bindInt(QStringLiteral("IDI"), m_id);
        q.open();
        if (!q.isEmpty()) m_fields.load(q);
        q.close();
    }

    // The lists are read again on each load, so entries added elsewhere appear the next time the
    // window loads.
    CbTipo->setItems(columnTexts(kDB, QStringLiteral("select descrizione from Elenchi where tipo='I' order by descrizione ")));
    CbTitolo->setItems(columnTexts(kDB, QStringLiteral("select descrizione from Elenchi where tipo='A' order by descrizione ")));

    m_nomi = columnTexts(kDB, QStringLiteral("select nome from volontari where stato='Attivo' or Stato='Dipendente' or "
                                             "stato='Riserva' order by nome"));
    m_risultati = columnTexts(kDB, QStringLiteral("select descrizione from Elenchi where tipo='R' order by descrizione "));

    // For a new session m_id is 0, which matches no stored participants, so the grid ends up empty
    // and "Carica" is shown.
    CarTabella();
}

void TFoIncontri::CarTabella()
{
    table()->clear();
    DBGrid1->editModel()->refresh();
    Query q(kDB);
    q.add(QStringLiteral("select volontari.nome,risultato,NMRATTESTATO,Partecipanti.ID from Partecipanti left join volontari "
                         "on IDVOLONTARIO=volontari.ID where Partecipanti.IDINCONTRI=:IDI ORDER BY volontari.nome"));
    q.bindInt(QStringLiteral("IDI"), m_id);
    q.open();
    // "Carica" is offered only while the session has no stored participants, so it cannot
    // overwrite a saved list.
    Button2->setVisible(q.isEmpty());
    table()->fillFrom(q, {{QStringLiteral("nome"), QStringLiteral("VOLONTARIO")},
                          {QStringLiteral("risultato"), QStringLiteral("RISULTATO")},
                          {QStringLiteral("NMRATTESTATO"), QStringLiteral("NMRATTESTATO")},
                          {QStringLiteral("ID"), QStringLiteral("ID")}});
    q.close();
    DBGrid1->editModel()->refresh();
    if (table()->rowCount() > 0) selectRow(0);
}

int TFoIncontri::Tb1NewRecord()
{
    const int r = DBGrid1->editModel()->appendRow();
    // ID 0 marks the row as not stored, so Button3Click inserts it; unlike events, no values are
    // preset.
    table()->set(r, QStringLiteral("ID"), 0);
    DBGrid1->editModel()->refresh();
    selectRow(r);
    return r;
}

void TFoIncontri::Button3Click()
{
    Query q(kDB);
    if (m_id < 1) {
        q.add(QStringLiteral("insert into incontri(IDAttivita,TIPO,DATA,LUOGO,DESCRIZIONE,TITOLO) "
                             "values(:IDA,:TIP,:DTA,:LUO,:DES,:TIT)"));
        // The activity key is written only on insert; an existing session keeps its activity.
        q.bindInt(QStringLiteral("IDA"), m_idAttivita);
    } else {
        q.add(QStringLiteral("update incontri set TIPO=:TIP,DATA=:DTA,LUOGO=:LUO,DESCRIZIONE=:DES,TITOLO=:TIT where ID=:IDI"));
        q.bindInt(QStringLiteral("IDI"), m_id);
    }
    // The day is read before anything is sent: a box without a valid date stores nothing.
    m_fields.bind(q);
    // A description with no entry in the list stores an empty code.
    q.bindText(QStringLiteral("TIP"), codice(QStringLiteral("select codice from Elenchi where descrizione=:DES and tipo='I'"),
                                             CbTipo->currentText()));
    q.bindText(QStringLiteral("TIT"), codice(QStringLiteral("select codice from Elenchi where descrizione=:DES and tipo='A'"),
                                             CbTitolo->currentText()));
    // A new meeting and its key as one unit.
    if (m_id < 1) m_id = insertWithKey(q);
    else q.exec();

    for (int r = 0; r < table()->rowCount(); ++r) {
        Query v(kDB);
        v.add(QStringLiteral("select ID from volontari where nome=:NOM"));
        // Participants are matched to volunteers by name only; a name with no volunteer stores
        // volunteer key 0.
        v.bindText(QStringLiteral("NOM"), table()->text(r, QStringLiteral("VOLONTARIO")).trimmed());
        v.open();
        const qint64 idv = v.isEmpty() ? 0 : v.integer(QStringLiteral("ID"));
        v.close();

        const qint64 idp = table()->integer(r, QStringLiteral("ID"));
        Query w(kDB);
        if (idp < 1) {
            w.add(QStringLiteral("insert into Partecipanti(IDINCONTRI,IdVolontario,Risultato,NMRATTESTATO) "
                                 "values(:IDI,:IDV,:RIS,:NMR)"));
            w.bindInt(QStringLiteral("IDI"), m_id);
        } else {
            w.add(QStringLiteral("update Partecipanti set IdVolontario=:IDV,Risultato=:RIS,NMRATTESTATO=:NMR where ID=:IDP"));
            w.bindInt(QStringLiteral("IDP"), idp);
        }
        w.bindInt(QStringLiteral("IDV"), idv);
        // Result and certificate number are stored as they stand in the grid, untrimmed.
        w.bindText(QStringLiteral("RIS"), table()->text(r, QStringLiteral("RISULTATO")));
        w.bindText(QStringLiteral("NMR"), table()->text(r, QStringLiteral("NMRATTESTATO")));
        // Stored now, with its key: a failure further on and a second "Salva" must not
        // store it twice.
        if (idp < 1) table()->set(r, QStringLiteral("ID"), insertWithKey(w));
        else w.exec();
    }

    // The reload replaces the grid with the stored rows, now carrying their keys, and hides
    // "Carica".
    CarTabella();
    markSaved();
}

void TFoIncontri::Button1Click()
{
    const int r = DBGrid1->currentRow();
    // No current row deletes nothing; the reload that follows a deletion also drops rows and edits
    // not yet saved.
    if (r < 0) return;
    deleteByKey(kDB, {QStringLiteral("delete from Partecipanti where ID=:IDP")}, QStringLiteral("IDP"), table()->integer(r, QStringLiteral("ID")));
    CarTabella();
}

void TFoIncontri::Button2Click()
{
    // The volunteers enrolled in this activity's enrolment session.
    Query q(kDB);
    // The source is the enrolment session (Tipo 'IS') of the same activity; only participants
    // whose result is 'ISCRITTO' are taken.
    q.add(QStringLiteral("SELECT volontari.Nome FROM Partecipanti left join volontari ON IDVOLONTARIO=volontari.ID where  "
                         "risultato='ISCRITTO' and IDINCONTRI=(select ID from incontri where Tipo='IS' and IDAttivita=:IDA)"));
    q.bindInt(QStringLiteral("IDA"), m_idAttivita);
    q.open();
    // The result is preset from the first three letters of the kind's description, compared
    // case-sensitively: a kind starting "LEZ" presets PRESENTE, one starting "ESA" presets IDONEO,
    // and any other kind leaves the result empty.
    const QString inizio = CbTipo->currentText().left(3);
    QString risultato;
    if (inizio == QLatin1String("LEZ")) risultato = QStringLiteral("PRESENTE");
    else if (inizio == QLatin1String("ESA")) risultato = QStringLiteral("IDONEO");
    // Rows already in the grid are replaced; none of them is stored, since "Carica" shows only
    // while the session has no participants.
    table()->clear();
    for (; !q.eof(); q.next()) {
        const int r = table()->append();
        table()->set(r, QStringLiteral("VOLONTARIO"), q.str(QStringLiteral("Nome")));
        table()->set(r, QStringLiteral("RISULTATO"), risultato);
        // Key 0 makes each loaded volunteer a new participant that "Salva" inserts.
        table()->set(r, QStringLiteral("ID"), 0);
    }
    q.close();
    DBGrid1->editModel()->refresh();
    if (table()->rowCount() > 0) selectRow(0);
}

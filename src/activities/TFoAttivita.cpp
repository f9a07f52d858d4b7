/*
 * Edits one activity and lists its sessions. The constructor builds the boxes and the sessions
 * grid, ties each activity column to its box and save parameter through m_fields, and connects the
 * buttons and the double click. A show requested by the program runs FormShow: it loads the record
 * into the boxes when m_id is positive, fills both drop-downs from Elenchi, and loads the
 * sessions. Button3Click inserts or updates. On an insert, m_id takes the new key, so later saves
 * update that row and sessions can be tied to it.
 */
#include "activities/TFoAttivita.h"

#include "activities/TFoIncontri.h"
#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/GridTable.h"
#include "platform/Guard.h"
#include "platform/MaskEdit.h"
#include "platform/Controls.h"

#include <QCheckBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using namespace vlm;

TFoAttivita::TFoAttivita(qint64 id, QWidget *parent) : RecordWindow(parent), m_id(id)
{
    setObjectName(QStringLiteral("TFoAttivita"));
    setWindowTitle(QStringLiteral("FoAttivita"));
    setFixedSize(620, 500);

    Form f(this);
    Label1 = f.label(QStringLiteral("Attività"), 16, 14, 70, 24);
    CbAttivita = f.dropDown("CbAttivita", 96, 13, 508);
    Label2 = f.label(QStringLiteral("Titolo"), 16, 50, 70, 24);
    CbTitolo = f.dropDown("CbTitolo", 96, 49, 508);
    // Typed text is completed from the list descriptions whatever its case.
    for (DropDownBox *c : {CbAttivita, CbTitolo}) c->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    Label3 = f.label(QStringLiteral("Dal "), 16, 86, 70, 24);
    MaskEdit1 = f.date("MaskEdit1", 96, 85);
    Label4 = f.label(QStringLiteral("Al"), 226, 86, 30, 24);
    MaskEdit2 = f.date("MaskEdit2", 256, 85);
    CheckBox1 = f.check("CheckBox1", QStringLiteral("Corso Chiuso"), 400, 86, 204);
    Label5 = f.label(QStringLiteral("Luogo"), 16, 122, 70, 24);
    Edit1 = f.edit("Edit1", 96, 121, 508);
    Label6 = f.label(QStringLiteral("Descriz."), 16, 158, 70, 24);
    Edit2 = f.edit("Edit2", 96, 157, 508);

    Label7 = f.label(QStringLiteral("Incontri"), 16, 196, 100, 24);
    DBGrid1 = f.grid("DBGrid1", {col::text("TIPO", 30, 180), col::date("DATA", 90), col::text("DESCRIZIONE", 50, 280),
                                 col::integer("ID").hidden()},
                     16, 222, 588, 222);
    // CarTabella fills m_table and then refreshes m_model, so the grid shows the new rows.
    m_model = DBGrid1->gridModel();
    m_table = DBGrid1->table();

    Button1 = f.button("Button1", QStringLiteral(" + "), 16, 456, 60);
    Button3 = f.button("Button3", QStringLiteral("Salva"), 494, 456, 110);

    // The activity's columns, the parameters of its save and the boxes that show them; the
    // kind shows its description and is stored as its code (Button3Click).
    m_fields.text(QStringLiteral("ATTIVITA"), QString(), CbAttivita)
        .text(QStringLiteral("TITOLO"), QStringLiteral("TIT"), CbTitolo)
        .day(QStringLiteral("DATAI"), QStringLiteral("DTI"), MaskEdit1)
        .day(QStringLiteral("DATAF"), QStringLiteral("DTF"), MaskEdit2)
        .text(QStringLiteral("LUOGO"), QStringLiteral("LUO"), Edit1)
        .text(QStringLiteral("DESCRIZIONE"), QStringLiteral("DES"), Edit2)
        .flag(QStringLiteral("CHIUSO"), QStringLiteral("CHI"), CheckBox1, QStringLiteral("X"), QStringLiteral(" "));

    on(Button1, &QPushButton::clicked, this, &TFoAttivita::Button1Click);
    on(Button3, &QPushButton::clicked, this, &TFoAttivita::Button3Click);
    on(DBGrid1, &DBGrid::rowDoubleClicked, this, &TFoAttivita::DBGrid1DblClick);
}

TFoAttivita::~TFoAttivita() = default;

void TFoAttivita::showEvent(QShowEvent *e)
{
    RecordWindow::showEvent(e);
    // Spontaneous shows, such as a restore from minimized, come from the window system and reload
    // nothing, so edits not yet saved stay in the boxes.
    if (!e->spontaneous()) guard([this] { FormShow(); });
}


void TFoAttivita::FormShow()
{
    // For a new activity (m_id 0) nothing is read and the boxes stay empty.
    if (m_id > 0) {
        Query q(kDB);
        // The list C description is named ATTIVITA so that the box bound to ATTIVITA shows the
        // kind's description rather than its code. The left join still finds the activity when its
        // code is not in list C.
        q.add(QStringLiteral("select Attivita.*,Elenchi.DESCRIZIONE ATTIVITA from Attivita left join Elenchi on "
                             "Elenchi.CODICE=Attivita.CODICE and Elenchi.TIPO='C' where Attivita.ID=:IDA"));
        q.bindInt(QStringLiteral("IDA"), m_id);
        q.open();
        // An id with no row leaves the boxes as they were.
        if (!q.isEmpty()) m_fields.load(q);
        q.close();
    }

    CbAttivita->setItems(columnTexts(kDB, QStringLiteral("select descrizione from Elenchi where tipo='C' order by descrizione ")));
    CbTitolo->setItems(columnTexts(kDB, QStringLiteral("select descrizione from Elenchi where tipo='A' order by descrizione ")));

    // A new activity has no sessions to read, so the grid stays empty until the first save.
    if (m_id >= 1) CarTabella();
}

void TFoAttivita::CarTabella()
{
    Query q(kDB);
    // Only the kinds of session (list I) name a session's kind.
    q.add(QStringLiteral("select incontri.ID,Elenchi.DESCRIZIONE TIPO,incontri.data,incontri.LUOGO,incontri.DESCRIZIONE  "
                         "from incontri left join Elenchi on incontri.TIPO=Elenchi.CODICE and Elenchi.TIPO='I' "
                         "where incontri.IDAttivita=:IDA"));
    q.bindInt(QStringLiteral("IDA"), m_id);
    q.open();
    // Each pair maps a query column to a grid column, for example the query's data to the grid's
    // DATA.
    m_table->fillFrom(q, {{QStringLiteral("ID"), QStringLiteral("ID")},
                          {QStringLiteral("TIPO"), QStringLiteral("TIPO")},
                          {QStringLiteral("data"), QStringLiteral("DATA")},
                          {QStringLiteral("DESCRIZIONE"), QStringLiteral("DESCRIZIONE")}});
    q.close();
    m_model->refresh();
    // An empty list selects nothing, and DBGrid1DblClick then returns on its range check.
    if (m_table->rowCount() > 0) DBGrid1->setCurrentRow(0);
}

void TFoAttivita::Button3Click()
{
    Query q(kDB);
    // A positive m_id updates that row; anything below 1 inserts a new one.
    if (m_id < 1) {
        q.add(QStringLiteral("insert into Attivita(codice,DATAI,DATAF,LUOGO,DESCRIZIONE,TITOLO,CHIUSO) "
                             "values(:COD,:DTI,:DTF,:LUO,:DES,:TIT,:CHI)"));
    } else {
        q.add(QStringLiteral("update Attivita set codice=:COD,DATAI=:DTI,DATAF=:DTF,LUOGO=:LUO,DESCRIZIONE=:DES,"
                             "TITOLO=:TIT,CHIUSO=:CHI where ID=:IDA"));
        q.bindInt(QStringLiteral("IDA"), m_id);
    }
    // Both dates are read before anything is sent: a box without a valid date stores nothing.
    m_fields.bind(q);

    Query c(kDB);
    c.add(QStringLiteral("select codice from Elenchi where descrizione=:DES and tipo='C'"));
    // The kind is stored as its code: the chosen description, trimmed, is looked up in list C.
    c.bindText(QStringLiteral("DES"), CbAttivita->currentText().trimmed());
    c.open();
    // With no matching description, codice stays a null QString and that is what COD gets.
    const QString codice = c.isEmpty() ? QString() : c.str(QStringLiteral("codice"));
    c.close();
    q.bindText(QStringLiteral("COD"), codice);
    // A new activity and its key as one unit.
    if (m_id < 1) m_id = insertWithKey(q);
    else q.exec();
    // The sessions are reloaded after every save, then the window is marked saved.
    CarTabella();
    markSaved();
}

void TFoAttivita::openSession(qint64 idIncontro, bool conTitolo)
{
    stepAside([&] {
        // The session window gets the activity's key and the session's key, which is 0 for a new
        // session. It lives only while its modal run lasts.
        TFoIncontri f(m_id, idIncontro, this);
        if (conTitolo) f.setWindowTitle(CbAttivita->currentText());
        showModal(&f);
    });
}

void TFoAttivita::Button1Click()
{
    // A session belongs to an activity: a new activity is stored first (and nothing opens
    // when it cannot be stored).
    if (m_id < 1) Button3Click();
    // A new session opens without the kind as its caption.
    openSession(0, false);
}

void TFoAttivita::DBGrid1DblClick()
{
    const int r = DBGrid1->currentRow();
    // Returns when there is no current row (-1) or when the index is past the loaded rows.
    if (r < 0 || r >= m_table->rowCount()) return;
    openSession(m_table->integer(r, QStringLiteral("ID")), true);
}

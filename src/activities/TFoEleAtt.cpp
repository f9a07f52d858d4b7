/*
 * Lists every activity with its kind's description, latest end date first, and opens the editor
 * for the selected one or for a new one. FormShow fills the grid from Attivita joined to list C.
 * Both the button and the double click go through openEditor, passing 0 for a new activity or the
 * row's hidden ID.
 */
#include "activities/TFoEleAtt.h"

#include "activities/TFoAttivita.h"
#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/GridTable.h"
#include "platform/Guard.h"

#include <QPushButton>

using namespace vlm;


TFoEleAtt::TFoEleAtt(int livello, QWidget *parent) : ListWindow(parent), m_livello(livello)
{
    setObjectName(QStringLiteral("TFoEleAtt"));
    setWindowTitle(QStringLiteral("Elenco Attivita"));
    resize(760, 460);
    setSizeGripEnabled(true);

    Form f(this);  // placed by the layout
    DBGrid1 = f.grid("DBGrid1", {col::text("ATTIVITA", 40, 220), col::date("DATAI", 90), col::date("DATAF", 90),
                                 col::text("DESCRIZ", 40, 240), col::text("CHIUSO", 1, 60), col::integer("ID").hidden()});
    m_model = DBGrid1->gridModel();
    m_table = DBGrid1->table();
    Button1 = f.button("Button1", QStringLiteral("Nuova"), 0, 0, 110, 30);

    on(Button1, &QPushButton::clicked, this, &TFoEleAtt::Button1Click);
    on(DBGrid1, &DBGrid::rowDoubleClicked, this, &TFoEleAtt::DBGrid1DblClick);

    setListLayout(ListLayout(DBGrid1).margin(12).top(30, true).add(Button1, 110));
}

TFoEleAtt::~TFoEleAtt() = default;

void TFoEleAtt::FormShow()
{
    Query q(kDB);
    // The left join keeps activities whose code is missing from list C, with an empty ATTIVITA.
    // The query's DESCRIZIONE fills the grid's DESCRIZ column.
    q.add(QStringLiteral("select Attivita.*,Elenchi.DESCRIZIONE ATTIVITA from Attivita left join Elenchi on "
                         "Attivita.CODICE=Elenchi.CODICE and Elenchi.TIPO='C' order by dataf desc"));
    q.open();
    m_table->fillFrom(q, {{QStringLiteral("ATTIVITA"), QStringLiteral("ATTIVITA")},
                          {QStringLiteral("DATAI"), QStringLiteral("DATAI")},
                          {QStringLiteral("DATAF"), QStringLiteral("DATAF")},
                          {QStringLiteral("ID"), QStringLiteral("ID")},
                          {QStringLiteral("DESCRIZIONE"), QStringLiteral("DESCRIZ")},
                          {QStringLiteral("CHIUSO"), QStringLiteral("CHIUSO")}});
    q.close();
    m_model->refresh();
    // Making the first row current gives a double click a row to open.
    if (m_table->rowCount() > 0) DBGrid1->setCurrentRow(0);
}

void TFoEleAtt::openEditor(qint64 id)
{
    stepAside([&] {
        // Id 0 makes the editor start a new activity and store it on its first save.
        TFoAttivita f(id, this);
        showModal(&f);
    });
}

void TFoEleAtt::Button1Click() { openEditor(0); }

void TFoEleAtt::DBGrid1DblClick()
{
    // The opened activity is the one whose hidden ID sits in the current row.
    withCurrentRow([this](int r) { openEditor(m_table->integer(r, QStringLiteral("ID"))); });
}

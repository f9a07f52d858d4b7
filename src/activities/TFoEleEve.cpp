#include "activities/TFoEleEve.h"

#include "activities/TFoEvento.h"
#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/GridTable.h"
#include "platform/Guard.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>

using namespace vlm;


TFoEleEve::TFoEleEve(QWidget *parent) : ListWindow(parent), m_model(nullptr)
{
    m_model = new GridModel(this);  // owns the table, outlives the grid
    m_table = m_model->table();
    setObjectName(QStringLiteral("TFoEleEve"));
    setWindowTitle(QStringLiteral("Elenco Eventi"));
    resize(820, 460);
    setSizeGripEnabled(true);

    m_table->addText(QStringLiteral("LUOGO"), 40)
        .addDate(QStringLiteral("DATA"))
        .addText(QStringLiteral("DESCRIZ"), 40)
        .addText(QStringLiteral("ORAI"), 5)
        .addText(QStringLiteral("ORAF"), 5)
        .addInt(QStringLiteral("MINIMO"))
        .addInt(QStringLiteral("MASSIMO"))
        .addInt(QStringLiteral("ID"));

    DBGrid1 = new DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_model->setColumns({{QStringLiteral("DESCRIZ"), QStringLiteral("DESCRIZ"), 250},
                         {QStringLiteral("DATA"), QStringLiteral("DATA"), 90},
                         {QStringLiteral("LUOGO"), QStringLiteral("LUOGO"), 200},
                         {QStringLiteral("ORAI"), QStringLiteral("ORAI"), 55},
                         {QStringLiteral("ORAF"), QStringLiteral("ORAF"), 55},
                         {QStringLiteral("MINIMO"), QStringLiteral("MINIMO"), 60},
                         {QStringLiteral("MASSIMO"), QStringLiteral("MASSIMO"), 60}});
    DBGrid1->setGridModel(m_model);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    // Placed by resizeEvent.
    Form f(this);
    CheckBox1 = f.check("CheckBox1", QStringLiteral("Passati"), 12, 12, 100);
    Button1 = f.button("Button1", QStringLiteral("Nuova"), 0, 8, 110, 30);
    Button2 = f.button("Button2", QStringLiteral("Cancella "), 0, 8, 110, 30);

    on(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    on(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    on(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    on(DBGrid1, &DBGrid::rowDoubleClicked, this, [this] { DBGrid1DblClick(); });
}

TFoEleEve::~TFoEleEve() = default;

void TFoEleEve::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    const int w = width(), h = height();
    CheckBox1->setGeometry(12, 12, 100, 24);
    Button1->setGeometry(w - 12 - 2 * 110 - 8, 8, 110, 30);
    Button2->setGeometry(w - 12 - 110, 8, 110, 30);
    DBGrid1->setGeometry(12, 48, w - 24, h - 60);
}

void TFoEleEve::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    guard([this] { FormShow(); });
}


void TFoEleEve::FormShow() { CarTabella(); }

void TFoEleEve::CarTabella()
{
    Query q(kDB);
    if (CheckBox1->isChecked()) q.add(QStringLiteral("select * from Eventi order by data desc"));
    else q.add(QStringLiteral("select * from Eventi where data >= current_date order by data "));
    q.open();
    m_table->fillFrom(q, {{QStringLiteral("LUOGO"), QStringLiteral("LUOGO")},
                          {QStringLiteral("DATA"), QStringLiteral("DATA")},
                          {QStringLiteral("DESCRIZIONE"), QStringLiteral("DESCRIZ")},
                          {QStringLiteral("ORAI"), QStringLiteral("ORAI")},
                          {QStringLiteral("ORAF"), QStringLiteral("ORAF")},
                          {QStringLiteral("MINIMO"), QStringLiteral("MINIMO")},
                          {QStringLiteral("MASSIMO"), QStringLiteral("MASSIMO")},
                          {QStringLiteral("ID"), QStringLiteral("ID")}});
    q.close();
    m_model->refresh();
    if (m_table->rowCount() > 0) DBGrid1->setCurrentRow(0);
}

void TFoEleEve::CheckBox1Click() { CarTabella(); }

void TFoEleEve::openEditor(qint64 id)
{
    stepAside([&] {
        TFoEvento f(id, this);
        showModal(&f);
    });
}

void TFoEleEve::Button1Click() { openEditor(0); }

void TFoEleEve::DBGrid1DblClick()
{
    const int r = DBGrid1->currentRow();
    if (r < 0 || r >= m_table->rowCount()) return;
    openEditor(m_table->integer(r, QStringLiteral("ID")));
}

void TFoEleEve::Button2Click()
{
    const int r = DBGrid1->currentRow();
    if (r < 0 || r >= m_table->rowCount()) return;
    const qint64 id = m_table->integer(r, QStringLiteral("ID"));
    Query q(kDB);
    q.add(QStringLiteral("delete from Eve_Vol where ID_EV=:IDE"));
    q.bindInt(QStringLiteral("IDE"), id);
    q.exec();
    q.clear();
    q.add(QStringLiteral("delete from Eventi where ID=:IDE"));
    q.bindInt(QStringLiteral("IDE"), id);
    q.exec();
    CarTabella();
}

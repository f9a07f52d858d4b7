/*
 * Edits or creates one maintenance job of a vehicle. m_fields ties each column to its box and to
 * the save's parameter name. FormShow, run on load, fills the boxes of an existing job.
 * Button1Click, also the window's save, binds the same parameters to an insert carrying the
 * vehicle key or to an update by the job key, then closes.
 */
#include "vehicles/TFoManut.h"

#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Form.h"
#include "platform/Guard.h"
#include "platform/MaskEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vlm;

namespace {

// A cost as the desk writes it: decimal comma, no thousands grouping.
QString spesaText(double v)
{
    // Two decimals with the point turned into a comma: 12.5 becomes 12,50.
    return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}
}  // namespace

TFoManut::TFoManut(QWidget *parent) : RecordWindow(parent)
{
    setObjectName(QStringLiteral("TFoManut"));
    setWindowTitle(QStringLiteral("Manutenzioni"));
    setFixedSize(460, 260);

    Form f(this);
    f.label(QStringLiteral("Tipo"), 20, 23, 110);
    f.label(QStringLiteral("Data intervento "), 20, 57, 110);
    f.label(QStringLiteral("Meccanico"), 20, 91, 110);
    f.label(QStringLiteral("Descriz."), 20, 125, 110);
    f.label(QStringLiteral("Spesa"), 20, 159, 110);
    CbTipo = f.combo("CbTipo", 140, 20, 180, {QStringLiteral("Riparazione "), QStringLiteral("Tagliando")});
    // Text typed in the kind box is not added to its list of kinds.
    CbTipo->setInsertPolicy(QComboBox::NoInsert);
    MaskEdit1 = f.date("MaskEdit1", 140, 54);
    Edit1 = f.edit("Edit1", 140, 88, 300);
    Edit2 = f.edit("Edit2", 140, 122, 300);
    MaskEdit2 = f.mask("MaskEdit2", QString(), 140, 156, 100);
    Button1 = f.button("Button1", QStringLiteral("Salva"), 140, 204, 100, 34);

    // The job's columns, the parameters of its save and its boxes. The date and the cost
    // must be given; the cost is shown with a decimal comma (loaded by hand).
    m_fields
        .converted(QStringLiteral("DATA"), QStringLiteral("DTT"), MaskEdit1, FieldKind::Text,
                   [](const QString &t, bool) { return strToDate(t); })
        .text(QStringLiteral("MECCANICO"), QStringLiteral("MEC"), Edit1)
        .converted(QString(), QStringLiteral("SPE"), MaskEdit2, FieldKind::Float,
                   [](const QString &t, bool) { return strToFloat(t); })
        .text(QStringLiteral("TIPO"), QStringLiteral("TPP"), CbTipo)
        .text(QStringLiteral("DESCRIZIONE"), QStringLiteral("DES"), Edit2);

    on(Button1, &QPushButton::clicked, this, &TFoManut::Button1Click);
}

void TFoManut::FormShow()
{
    // A key below 1 is a new job, so the boxes stay empty.
    if (m_id < 1) return;
    Query q(kDB);
    q.add(QStringLiteral("select * from Manutenzioni where ID=:IDA"));
    q.bindInt(QStringLiteral("IDA"), m_id);
    q.open();
    if (!q.isEmpty()) {
        m_fields.load(q);
        // The cost has no column in m_fields, so it is written back here with a decimal comma, as
        // it would be typed.
        MaskEdit2->setText(spesaText(q.number(QStringLiteral("SPESA"))));
    }
    q.close();
}

void TFoManut::Button1Click()
{
    Query q(kDB);
    if (m_id < 1) {
        q.add(QStringLiteral("insert into Manutenzioni(IDMEZZO,DATA,MECCANICO,SPESA,TIPO,DESCRIZIONE) "
                             "VALUES(:IDM,:DTT,:MEC,:SPE,:TPP,:DES)"));
        // Only an insert needs the vehicle; an update leaves the stored IDMEZZO as it is.
        q.bindInt(QStringLiteral("IDM"), m_mezzo);
    } else {
        q.add(QStringLiteral("update Manutenzioni set DATA=:DTT,MECCANICO=:MEC,SPESA=:SPE,TIPO=:TPP,DESCRIZIONE=:DES "
                             "where ID=:IDA"));
        q.bindInt(QStringLiteral("IDA"), m_id);
    }
    // Binds DTT, MEC, SPE, TPP and DES, which both statements share.
    m_fields.bind(q);
    q.exec();
    markSaved();
    accept();
}

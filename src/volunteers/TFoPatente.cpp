#include "volunteers/TFoPatente.h"

#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Form.h"
#include "platform/Guard.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vlm;

TFoPatente::TFoPatente(QWidget *parent) : RecordWindow(parent)
{
    setObjectName(QStringLiteral("TFoPatente"));
    setWindowTitle(QStringLiteral("FoPatente"));
    setFixedSize(420, 300);

    Form f(this);
    Text1 = f.label("Text1", QString(), 16, 12, 388, 36);
    QFont big = Text1->font();
    big.setPointSize(16);
    big.setBold(true);
    Text1->setFont(big);

    f.label("Label1", QStringLiteral("Patente N°"), 16, 63, 110);
    Edit4 = f.edit("Edit4", 130, 60, 200);
    f.label("Label2", QStringLiteral("Categoria"), 16, 99, 110);
    Edit1 = f.edit("Edit1", 130, 96, 120);
    f.label("Label3", QStringLiteral("Data Esame"), 16, 135, 110);
    Edit2 = f.edit("Edit2", 130, 132, 120);
    f.label("Label4", QStringLiteral("Scadenza"), 16, 171, 110);
    Edit3 = f.edit("Edit3", 130, 168, 120);
    f.label("Label5", QStringLiteral("Stato"), 16, 207, 110);
    ComboBox1 = f.combo("ComboBox1", 130, 204, 200,
                        {QStringLiteral("Valida"), QStringLiteral("Ritirata"), QStringLiteral("Sospesa"),
                         QStringLiteral("Riconsegnata"), QStringLiteral("No Patente")});
    Button1 = f.button("Button1", QStringLiteral("Salva"), 304, 252, 100);
    on(Button1, &QPushButton::clicked, this, &TFoPatente::Button1Click);

    // The boxes are filled by the opener; the dates (both required) and the state (empty is
    // no state) are bound by hand in the save.
    m_fields.text(QString(), QStringLiteral("NOM"), Text1)
        .text(QString(), QStringLiteral("PTE"), Edit1)
        .text(QString(), QStringLiteral("PTN"), Edit4);
}

void TFoPatente::saveRecord() { Button1Click(); }

void TFoPatente::Button1Click()
{
    // Both dates are converted before anything is written.
    const QDate esame = strToDate(Edit2->text());
    const QDate scadenza = strToDate(Edit3->text());
    const QString stato = ComboBox1->currentText();

    Query q(vlm::kDB);
    q.add(QStringLiteral("Update volontari set NOME=:NOM,PATVLM=:PTE,PATVLMN=:PTN,ESAMEPATVLM=:DTE,SCADPATVLM=:DTS,"
                         "STATOPATVLM=:STP where ID=:IDV"));
    m_fields.bind(q);
    q.bindDate(QStringLiteral("DTE"), esame);
    q.bindDate(QStringLiteral("DTS"), scadenza);
    q.bindInt(QStringLiteral("IDV"), m_idv);
    // An empty state stays "no state" (NULL), so that the person is still listed under
    // "No Patente" and no empty licence state appears among the list's choices.
    if (stato.trimmed().isEmpty()) q.bindNull(QStringLiteral("STP"));
    else q.bindText(QStringLiteral("STP"), stato);
    q.exec();
    markSaved();
}

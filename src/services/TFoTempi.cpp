#include "services/TFoTempi.h"

#include "platform/Db.h"
#include "platform/Guard.h"
#include "platform/Form.h"
#include "platform/MaskEdit.h"

#include <QLabel>

using namespace vlm;

TFoTempi::TFoTempi(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFoTempi"));
    setWindowTitle(QStringLiteral("Tempi servizio"));
    setFixedSize(330, 270);

    Form f(this, 24);
    Label1 = f.label(QStringLiteral("Orari Servizio "), 24, 12, 150, 26);
    QFont big = Label1->font();
    big.setPointSize(12);
    big.setBold(true);
    Label1->setFont(big);
    Label2 = f.label(QString(), 180, 12, 120, 26);
    Label2->setFont(big);

    // Times of the service to the second.
    const QString mask = QStringLiteral("!90:00:00;1;_");
    f.label(QStringLiteral("Ora Partenza"), 24, 55, 150, 18);
    MaskEdit1 = f.mask("MaskEdit1", mask, 180, 52, 90);
    f.label(QStringLiteral("Arrivo Obbiettivo"), 24, 87, 150, 18);
    MaskEdit2 = f.mask("MaskEdit2", mask, 180, 84, 90);
    f.label(QStringLiteral("Partenza Obbiettivo"), 24, 119, 150, 18);
    MaskEdit3 = f.mask("MaskEdit3", mask, 180, 116, 90);
    f.label(QStringLiteral("Arrivo Destinazione"), 24, 151, 150, 18);
    MaskEdit4 = f.mask("MaskEdit4", mask, 180, 148, 90);
    f.label(QStringLiteral("Libero Operativo"), 24, 183, 150, 18);
    MaskEdit5 = f.mask("MaskEdit5", mask, 180, 180, 90);
    f.label(QStringLiteral("Rientro in sede "), 24, 215, 150, 18);
    MaskEdit6 = f.mask("MaskEdit6", mask, 180, 212, 90);
}

void TFoTempi::setServizio(qint64 id, const QString &numero)
{
    m_id = id;
    Label2->setText(numero);
}

void TFoTempi::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    guard([this] { FormShow(); });
}

void TFoTempi::FormShow()
{
    Query q(vlm::kDB);
    q.add(QStringLiteral("select OraPS,OraAO,OraPO,OraAD,OraLO,OraRS from servizi where ID=") + QString::number(m_id));
    q.open();
    const std::pair<MaskEdit *, const char *> boxes[] = {{MaskEdit1, "OraPS"}, {MaskEdit2, "OraAO"},
                                                         {MaskEdit3, "OraPO"}, {MaskEdit4, "OraAD"},
                                                         {MaskEdit5, "OraLO"}, {MaskEdit6, "OraRS"}};
    for (const auto &[box, col] : boxes) {
        const QString t = q.isEmpty() ? QString() : q.str(QString::fromLatin1(col));
        box->setText(t.isEmpty() ? QStringLiteral("00:00:00") : t);
    }
    q.close();
}

/*
 * A dialog that shows the six recorded times of one service, each in a masked hh:mm:ss box, with
 * the service number in a bold heading. setServizio has to set the key before the dialog is shown,
 * because every show reads the service row by that key and fills the boxes again.
 */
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
    // Each row holds a reference to a member pointer, so assigning r.box in the loop below sets
    // MaskEdit1 to MaskEdit6.
    const struct {
        MaskEdit *&box;
        const char *name;
        QString caption;
    } rows[] = {{MaskEdit1, "MaskEdit1", QStringLiteral("Ora Partenza")},
                {MaskEdit2, "MaskEdit2", QStringLiteral("Arrivo Obbiettivo")},
                {MaskEdit3, "MaskEdit3", QStringLiteral("Partenza Obbiettivo")},
                {MaskEdit4, "MaskEdit4", QStringLiteral("Arrivo Destinazione")},
                {MaskEdit5, "MaskEdit5", QStringLiteral("Libero Operativo")},
                {MaskEdit6, "MaskEdit6", QStringLiteral("Rientro in sede ")}};
    // Rows start at y 52 and step by 32, so the six boxes sit at 52, 84, 116, 148, 180 and 212;
    // each caption is 3 pixels lower to line up with its box.
    int y = 52;
    for (const auto &r : rows) {
        f.label(r.caption, 24, y + 3, 150, 18);
        r.box = f.mask(r.name, mask, 180, y, 90);
        y += 32;
    }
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
        // With no service row, or an empty column, a box shows 00:00:00 instead of staying blank.
        const QString t = q.isEmpty() ? QString() : q.str(QString::fromLatin1(col));
        box->setText(t.isEmpty() ? QStringLiteral("00:00:00") : t);
    }
    q.close();
}

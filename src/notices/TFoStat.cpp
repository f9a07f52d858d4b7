/*
 * Builds the statistics dialog as a fixed 330 by 170 layout of labelled controls: a type combo
 * box, two date boxes and a "Crea" button. The constructor only places them; it connects no signal
 * and adds no items to the combo.
 */
#include "notices/TFoStat.h"

#include "platform/Form.h"
#include "platform/MaskEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace vlm;

TFoStat::TFoStat(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFoStat"));
    setWindowTitle(QStringLiteral("Statistiche"));
    setFixedSize(330, 170);

    Form f(this, 24);
    Label1 = f.label(QStringLiteral("Tipo"), 16, 18, 50, 21);
    ComboBox1 = f.combo("ComboBox1", 70, 16, 240);
    ComboBox1->setEditText(QStringLiteral("ComboBox1"));
    Label2 = f.label(QStringLiteral("Dal:"), 16, 56, 50, 21);
    MaskEdit1 = f.date("MaskEdit1", 70, 54);
    Label3 = f.label(QStringLiteral("Dal:"), 16, 92, 50, 21);
    MaskEdit2 = f.date("MaskEdit2", 70, 90);
    Button1 = f.button("Button1", QStringLiteral("Crea"), 210, 126, 100, 30);
}

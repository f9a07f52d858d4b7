/*
 * A small fixed-size dialog asks for a period (Dal, Al) and a step in days (Ogni, preset to 1).
 * Salva records that it was pressed and closes, and the caller then reads the boxes and salvato()
 * after the modal run.
 */
#include "services/TFoRipeti.h"

#include "platform/Guard.h"
#include "platform/Form.h"
#include "platform/MaskEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vlm;

TFoRipeti::TFoRipeti(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFoRipeti"));
    setWindowTitle(QStringLiteral("Servizi Ripetibili"));
    setFixedSize(280, 180);

    Form f(this, 24);
    f.label(QStringLiteral("Dal"), 24, 23, 40, 18);
    MaskEdit1 = f.date("MaskEdit1", 72, 20);
    f.label(QStringLiteral("Al"), 24, 59, 40, 18);
    MaskEdit2 = f.date("MaskEdit2", 72, 56);
    f.label(QStringLiteral("Ogni"), 24, 95, 40, 18);
    Edit1 = f.edit("Edit1", 72, 92, 50);
    Edit1->setText(QStringLiteral("1"));
    f.label(QStringLiteral("GG"), 130, 95, 30, 18);

    // Enter in a box saves.
    Button1 = f.button("Button1", QStringLiteral("Salva"), 160, 130, 96);
    Button1->setAutoDefault(true);
    on(Button1, &QPushButton::clicked, this, &TFoRipeti::Button1Click);
}

void TFoRipeti::Button1Click()
{
    // This flag is set before accept so that the caller can tell Salva apart from any other way of
    // closing the dialog.
    m_salvato = true;
    accept();
}

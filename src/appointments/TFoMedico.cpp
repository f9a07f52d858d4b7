/*
 * Edits one specialist's name, speciality, state and notes. The opener sets the key and fills the
 * boxes before showing the window; "Salva" and saveRecord both run Button1Click, which writes the
 * boxes through m_fields into an UPDATE of the row whose ID is m_id, or into an INSERT when m_id
 * is 0.
 */
#include "appointments/TFoMedico.h"

#include "platform/Db.h"
#include "platform/Form.h"
#include "platform/Guard.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace vlm;


TFoMedico::TFoMedico(QWidget *parent) : RecordWindow(parent)
{
    setObjectName(QStringLiteral("TFoMedico"));
    setWindowTitle(QStringLiteral("Dati Professionista"));
    setFixedSize(440, 330);

    Form f(this);
    Label1 = f.label(QStringLiteral("Professionista"), 16, 19, 120);
    Label2 = f.label(QStringLiteral("Specializzazione"), 16, 55, 120);
    Label3 = f.label(QStringLiteral("Stato"), 16, 91, 120);
    Label4 = f.label(QStringLiteral("Informazioni"), 16, 127, 120);

    Edit1 = f.edit("Edit1", 140, 16, 280);
    // Name and speciality are capped at 40 characters.
    Edit1->setMaxLength(40);
    Edit2 = f.edit("Edit2", 140, 52, 280);
    Edit2->setMaxLength(40);
    ComboBox1 = f.combo("ComboBox1", 140, 88, 160, {QStringLiteral("ATTIVO"), QStringLiteral("DISMESSO")});
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // The opener overrides this default with setEditText.
    ComboBox1->setCurrentIndex(0);
    Memo1 = f.memo("Memo1", 140, 124, 280, 130);
    Button1 = f.button("Button1", QStringLiteral("Salva"), 140, 272, 100, 36);

    // The specialist's columns and the parameters of its save; the opener fills the boxes.
    m_fields.text(QStringLiteral("Nome"), QStringLiteral("NOM"), Edit1)
        .text(QStringLiteral("Specializzazione"), QStringLiteral("SPE"), Edit2)
        .text(QStringLiteral("Stato"), QStringLiteral("STA"), ComboBox1)
        .text(QStringLiteral("Note"), QStringLiteral("NOT"), Memo1);

    on(Button1, &QPushButton::clicked, this, &TFoMedico::Button1Click);
}

void TFoMedico::Button1Click()
{
    Query q(kDB);
    // A nonzero key means the specialist already exists and its row is overwritten.
    if (m_id != 0) {
        q.add(QStringLiteral("UPDATE Medici SET Nome=:NOM,Specializzazione=:SPE,Stato=:STA,Note=:NOT where ID=:ID"));
        q.bindInt(QStringLiteral("ID"), m_id);
    } else {
        q.add(QStringLiteral("INSERT INTO Medici(Nome,Specializzazione,Stato,Note) VALUES(:NOM,:SPE,:STA,:NOT)"));
    }
    // Binding comes after the statement text, since both statements name the same four parameters
    // NOM, SPE, STA and NOT.
    m_fields.bind(q);
    // The window stays open: keep the new key so that a second "Salva" corrects this
    // specialist instead of storing another one.
    if (m_id == 0) m_id = insertWithKey(q);
    else q.exec();
    // Runs after either the update or the insert.
    markSaved();
}

/*
 * The record of one article: code, name, description, maker, EAN and minimum stock in boxes,
 * beside a large quantity label. carica reads the article by key into the boxes and keeps the key;
 * Salva writes the boxes back, updating that key or inserting a new row; Cancella deletes the row
 * by key after asking and closes the dialog. The field list pairs each column with its save
 * parameter and its box, so reading and writing use the same columns.
 */
#include "stock/TFoFarma.h"

#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Form.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vlm;


TFoFarma::TFoFarma(QWidget *parent) : RecordWindow(parent)
{
    setObjectName(QStringLiteral("TFoFarma"));
    setWindowTitle(QStringLiteral("Scheda Materiale"));
    setFixedSize(520, 330);

    // Each box takes no more than its column holds.
    Form f(this);
    f.label(QStringLiteral("Codice"), 16, 19, 110)->setBuddy(Edit1 = f.edit("Edit1", 130, 16, 160));
    f.label(QStringLiteral("Nome"), 16, 55, 110)->setBuddy(Edit2 = f.edit("Edit2", 130, 52, 370));
    f.label(QStringLiteral("Decrizione"), 16, 91, 110)->setBuddy(Edit3 = f.edit("Edit3", 130, 88, 370));
    f.label(QStringLiteral("Produttore"), 16, 127, 110)->setBuddy(Edit4 = f.edit("Edit4", 130, 124, 370));
    f.label(QStringLiteral("Codice EAN"), 16, 163, 110)->setBuddy(Edit6 = f.edit("Edit6", 130, 160, 220));
    // The minimum stock box sits left of the two quantity labels placed on the same row.
    f.label(QStringLiteral("Scorta Minima"), 16, 199, 110)->setBuddy(Edit5 = f.edit("Edit5", 130, 196, 80));
    Edit1->setMaxLength(50);
    Edit2->setMaxLength(100);
    Edit3->setMaxLength(255);
    Edit4->setMaxLength(100);
    Edit6->setMaxLength(30);
    // Eleven characters hold any signed 32-bit number, e.g. -2147483648.
    Edit5->setMaxLength(11);

    LabelQta = f.label("LabelQta", QStringLiteral("Q.ta"), 240, 199, 40);
    LabelValore = f.label("LabelValore", QStringLiteral("Q.ta"), 290, 190, 200, 40);
    QFont big = LabelValore->font();
    big.setPointSize(20);
    big.setBold(true);
    LabelValore->setFont(big);

    Button1 = f.button("Button1", QStringLiteral("Salva"), 130, 270, 110, 34);
    Button2 = f.button("Button2", QStringLiteral("Cancella"), 390, 270, 110, 34);

    // The article's columns, the parameters of its save and its boxes. The minimum stock
    // must be a number.
    m_fields.text(QStringLiteral("CODICE"), QStringLiteral("COD"), Edit1)
        .text(QStringLiteral("NOME"), QStringLiteral("NOM"), Edit2)
        .text(QStringLiteral("DESCRIZIONE"), QStringLiteral("DES"), Edit3)
        .text(QStringLiteral("PRODUTTORE"), QStringLiteral("PRO"), Edit4)
        .converted(QStringLiteral("SCORTA"), QStringLiteral("SCM"), Edit5, FieldKind::Int,
                   [](const QString &t, bool) { return strToInt(t); })
        .text(QStringLiteral("EAN"), QStringLiteral("EAN"), Edit6);

    on(Button1, &QPushButton::clicked, this, &TFoFarma::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TFoFarma::Button2Click);
}

void TFoFarma::carica(qint64 id)
{
    Query q(kDB);
    q.add(QStringLiteral("select * from Farmaci where ID=:IDF"));
    q.bindInt(QStringLiteral("IDF"), id);
    q.open();
    m_fields.load(q);
    // A key that finds no article leaves 0, so the next Salva inserts a new article instead of
    // updating.
    m_id = q.isEmpty() ? 0 : q.integer(QStringLiteral("ID"));
    q.close();
}

// Writes the article. A new one learns its key from the insert, so that saving again
// updates it instead of storing the article twice.
void TFoFarma::Button1Click()
{
    Query q(kDB);
    if (m_id != 0) {
        q.add(QStringLiteral("update Farmaci set codice=:COD,Nome=:NOM,Descrizione=:DES,PRODUTTORE=:PRO,SCORTA=:SCM,EAN=:EAN where ID=:IDN"));
        q.bindInt(QStringLiteral("IDN"), m_id);
    } else {
        q.add(QStringLiteral("insert into Farmaci(Codice,Nome,Descrizione,PRODUTTORE,SCORTA,EAN) values(:COD,:NOM,:DES,:PRO,:SCM,:EAN)"));
    }
    // IDN is bound above only for the update; bind fills the six shared parameters for either
    // statement.
    m_fields.bind(q);
    if (m_id == 0) m_id = insertWithKey(q);
    else q.exec();
    markSaved();
}

void TFoFarma::Button2Click()
{
    // Answering no leaves the article and the dialog as they are.
    if (!ask(QStringLiteral("Cancellazione"), QStringLiteral("Sei sicuro di voler cancellare l'articolo"))) return;
    Query q(kDB);
    q.add(QStringLiteral("delete from Farmaci where ID=:IDF"));
    q.bindInt(QStringLiteral("IDF"), m_id);
    q.exec();
    // The dialog closes as accepted only after the delete has run.
    accept();
}

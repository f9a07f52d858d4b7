/*
 * Records one stock movement for an article, using keys the caller sets: the article, the operator
 * and, for unloads, the lot. Showing the dialog puts the cursor in the quantity box. Saving, by
 * the button or through the window's own save, goes to Button2Click. It chooses unload or load
 * from the sign of the quantity, writes the movement and the article's stock total in separate
 * queries, and then closes.
 */
#include "stock/TFoLotto.h"

#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Guard.h"
#include "platform/MaskEdit.h"
#include "stock/Lotti.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vlm;


TFoLotto::TFoLotto(QWidget *parent) : RecordWindow(parent)
{
    setObjectName(QStringLiteral("TFoLotto"));
    setWindowTitle(QStringLiteral("Carico Materiale"));
    setFixedSize(430, 250);

    Form f(this);
    Edit1 = f.edit("Edit1", 110, 16, 300);
    // The article comes from the caller's key, so this box only shows it.
    Edit1->setEnabled(false);
    f.label(QStringLiteral("Articolo"), 16, 19, 90)->setBuddy(Edit1);
    MaskEdit1 = f.date("MaskEdit1", 110, 56, 110);
    f.label(QStringLiteral("Scadenza"), 16, 59, 90)->setBuddy(MaskEdit1);
    Edit2 = f.edit("Edit2", 110, 96, 300);
    Edit2->setMaxLength(100);
    f.label(QStringLiteral("Lotto"), 16, 99, 90)->setBuddy(Edit2);
    MaskEdit2 = f.mask("MaskEdit2", QStringLiteral("#####"), 110, 136, 80);
    f.label(QStringLiteral("Quantità"), 16, 139, 90)->setBuddy(MaskEdit2);
    Button1 = f.button("Button1", QStringLiteral("Annulla"), 110, 190, 120, 36);
    Button2 = f.button("Button2", QStringLiteral("Salva"), 290, 190, 120, 36);

    // "Annulla" says so itself: it closes without asking.
    connect(Button1, &QPushButton::clicked, this, &RecordWindow::closeDiscarding);
    on(Button2, &QPushButton::clicked, this, &TFoLotto::Button2Click);
}

void TFoLotto::FormShow()
{
    // Called on load: the quantity gets the focus, with the cursor at the start of the five-digit
    // mask.
    MaskEdit2->setFocus();
    MaskEdit2->setCursorPosition(0);
}

// A negative quantity is taken out of the lot the dialog was opened on; zero or more is
// a new lot, after a confirmation. Both need an article, and an unload needs a lot of that
// article holding at least as much as is taken.
void TFoLotto::Button2Click()
{
    // Empty or unreadable text counts as 0, which takes the load branch below.
    const qint64 qta = strToIntDef(MaskEdit2->text().trimmed(), 0);
    const QDate scadenza = strToDate(MaskEdit1->text());

    if (qta < 0) {
        // The check gets the pieces as a positive count: a quantity of -3 asks whether 3 can come
        // out of lot m_idl.
        if (!scaricoPossibile(m_idf, m_idl, -qta)) return;
        Query q(kDB);
        // The movement keeps the negative quantity and points to the lot it was taken from through
        // IDM.
        q.add(QStringLiteral("insert into Movimenti(IDF,IDV,QUANTITA,RIFE,SCADENZA,IDM) VALUE(:IDF,:IDV,:QTN,:RIF,:SCA,:IDM)"));
        q.bindInt(QStringLiteral("IDF"), m_idf);
        q.bindInt(QStringLiteral("IDV"), m_idv);
        q.bindInt(QStringLiteral("QTN"), qta);
        q.bindText(QStringLiteral("RIF"), Edit2->text().trimmed());
        q.bindDate(QStringLiteral("SCA"), scadenza);
        q.bindInt(QStringLiteral("IDM"), m_idl);
        q.exec();

        q.clear();
        // Adding the negative quantity lowers the article's stock: -3 takes 3 off.
        q.add(QStringLiteral("Update Farmaci set QUANTITA=QUANTITA+:QUA where ID=:IDFA"));
        q.bindInt(QStringLiteral("QUA"), qta);
        q.bindInt(QStringLiteral("IDFA"), m_idf);
        q.exec();

        q.clear();
        // The lot's used count rises by the pieces taken, +3 for a quantity of -3.
        q.add(QStringLiteral("Update Movimenti set Q_USATA=Q_USATA+:QUA where ID=:IDL"));
        q.bindInt(QStringLiteral("QUA"), -qta);
        q.bindInt(QStringLiteral("IDL"), m_idl);
        q.exec();
        markSaved();
        accept();
        return;
    }

    if (m_idf <= 0) {
        messageBox(QStringLiteral("Errore"), QStringLiteral("Nessun articolo selezionato"), QMessageBox::Warning);
        return;
    }
    if (!ask(QStringLiteral("Carico"), QStringLiteral("Sei sicuro di voler caricare questo lotto ?"))) return;
    Query q(kDB);
    // A load row has no IDM and no used count of its own: it is itself the new lot, with the
    // expiry and the lot reference typed.
    q.add(QStringLiteral("INSERT INTO Movimenti(IDF,IDV,SCADENZA,RIFE,QUANTITA) VALUES(:IDF,:IDV,:SCA,:RIF,:QUA)"));
    q.bindInt(QStringLiteral("IDF"), m_idf);
    q.bindInt(QStringLiteral("IDV"), m_idv);
    q.bindDate(QStringLiteral("SCA"), scadenza);
    q.bindText(QStringLiteral("RIF"), Edit2->text());
    q.bindInt(QStringLiteral("QUA"), qta);
    q.exec();

    q.clear();
    // The stock total rises by the loaded quantity; a quantity of 0 stores an empty lot and leaves
    // the total unchanged.
    q.add(QStringLiteral("UPDATE Farmaci SET QUANTITA=QUANTITA+:QUA WHERE ID=:IDF"));
    q.bindInt(QStringLiteral("QUA"), qta);
    q.bindInt(QStringLiteral("IDF"), m_idf);
    q.exec();
    markSaved();
    accept();
}

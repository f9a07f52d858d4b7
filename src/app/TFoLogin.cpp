#include "app/TFoLogin.h"

#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Guard.h"
#include "platform/MaskEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

TFoLogin::TFoLogin(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFoLogin"));
    setWindowTitle(QStringLiteral("Login"));
    setFixedSize(260, 110);

    vlm::Form f(this, 24);
    Label1 = f.label(QStringLiteral("Utente "), 16, 20, 70, 21);
    Edit1 = f.edit("Edit1", 96, 18, 145);
    Label2 = f.label(QStringLiteral("Password"), 16, 60, 70, 21);
    MaskEdit1 = f.mask("MaskEdit1", QString(), 96, 58, 145);  // no mask: any password
    MaskEdit1->setEchoMode(QLineEdit::Password);
    MaskEdit1->installEventFilter(this);

    Edit1->setFocus();
}

bool TFoLogin::eventFilter(QObject *o, QEvent *e)
{
    if (o == MaskEdit1 && !m_checked) {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                vlm::guard([this] { MaskEdit1Exit(); });
                return true;
            }
        } else if (e->type() == QEvent::FocusOut) {
            // Leaving the box for another control checks; the window losing the focus
            // (closing, a message box) does not.
            const Qt::FocusReason r = static_cast<QFocusEvent *>(e)->reason();
            if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason
                || r == Qt::ShortcutFocusReason || r == Qt::OtherFocusReason)
                vlm::guard([this] { MaskEdit1Exit(); });
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFoLogin::MaskEdit1Exit()
{
    if (m_checked) return;
    m_checked = true;
    // Whatever happens below, the dialog closes once the check has run.
    struct Closer {
        TFoLogin *d;
        ~Closer() { d->accept(); }
    } closer{this};

    vlm::Query q(vlm::kDB);
    q.add(QStringLiteral("select password,ID,LivelloF+(LivelloM*10)+(LivelloS*100)+(LivelloV*1000)+(LivelloA*10000)+(LivelloP*100000) Livello,Nome from volontari where UPPER(utente)=UPPER(:UTT)"));
    q.bindText(QStringLiteral("UTT"), Edit1->text().trimmed());
    try {
        q.open();
    } catch (...) {
        vlm::disconnect(vlm::kDB);
        m_id = -1;
        throw;
    }
    if (q.isEmpty()) {
        q.close();
        vlm::messageBox(QStringLiteral("Errore"), QStringLiteral("Utente non riconosciuto"), QMessageBox::Critical);
        vlm::disconnect(vlm::kDB);
        m_id = -1;
        return;
    }
    if (q.str(QStringLiteral("password")).trimmed() == MaskEdit1->text().trimmed()) {
        m_id = q.integer(QStringLiteral("ID"));
        m_livello = q.integer(QStringLiteral("Livello"));
        m_nome = q.str(QStringLiteral("Nome"));
        q.close();
        vlm::disconnect(vlm::kDB);
    } else {
        q.close();
        vlm::disconnect(vlm::kDB);
        vlm::messageBox(QStringLiteral("Errore"), QStringLiteral("Password non riconosciuta"), QMessageBox::Critical);
        m_id = -1;
    }
}

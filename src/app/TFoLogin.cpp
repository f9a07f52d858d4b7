#include "app/TFoLogin.h"

#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Guard.h"
#include "platform/MaskEdit.h"
#include "platform/Password.h"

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

    // An empty login name is nobody's: a person imported without one is not a user.
    const QString utente = Edit1->text().trimmed();
    if (utente.isEmpty()) {
        vlm::messageBox(QStringLiteral("Errore"), QStringLiteral("Utente non riconosciuto"), QMessageBox::Critical);
        vlm::disconnect(vlm::kDB);
        m_id = -1;
        return;
    }

    vlm::Query q(vlm::kDB);
    q.add(QStringLiteral("select password,ID,LivelloF+(LivelloM*10)+(LivelloS*100)+(LivelloV*1000)+(LivelloA*10000)+(LivelloP*100000) Livello,Nome from volontari where UPPER(utente)=UPPER(:UTT)"));
    q.bindText(QStringLiteral("UTT"), utente);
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
    // The stored password is a hash; one stored by an older program is still the text
    // itself, which logs in once when equal and is then replaced by its hash. An empty
    // one is no password: that person logs in only silently, on his own workstation.
    const QString stored = q.str(QStringLiteral("password"));
    const QString typed = MaskEdit1->text().trimmed();
    const qint64 id = q.integer(QStringLiteral("ID"));
    const qint64 livello = q.integer(QStringLiteral("Livello"));
    const QString nome = q.str(QStringLiteral("Nome"));
    q.close();
    if (!vlm::password::matches(stored.trimmed(), typed)) {
        vlm::disconnect(vlm::kDB);
        vlm::messageBox(QStringLiteral("Errore"), QStringLiteral("Password non riconosciuta"), QMessageBox::Critical);
        m_id = -1;
        return;
    }
    if (!vlm::password::isHash(stored.trimmed())) {
        try {
            storeHash(id, stored, typed);
        } catch (...) {
            vlm::disconnect(vlm::kDB);
            m_id = -1;
            throw;
        }
    }
    m_id = id;
    m_livello = livello;
    m_nome = nome;
    vlm::disconnect(vlm::kDB);
}

void TFoLogin::storeHash(qint64 id, const QString &plain, const QString &typed)
{
    // Only the plain text just checked is replaced, byte for byte (a binary collation
    // without padding: the column's own compares ignore case and trailing blanks): a
    // password another desk set meanwhile stays as that desk stored it.
    vlm::Query u(vlm::kDB);
    u.add(QStringLiteral("update volontari set Password=:PSS where ID=:IDV and Password COLLATE utf8mb4_nopad_bin=:OLD"));
    u.bindText(QStringLiteral("PSS"), vlm::password::hash(typed));
    u.bindInt(QStringLiteral("IDV"), id);
    u.bindText(QStringLiteral("OLD"), plain);
    u.exec();
}

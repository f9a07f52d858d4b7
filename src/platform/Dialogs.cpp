/*
 * Runs every dialog of the program modally as a real Qt widget. Message boxes all pass through
 * execMessageBox, which keeps two process-wide counters: boxes ever run and boxes open now. Open
 * and save dialogs share one non-native builder that returns the chosen path, or an empty string
 * when the user cancels. showModal only sets application modality before exec.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>

namespace vlm {

namespace {
// Only ever grows, so comparing two readings tells whether any box ran in between.
quint64 g_boxesRun = 0;
int g_boxesOpen = 0;
}  // namespace

int execMessageBox(QMessageBox &box)
{
    // Counted before exec, because the box's activation may already reach other windows that read
    // these counters.
    ++g_boxesRun;  // before it shows: its activation may reach the other windows at once
    ++g_boxesOpen;
    // The guard lowers the open count when the scope ends, including when exec exits by an
    // exception.
    struct Closed {
        ~Closed() { --g_boxesOpen; }
    } closed;
    return box.exec();
}

quint64 messageBoxesRun() { return g_boxesRun; }
int messageBoxesOpen() { return g_boxesOpen; }

QMessageBox::StandardButton messageBox(const QString &caption, const QString &text, QMessageBox::Icon icon,
                                       QMessageBox::StandardButtons buttons)
{
    // With no active window the parent is null and the box is a top-level window.
    QMessageBox box(icon, caption, text, buttons, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setWindowModality(Qt::ApplicationModal);
    return static_cast<QMessageBox::StandardButton>(execMessageBox(box));
}

void showMessage(const QString &text)
{
    messageBox(QApplication::applicationDisplayName(), text, QMessageBox::NoIcon, QMessageBox::Ok);
}

bool ask(const QString &caption, const QString &text)
{
    return messageBox(caption, text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

static QString fileDialog(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                          QFileDialog::AcceptMode mode)
{
    QFileDialog dlg(parent, caption, dir, filter);
    dlg.setObjectName(QStringLiteral("OpenDialog1"));
    // Non-native, so the dialog is a Qt widget a test can find and answer; a native one would not
    // be.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setAcceptMode(mode);
    // Opening requires an existing file; saving accepts any name, new or existing.
    dlg.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dlg.setWindowModality(Qt::ApplicationModal);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
    return dlg.selectedFiles().first();
}

QString openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    return fileDialog(parent, caption, dir, filter, QFileDialog::AcceptOpen);
}

QString saveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    return fileDialog(parent, caption, dir, filter, QFileDialog::AcceptSave);
}

int showModal(QDialog *dlg)
{
    dlg->setWindowModality(Qt::ApplicationModal);
    return dlg->exec();
}

}  // namespace vlm

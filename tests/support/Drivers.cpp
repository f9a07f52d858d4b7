#include "support/Drivers.h"

#include "platform/GridTable.h"
#include "support/Answerer.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTest>

namespace vlmtest {

QStringList column(const vlm::GridTable *t, const QString &field)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r) out << t->text(r, field);
    return out;
}

QStringList items(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

QStringList items(const QListWidget *l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}

QString pdfText(const QString &path, int page)
{
    QProcess p;
    QStringList args{QStringLiteral("-layout")};
    if (page > 0) args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << path << QStringLiteral("-");
    p.start(QStringLiteral("pdftotext"), args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

void pickFile(Answerer &a, const QString &path, bool goneBeforeReading)
{
    a.onDialog(QStringLiteral("OpenDialog1"), [path, goneBeforeReading](QWidget *w) {
        auto *d = static_cast<QFileDialog *>(w);
        if (path.isEmpty()) {
            d->reject();
            return;
        }
        // The dialog opened in the file's folder and the bare name typed: a whole path in the
        // name box would be read as a list of names where a folder's name has a double quote.
        d->setDirectory(QFileInfo(path).absolutePath());
        auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(QFileInfo(path).fileName());
        static_cast<QDialog *>(d)->accept();  // QFileDialog::accept, through the virtual call
        // Say why when the dialog refused the name, instead of leaving it to be closed as unexpected.
        QVERIFY2(!d->isVisible(), qPrintable(QStringLiteral("file dialog still open: %1 in %2")
                                                 .arg(d->selectedFiles().join(QLatin1Char(',')), d->directory().path())));
        if (goneBeforeReading) QFile::remove(path);
    });
}

}  // namespace vlmtest

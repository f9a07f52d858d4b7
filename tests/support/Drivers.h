#pragma once
#include <QStringList>

class QComboBox;
class QListWidget;
namespace vlm {
class GridTable;
}

// What the windows show, read as a user reads it, and the answer to the file-open dialog:
// the small drivers most test programs need.
namespace vlmtest {

class Answerer;

// The display texts of one field of a grid table, row by row.
QStringList column(const vlm::GridTable *t, const QString &field);

// The texts of a drop-down's items, or of a list's, in their order.
QStringList items(const QComboBox *c);
QStringList items(const QListWidget *l);

// The text of a PDF file as pdftotext lays it out (-layout): the whole document, or only
// the page given (counted from 1).
QString pdfText(const QString &path, int page = 0);

// Answers the next file-open dialog with a path as a user would: the dialog turned to the
// file's folder, the file's name typed into its name box. An empty path cancels the dialog. goneBeforeReading: the file is removed as soon as the
// dialog has accepted it, before the program can read it.
void pickFile(Answerer &a, const QString &path, bool goneBeforeReading = false);

}  // namespace vlmtest

#pragma once
#include <QString>
#include <QStringList>

// The comma- and semicolon-separated files the volunteer list reads and writes: the
// contacts file of Google Contacts (read back from the same positions the export writes)
// and the volunteer export of the national portal Quarvo.
namespace vlm::contacts {

// The lines of a file's text. A line ends at a line feed outside double quotes (a double
// quote switches "inside" on and off; a line feed inside quotes belongs to the line); the
// carriage return of a CR LF line end is no part of the line. A last line without a line
// feed is a line too.
QStringList lines(const QString &text);

// A Google line's fields: cut at each comma outside double quotes; the quotes stay in
// the texts.
QStringList googleFields(const QString &line);
// A Quarvo line's fields: cut at every semicolon, quotes or not.
QStringList quarvoFields(const QString &line);

// A field's value: trimmed and, when it stands between double quotes, without them and
// with its doubled quotes single again ("\"Via Roma, 1\"" -> "Via Roma, 1").
QString value(const QString &field);

// The two mobile numbers of Google's phone field: "333 1 ::: 347 2" holds two (the text
// before the first colon, and from the third character after it, at most 15).
struct Phones {
    QString first;
    QString second;
};
Phones phones(const QString &field);

// A name stored as surname, blank, given name, in the export's two columns: the surname
// with its blank, and the rest from the blank on (at most 30 characters). A name without a
// blank is all surname.
QString familyName(const QString &nome);
QString givenName(const QString &nome);

// The export's header: the 59 column names of Google Contacts' layout.
const QStringList &header();

// One cell of the export (RFC 4180): a value holding a comma, a double quote or a line
// break, or one the layout always quotes, stands between double quotes with its own
// quotes doubled; any other value as it is.
QString cell(const QString &value, bool quoted = false);

}  // namespace vlm::contacts

#pragma once
#include <QString>

class QSqlError;

// What an error box and the log may say of a server error: the server's own line, never the
// data of a row. A statement's text, the values bound to it and what the server quotes of
// them (the key that is already there, a value that is no number, the statement near a
// syntax error) stay out: they hold names, logins, passwords and tax codes.
namespace vlm {

// Characters of the server's text that are kept; the rest is cut.
constexpr int kServerTextMax = 300;

// The server's error line: "Errore <code> del server: <text>" (the text alone when there
// is no code), with every value the server quotes from the data replaced by "…" (names of
// keys, columns and tables stay) and the text cut to kServerTextMax characters.
QString serverErrorLine(int code, const QString &serverText);
// The same for an error of the driver: the server's number and words (the driver's own
// words when the server said nothing), never the statement or its values.
QString serverErrorLine(const QSqlError &e);

// The server's text alone, values taken out and cut, as serverErrorLine uses it.
QString withoutValues(const QString &serverText);

// What a statement does and to what, with none of its values: "INSERT INTO volontari",
// "UPDATE Dati", "CREATE TABLE servizi". For naming the statement of a script that failed.
QString statementHead(const QString &sql);

}  // namespace vlm

#pragma once
#include <QDate>
#include <QTime>
#include <QString>

// Text conversions as the windows use them. Dates in controls are dd/mm/yyyy texts; the
// strict conversions throw DbError (shown by the error guard) on a text that is no date
// or no number, the ...Def ones give the default instead.
namespace vlm {

QDate strToDate(const QString &text);             // "25/12/2026" -> date; throws
bool isDateText(const QString &text);
QString dateToStr(const QDate &d);                // dd/mm/yyyy, empty for an invalid date
qint64 strToInt(const QString &text);             // throws
// A time of day typed as h:mm or h:mm:ss; a blank left by a one-digit hour ("8 :30") is
// allowed. Anything else throws the conversion error.
QTime strToTime(const QString &text);
qint64 strToIntDef(const QString &text, qint64 def);
double strToFloat(const QString &text);           // accepts , or . as decimal mark; throws

// A typed or imported text bound into a `like` pattern is looked for as it stands: its own
// % and _ are no wildcards. likeLiteral escapes \ % and _ with a backslash, the escape
// character `like` uses by default (the session's sql_mode, set when a connection opens,
// leaves NO_BACKSLASH_ESCAPES out), so the statements need no `escape` clause.
QString likeLiteral(const QString &text);
// "%" + likeLiteral(text) + "%": the rows whose column contains the text.
QString likeContains(const QString &text);
// yyyy-mm-dd cut by position from a dd/mm/yyyy text (characters 7-10, 4-5, 1-2).
QString serverDateText(const QString &ddmmyyyy);
// Day 0 of the date system, 30/12/1899: the date an empty date reads as. Given by its
// Julian day so that it is a compile-time constant.
inline constexpr QDate kDayZero = QDate::fromJulianDay(2415019);
// Days counted from kDayZero.
QDate dateFromSerial(qint64 days);
qint64 serialFromDate(const QDate &d);

// Sunday = 1 ... Saturday = 7.
int dayOfWeek(const QDate &d);
QString italianWeekday(const QDate &d);           // "Lunedì" ... "Domenica"
QString italianMonth(int month);                  // 1 -> "Gennaio"
int monthFromItalian(const QString &name);        // 0 when unknown

// The text of a file brought in from elsewhere: UTF-8 when its bytes are valid UTF-8 (what
// the portals and spreadsheets write today), otherwise Latin-1 (older Windows programs).
// `utf8`, when given, says which it was.
QString fileText(const QByteArray &bytes, bool *utf8 = nullptr);

}  // namespace vlm

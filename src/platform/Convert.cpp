/*
 * Converts between the texts that windows show and dates, times, numbers, `like` patterns and
 * Italian month and weekday names. The strict conversions throw DbError with the offending text,
 * while strToIntDef returns the given default instead. isDateText and strToDate use the same
 * day/month/year pattern and the same year rule, so a text that passes the check also converts.
 * Serial days are offsets from kDayZero.
 */
#include "platform/Convert.h"
#include "platform/Db.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <cmath>

namespace vlm {

bool isDateText(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2,4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return false;
    int y = m.captured(3).toInt();
    // A year of at most two digits counts from 2000, so "25/12/26" gives 25/12/2026. A three-digit
    // year such as "026" stays year 26.
    if (m.captured(3).size() <= 2) y += 2000;
    // QDate rejects impossible days, so "30/02/2024" matches the pattern but gives false.
    return QDate(y, m.captured(2).toInt(), m.captured(1).toInt()).isValid();
}

QDate strToDate(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2,4})\\s*$"));
    const auto m = re.match(text);
    if (m.hasMatch()) {
        int y = m.captured(3).toInt();
        if (m.captured(3).size() <= 2) y += 2000;
        const QDate d(y, m.captured(2).toInt(), m.captured(1).toInt());
        if (d.isValid()) return d;
    }
    throw DbError(QStringLiteral("'%1' non è una data valida").arg(text));
}

QString dateToStr(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

QTime strToTime(const QString &text)
{
    // Dropping every blank turns "8 :30" into "8:30". The seconds form is tried first, and H takes
    // one or two digits.
    const QString t = QString(text).remove(QLatin1Char(' '));
    for (const char *fmt : {"H:mm:ss", "H:mm"}) {
        const QTime tm = QTime::fromString(t, QString::fromLatin1(fmt));
        if (tm.isValid()) return tm;
    }
    throw DbError(QStringLiteral("'%1' non è un orario valido").arg(text.trimmed()));
}

qint64 strToInt(const QString &text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (!ok) throw DbError(QStringLiteral("'%1' non è un valore intero valido").arg(text));
    return n;
}

qint64 strToIntDef(const QString &text, qint64 def)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? n : def;
}

double strToFloat(const QString &text)
{
    QString t = text.trimmed();
    // Either decimal mark is read: "3,5" becomes "3.5", then 3.5.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = t.toDouble(&ok);
    // toDouble also reads "nan", "inf" and "infinity": no amount or measure is one of them.
    if (!ok || !std::isfinite(d)) throw DbError(QStringLiteral("'%1' non è un valore numerico valido").arg(text));
    return d;
}

QString likeLiteral(const QString &text)
{
    QString t = text;
    // Backslashes are doubled first, so those added before % and _ are not doubled again: "5%_a"
    // becomes "5\%\_a".
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return t;
}

QString likeContains(const QString &text) { return QLatin1Char('%') + likeLiteral(text) + QLatin1Char('%'); }

QString serverDateText(const QString &s)
{
    return s.mid(6, 4) + QLatin1Char('-') + s.mid(3, 2) + QLatin1Char('-') + s.mid(0, 2);
}

QDate dateFromSerial(qint64 days) { return kDayZero.addDays(days); }
qint64 serialFromDate(const QDate &d) { return kDayZero.daysTo(d); }

// Qt counts Monday 1 to Sunday 7, so Sunday 7 gives 0+1 = 1, Monday 1 gives 2, and Saturday 6
// gives 7.
int dayOfWeek(const QDate &d) { return d.dayOfWeek() % 7 + 1; }

QString italianWeekday(const QDate &d)
{
    static const char *names[] = {"Lunedì", "Martedì", "Mercoledì", "Giovedì", "Venerdì", "Sabato", "Domenica"};
    return d.isValid() ? QString::fromUtf8(names[d.dayOfWeek() - 1]) : QString();
}

static const char *kMonths[] = {"Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno",
                                "Luglio", "Agosto", "Settembre", "Ottobre", "Novembre", "Dicembre"};

QString italianMonth(int month)
{
    return month >= 1 && month <= 12 ? QString::fromUtf8(kMonths[month - 1]) : QString();
}

int monthFromItalian(const QString &name)
{
    const QString n = name.trimmed();
    for (int i = 0; i < 12; ++i)
        if (n.compare(QString::fromUtf8(kMonths[i]), Qt::CaseInsensitive) == 0) return i + 1;
    return 0;
}

QString fileText(const QByteArray &bytes, bool *utf8)
{
    QStringDecoder u(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = u.decode(bytes);
    const bool ok = !u.hasError();
    // Latin-1 maps every byte to a character, so this fallback cannot fail. Any invalid UTF-8
    // sequence sends the whole file through it.
    if (!ok) text = QString::fromLatin1(bytes);
    if (utf8) *utf8 = ok;
    return text;
}

}  // namespace vlm

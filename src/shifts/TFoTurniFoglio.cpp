// The cells of the monthly shift sheet, read without the window or the server (the import
// and the sheet's fuzz target use them).
#include "shifts/TFoTurni.h"

#include "platform/Convert.h"

using namespace vlm;

// Only pads by length: "8" becomes "08" and then "08:00", "14" becomes "14:00", and any other
// length, empty included, passes unchanged.
QString TFoTurni::oraNormale(const QString &part)
{
    QString s = part;
    if (s.size() == 1) s.prepend(QLatin1Char('0'));
    if (s.size() == 2) s += QStringLiteral(":00");
    return s;
}

QPair<QString, QString> TFoTurni::orario(const QString &cell)
{
    const QString s = cell.trimmed();
    const int dash = s.indexOf(QLatin1Char('-'));
    const QString start = dash < 0 ? QString() : s.left(dash);
    // With no dash, dash is -1, so this takes the first five characters. "8-14" gives {"08:00",
    // "14:00"}.
    const QString end = s.mid(dash + 1, 5);
    return {oraNormale(start), oraNormale(end)};
}

QString TFoTurni::meseDaTitolo(const QString &title)
{
    QString mese;
    // Every month is tested, so a later match overwrites an earlier one.
    for (int m = 1; m <= 12; ++m)
        if (title.contains(italianMonth(m))) mese = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    return mese;
}

QString TFoTurni::annoDaTitolo(const QString &title)
{
    QString rest = title.trimmed();
    // Words are peeled from the right. In "A 7 B", "B" fails and "7" is returned, and "007" comes
    // back as "7".
    while (!rest.isEmpty()) {
        const int blank = rest.lastIndexOf(QLatin1Char(' '));
        const QString word = (blank < 0 ? rest : rest.mid(blank + 1)).left(15);
        bool ok = false;
        const qint64 n = word.toLongLong(&ok);
        if (ok && n > 0) return QString::number(n);
        rest = blank < 0 ? QString() : rest.left(blank);
    }
    return QString();
}

QString TFoTurni::letterale(const QString &text)
{
    QString s = text;
    // Backslashes are doubled before quotes, so "a'b" becomes "'a''b'".
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

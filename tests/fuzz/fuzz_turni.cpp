// The monthly shift sheet: comma-separated lines, read as the import reads them (title,
// vehicles, hours, then one line per kind of shift with its day number and names).
#include "FuzzInput.h"
#include "platform/Convert.h"
#include "platform/Db.h"
#include "shifts/TFoTurni.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = fuzz::text(data, size).split(QLatin1Char('\n'));
    try {
        const QStringList title = lines.value(0).split(QLatin1Char(','));
        const QString mese = TFoTurni::meseDaTitolo(title.value(2).trimmed());
        const QString anno = TFoTurni::annoDaTitolo(title.value(2).trimmed());
        const QStringList hours = lines.value(2).split(QLatin1Char(','));
        for (int c = 3; c < hours.size(); ++c) TFoTurni::orario(hours[c]);
        TFoTurni::letterale(lines.value(1));
        vlm::strToDate(QStringLiteral("01/") + mese + QLatin1Char('/') + anno);
        for (int i = 3; i < lines.size(); ++i) {
            bool ok = false;
            const qint64 giorno = lines[i].section(QLatin1Char(','), 0, 0).trimmed().toLongLong(&ok);
            if (ok && giorno > 0)
                vlm::strToDate(QStringLiteral("%1").arg(giorno, 2, 10, QLatin1Char('0')) + QLatin1Char('/') + mese +
                               QLatin1Char('/') + anno);
        }
    } catch (const vlm::DbError &) {
        // A bad title or day ends the import with the date conversion error.
    }
    return 0;
}

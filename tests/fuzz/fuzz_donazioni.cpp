// The booking agenda's files: any bytes cut into lines, each line cut into the columns of a
// donation (code, day, kind, quantity) and of a donor's master data, converted as the
// imports convert them.
#include "FuzzInput.h"
#include "donors/DonorFile.h"
#include "platform/Convert.h"
#include "platform/Db.h"

#include <QDate>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = vlm::righeFile(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const QString &line : lines) {
        if (line.contains(QLatin1Char('\n'))) __builtin_trap();
        (void)vlm::cols(line, 1, 15).trimmed();
        QDate::fromString(vlm::cols(line, 17, 24), QStringLiteral("yyyyMMdd"));
        vlm::cols(line, 28, 29);
        try {
            vlm::strToInt(vlm::cols(line, 30, 32));
        } catch (const vlm::DbError &) {
        }
        const QString nascita = vlm::cols(line, 85, 86) + QLatin1Char('/') + vlm::cols(line, 83, 84) +
                                QLatin1Char('/') + vlm::cols(line, 79, 82);
        try {
            vlm::strToDate(nascita);
        } catch (const vlm::DbError &) {
        }
        vlm::cols(line, 183, 197);
    }
    return 0;
}

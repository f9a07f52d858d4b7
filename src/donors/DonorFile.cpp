/*
 * Splits agenda file bytes into lines without their CR ends, and cuts columns counted from 1 out
 * of a line.
 */
#include "donors/DonorFile.h"

#include "platform/Convert.h"

namespace vlm {

QStringList righeFile(const QByteArray &bytes)
{
    QStringList lines = fileText(bytes).split(QLatin1Char('\n'));
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    return lines;
}

QString cols(const QString &line, int from, int to) { return line.mid(from - 1, to - from + 1); }

}  // namespace vlm

#include "donors/DonorFile.h"

#include <QStringDecoder>

namespace vlm {

QStringList righeFile(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder cp(QStringDecoder::Latin1);
        text = cp.decode(bytes);
    }
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    return lines;
}

QString cols(const QString &line, int from, int to) { return line.mid(from - 1, to - from + 1); }

}  // namespace vlm

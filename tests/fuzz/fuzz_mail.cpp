// The mail's message file and the mail client's arguments: recipient, subject, body and
// blind copy as any text a window may hand over.
#include "FuzzInput.h"
#include "core/Services.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList t = fuzz::texts(data, size, 4);
    const QStringList corpo = t.mid(3);
    const vlm::mail::Message m = vlm::mail::compose(t[0], t[1], corpo, t[2]);

    // Every recipient is an address, never anything the client could read as an option.
    const QStringList recipients = m.to + m.bcc;
    for (const QString &r : recipients)
        if (!vlm::mail::plausibleAddress(r) || r.startsWith(QLatin1Char('-'))) __builtin_trap();

    // The header lines (up to the first empty line) name exactly those recipients.
    const QString text = QString::fromUtf8(m.text);
    QStringList named;
    int headers = 0;
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        if (line.isEmpty()) break;
        ++headers;
        if (line.startsWith(QLatin1String("To:")) || line.startsWith(QLatin1String("Bcc:")))
            named << line.mid(line.indexOf(QLatin1Char(':')) + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        else if (!line.startsWith(QLatin1String("Subject:")))
            __builtin_trap();
    }
    if (named != recipients || headers > 3) __builtin_trap();
    // Every line ends with CR LF, and no lone CR or LF is left.
    if (!m.text.endsWith("\r\n") || m.text.count('\r') != m.text.count('\n')) __builtin_trap();
    return 0;
}

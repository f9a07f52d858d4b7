// The volunteer files: bytes decoded as the import decodes them, cut into lines and
// fields, values and phones taken out, and the export's cells read back. Properties: a
// cell written for a value reads back as that value (trimmed), and a line of cells splits back into
// as many fields as were written.
#include "FuzzInput.h"
#include "platform/Convert.h"
#include "volunteers/ContactsCsv.h"

#include <cstdlib>

namespace csv = vlm::contacts;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = vlm::fileText(bytes);
    for (const QString &line : csv::lines(text)) {
        for (const QString &f : csv::googleFields(line)) {
            csv::value(f);
            csv::phones(f);
        }
        csv::quarvoFields(line);
        csv::familyName(line);
        csv::givenName(line);
    }
    // Every value written as a cell comes back whole from its field.
    const QStringList values = fuzz::texts(data, size, 3);
    QStringList cells;
    for (const QString &v : values) cells << csv::cell(v);
    const QStringList back = csv::googleFields(cells.join(QLatin1Char(',')));
    if (back.size() != values.size()) std::abort();
    // value() trims, around the quotes and inside them.
    for (int i = 0; i < values.size(); ++i)
        if (csv::value(back[i]) != values[i].trimmed()) std::abort();
    return 0;
}

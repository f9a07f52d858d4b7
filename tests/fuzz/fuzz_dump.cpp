// The statements of a backup: any text, in any pieces, is read the same way, and what the
// loader would send for a statement that was taken is read back as that one statement.
#include "platform/Db.h"
#include "platform/DumpReader.h"

#include <algorithm>
#include <cstdio>
#include <utility>

using vlm::backup::DumpReader;
using vlm::backup::Statement;

namespace {

// Which property broke, for the report.
[[noreturn]] void broken(int which)
{
    std::fprintf(stderr, "broken property %d\n", which);
    __builtin_trap();
}

QByteArray shown(const Statement &st) { return QByteArray::number(int(st.kind)) + ' ' + st.object.toUtf8() + ' ' + st.sql; }

std::pair<QList<Statement>, bool> readAll(const char *data, size_t size, size_t piece)
{
    QList<Statement> out;
    try {
        DumpReader r([&](const Statement &st) { out << st; });
        for (size_t i = 0; i < size; i += piece) r.feed(data + i, qint64(std::min(piece, size - i)));
        r.finish();
    } catch (const vlm::DbError &) {
        return {out, false};
    }
    return {out, true};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *text = reinterpret_cast<const char *>(data);
    const auto whole = readAll(text, size, std::max<size_t>(size, 1));
    const auto pieces = readAll(text, size, 7);
    if (whole.second != pieces.second || whole.first.size() != pieces.first.size()) broken(1);
    for (qsizetype i = 0; i < whole.first.size(); ++i)
        if (shown(whole.first[i]) != shown(pieces.first[i])) broken(2);
    for (const Statement &st : whole.first) {
        // What is sent is what was checked: one statement, the same again.
        const QByteArray sent = st.sql + ";\n";
        const auto again = readAll(sent.constData(), size_t(sent.size()), size_t(sent.size()));
        if (!again.second || again.first.size() != 1 || shown(again.first[0]) != shown(st)) {
            std::fprintf(stderr, "%s\n", shown(st).constData());
            if (again.first.size() == 1) std::fprintf(stderr, "%s\n", shown(again.first[0]).constData());
            broken(3);
        }
        if (st.sql.contains('\\') && !st.sql.contains('\'') && !st.sql.contains('"') && !st.sql.contains('`')) broken(4);
    }
    return 0;
}

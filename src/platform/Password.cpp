#include "platform/Password.h"

#include "platform/Db.h"

#include <sodium.h>

namespace vlm::password {

namespace {

// The prefix of libsodium's Argon2id strings.
constexpr char kPrefix[] = "$argon2id$";

// libsodium must be set up once before it is used; sodium_init() may be called again
// (it then does nothing) and is safe from several threads, the static makes it once.
void ready()
{
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw DbError(QStringLiteral("Impossibile preparare la libreria delle password (libsodium)"));
}

}  // namespace

QString hash(const QString &plain)
{
    ready();
    const QByteArray p = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, p.constData(), static_cast<unsigned long long>(p.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw DbError(QStringLiteral("Impossibile cifrare la password: memoria insufficiente"));
    return QString::fromLatin1(out);
}

bool isHash(const QString &stored) { return stored.startsWith(QLatin1String(kPrefix)); }

bool matches(const QString &stored, const QString &typed)
{
    if (stored.isEmpty()) return false;
    if (!isHash(stored)) return stored == typed;
    ready();
    const QByteArray s = stored.toLatin1();
    const QByteArray t = typed.toUtf8();
    return crypto_pwhash_str_verify(s.constData(), t.constData(), static_cast<unsigned long long>(t.size())) == 0;
}

}  // namespace vlm::password

#pragma once
#include <QString>

// Desk passwords (volontari.Password): stored as a salted, deliberately slow hash
// (Argon2id through libsodium, with its "interactive" limits), never as the text typed.
// The stored text is libsodium's own string, "$argon2id$v=19$m=65536,t=2,p=1$<salt>$<hash>",
// 97 characters, which fits the column's 100.
namespace vlm::password {

// The hash to store for `plain` (a new salt every call). Throws DbError when the hash
// cannot be made (the memory it needs is not there).
QString hash(const QString &plain);

// True when `stored` is one of our hashes; anything else in the column is a password
// still kept as plain text by an older program (or none, when it is empty).
bool isHash(const QString &stored);

// Whether `typed` is the password `stored` keeps: a hash is verified, a plain-text one
// must be equal exactly (upper and lower case differ). An empty `stored` is no password
// and matches nothing, not even an empty `typed`.
bool matches(const QString &stored, const QString &typed);

}  // namespace vlm::password

#pragma once

#include <QString>

// Passwords are kept as salted slow hashes, never as text. Letter case does
// not count (the register types upper case, the login lower case), so the
// hash is taken of the password in upper case, without blanks at its ends.
namespace password {

// The text stored in cadusuario.senha for this password.
QString hash(const QString &typed);
// Whether the stored text is a hash of ours (older rows may hold the password
// itself or the server's AES form).
bool isHash(const QString &stored);
// Whether the typed password matches a stored hash.
bool verify(const QString &storedHash, const QString &typed);

} // namespace password

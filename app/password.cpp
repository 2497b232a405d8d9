/*
 * Hashes and checks passwords with libsodium's password hash strings. Hashing and checking pass
 * the typed text through the same normalization, and both start the library before using it.
 */
#include "app/password.h"

#include <sodium.h>

#include <stdexcept>

namespace password {

namespace {

QByteArray normalized(const QString &typed)
{
    // Stored hashes depend on this exact form: " abc1 " and "ABC1" must go on giving the same
    // bytes, or existing passwords stop matching.
    return typed.trimmed().toUpper().toUtf8();
}

void ensureSodium()
{
    // Runs once per process; sodium_init returns 1 when already started, which also counts as
    // ready.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium não pôde ser iniciada");
}

} // namespace

QString hash(const QString &typed)
{
    ensureSodium();
    const QByteArray plain = normalized(typed);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, plain.constData(), quint64(plain.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("memória insuficiente para gerar o resumo da senha");
    // The string carries its own salt and cost limits, so verify needs nothing else.
    return QString::fromLatin1(out);
}

bool isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

bool verify(const QString &storedHash, const QString &typed)
{
    if (!isHash(storedHash))
        return false;
    ensureSodium();
    const QByteArray stored = storedHash.toLatin1();
    const QByteArray plain = normalized(typed);
    return crypto_pwhash_str_verify(stored.constData(), plain.constData(),
                                    quint64(plain.size()))
           == 0;
}

} // namespace password

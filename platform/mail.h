#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace platform {

// The SMTP server a message goes through. Only connections protected by TLS
// are made: "smtps://host:465" (TLS from the start) or "smtp://host:587",
// which must turn to TLS (STARTTLS) before anything else is said; the
// server's certificate is always verified, against the system's authorities
// or the ones in caFile.
struct MailServer
{
    QString url;
    QString user;     // empty: no login
    QString password;
    QString caFile;   // empty: the system's certificate authorities
    QString greeting; // the name given in EHLO
    int connectSeconds = 20;
    int totalSeconds = 120;
    // Called once the connection stands, before the message is sent.
    std::function<void()> connected{};
};

struct MailMessage
{
    QString fromAddress;
    QString fromName;
    QStringList to;
    QString subject;
    QString organisation;
    bool highPriority = false;
    QString body;            // lines end with "\n"
    QStringList attachments; // files, sent under their own names
};

struct MailResult
{
    enum class Status {
        Sent,
        NotConnected, // the server could not be reached
        Failed,       // reached, but the message did not go (TLS, login, refusal)
    };
    Status status = Status::Failed;
    QString error; // why, when not sent
};

// A server setting that cannot be used (no server, a server not over TLS).
class MailError : public std::runtime_error
{
public:
    explicit MailError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Sends the message through the server. Throws MailError for a server that
// is not configured or not protected by TLS; every other failure comes back
// in the result.
MailResult sendMail(const MailServer &server, const MailMessage &message);

} // namespace platform

/*
 * Sends one plain-text message with its attachments over SMTP through libcurl, blocking until the
 * transfer ends or times out. sendMail checks the settings and the recipients first, throwing
 * MailError, then fills a Curl holder with headers and MIME parts, runs the transfer and turns
 * curl's code into a MailResult. Small helpers turn text, names, addresses and the time offset
 * into header bytes. Progress is shared with the callback curl runs once connected, and helps
 * decide how a timeout is reported.
 */
#include "platform/mail.h"

#include "platform/numbers/clock.h"

#include <QFileInfo>
#include <QLocale>
#include <QUrl>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace platform {

MailError::MailError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

namespace {

void initialiseCurl()
{
    // The first send initialises libcurl for the whole process; call_once makes sends starting
    // together on several threads wait for that one call.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A header text with letters outside ASCII as one RFC 2047 encoded word.
QByteArray headerText(const QString &text)
{
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() >= 32 && c.unicode() < 127;
    if (ascii)
        return text.toLatin1();
    // Control characters also fail the test above, so a line break in a subject ends up inside the
    // base64 and cannot start a new header. "São" becomes =?UTF-8?B?U8Ojbw==?=.
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

// A display name as a header writes it: quoted when it holds a character the
// address syntax gives a meaning to (a company "Silva, Souza & Cia").
QByteArray displayName(const QString &name)
{
    const QByteArray text = headerText(name);
    // An encoded word must stay outside quotes, where a reader would take it literally; its base64
    // already hides the special characters.
    if (text.startsWith("=?"))
        return text;
    static const QByteArray specials = "()<>[]:;@\\,.\"";
    for (const char c : text) {
        if (specials.contains(c)) {
            QByteArray quoted = text;
            // Backslashes are doubled first; done after the quotes, the ones just added would be
            // doubled too.
            quoted.replace('\\', "\\\\").replace('"', "\\\"");
            return '"' + quoted + '"';
        }
    }
    return text;
}

QByteArray mailbox(const QString &address)
{
    return '<' + address.trimmed().toUtf8() + '>';
}

// The offset from UTC as RFC 5322 writes it in a date ("-0300").
QByteArray offsetText(const QDateTime &moment)
{
    const int seconds = moment.offsetFromUtc();
    // The sign comes from the seconds and the digits from the absolute value: -10800 gives 180
    // minutes, so "-0300", and 19800 gives "+0530".
    const int minutes = std::abs(seconds) / 60;
    return QStringLiteral("%1%2%3")
        .arg(seconds < 0 ? u'-' : u'+')
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

struct Curl
{
    CURL *handle = curl_easy_init();
    curl_slist *recipients = nullptr;
    curl_slist *headers = nullptr;
    curl_mime *mime = nullptr;
    // Runs on each way out of sendMail once the holder exists, the early return for a null handle
    // included: these curl functions accept null. Copying the struct would free the same pointers
    // twice.
    ~Curl()
    {
        curl_slist_free_all(recipients);
        curl_slist_free_all(headers);
        curl_mime_free(mime);
        curl_easy_cleanup(handle);
    }
};

struct Progress
{
    const MailServer *server = nullptr;
    bool told = false;
};

// curl calls this between connecting and the mail transaction. The told flag keeps the caller's
// function from running twice, and returning the abort value instead of OK would stop the send.
int prerequest(void *data, char *, char *, int, int)
{
    auto *progress = static_cast<Progress *>(data);
    if (!progress->told && progress->server->connected) {
        progress->told = true;
        progress->server->connected();
    }
    return CURL_PREREQFUNC_OK;
}

} // namespace

MailResult sendMail(const MailServer &server, const MailMessage &message)
{
    const QUrl url(server.url.trimmed());
    const QString scheme = url.scheme().toLower();
    if (server.url.trimmed().isEmpty() || url.host().isEmpty())
        throw MailError(QStringLiteral("O servidor de e-mail não está configurado."));
    if (scheme != u"smtps" && scheme != u"smtp")
        throw MailError(QStringLiteral("O servidor de e-mail deve ser smtps:// ou smtp:// (com "
                                       "STARTTLS): %1").arg(server.url));
    if (message.to.isEmpty())
        throw MailError(QStringLiteral("Nenhum destinatário de e-mail configurado."));

    initialiseCurl();
    Curl curl;
    if (!curl.handle)
        return {MailResult::Status::Failed, QStringLiteral("Não foi possível iniciar o envio.")};
    CURL *h = curl.handle;
    char error[CURL_ERROR_SIZE] = {};

    // The path of the URL is the name the client gives in EHLO.
    QUrl target = url;
    target.setPath(u'/' + server.greeting);
    const QByteArray urlBytes = target.toEncoded();
    curl_easy_setopt(h, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = server.caFile.toLocal8Bit();
    if (!caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    const QByteArray user = server.user.toUtf8();
    const QByteArray password = server.password.toUtf8();
    if (!user.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(server.connectSeconds));
    curl_easy_setopt(h, CURLOPT_TIMEOUT, long(server.totalSeconds));
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
    Progress progress{&server};
    curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, prerequest);
    curl_easy_setopt(h, CURLOPT_PREREQDATA, &progress);

    const QByteArray from = mailbox(message.fromAddress);
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.constData());
    QList<QByteArray> to;
    for (const QString &address : message.to) {
        to.append(mailbox(address));
        curl.recipients = curl_slist_append(curl.recipients, to.last().constData());
    }
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, curl.recipients);

    const QDateTime now = Clock::now();
    // The C locale keeps day and month names in English, as mail dates need, whatever the
    // workstation's language.
    QList<QByteArray> headers{
        "Date: " + QLocale(QLocale::C)
                       .toString(now, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss "))
                       .toLatin1() +
            offsetText(now),
        "From: " + displayName(message.fromName) + ' ' + from,
        "To: " + QList<QByteArray>(to).join(", "),
        "Subject: " + headerText(message.subject),
    };
    if (!message.organisation.isEmpty())
        headers.append("Organization: " + headerText(message.organisation));
    if (message.highPriority) {
        headers.append("X-Priority: 2");
        headers.append("Importance: high");
    }
    for (const QByteArray &header : std::as_const(headers))
        curl.headers = curl_slist_append(curl.headers, header.constData());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, curl.headers);

    curl.mime = curl_mime_init(h);
    curl_mimepart *text = curl_mime_addpart(curl.mime);
    QByteArray body = message.body.toUtf8();
    // Existing CRLF pairs are first reduced to LF; otherwise "a\r\nb" would become "a\r\r\nb".
    body.replace("\r\n", "\n").replace("\n", "\r\n");
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    QList<QByteArray> files;
    for (const QString &path : message.attachments) {
        files.append(path.toLocal8Bit());
        curl_mimepart *part = curl_mime_addpart(curl.mime);
        curl_mime_filedata(part, files.last().constData());
        const QByteArray name = QFileInfo(path).fileName().toUtf8();
        // Must follow curl_mime_filedata, which sets a file name of its own from the path; this
        // one replaces it, in UTF-8.
        curl_mime_filename(part, name.constData());
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(h, CURLOPT_MIMEPOST, curl.mime);

    const CURLcode code = curl_easy_perform(h);
    if (code == CURLE_OK)
        return {MailResult::Status::Sent, {}};
    const QString why = QString::fromUtf8(error[0] ? error : curl_easy_strerror(code));
    // A timeout can strike while connecting or while sending: once the connected function has been
    // called, it counts as Failed.
    const bool unreachable = !progress.told &&
                             (code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_CONNECT ||
                              code == CURLE_OPERATION_TIMEDOUT);
    return {unreachable ? MailResult::Status::NotConnected : MailResult::Status::Failed, why};
}

} // namespace platform

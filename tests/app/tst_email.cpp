// The support e-mail: a message with its ZIP attachment received by a local
// SMTP server over TLS, with the account and password of the settings; a
// server without TLS is never used.
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "app/tools/tfrmemail.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <zip.h>

using platform::Button;

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");

// The entries of a ZIP archive held in memory: name and contents.
QMap<QString, QByteArray> zipEntries(const QByteArray &archive)
{
    QMap<QString, QByteArray> entries;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(archive.constData(), zip_uint64_t(archive.size()),
                                                    0, &error);
    zip_t *zip = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!zip) {
        // A failed open leaves the source with the caller; after a successful one the archive owns
        // it, and zip_close releases it below. Freeing it on both paths would free it twice.
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(zip, zip_uint64_t(i), 0, &stat);
        // Sized to the uncompressed length from the entry's stat, since zip_fread writes the
        // unpacked bytes straight into it.
        QByteArray data(qsizetype(stat.size), '\0');
        zip_file_t *file = zip_fopen_index(zip, zip_uint64_t(i), 0);
        zip_fread(file, data.data(), stat.size);
        zip_fclose(file);
        // The map sorts by name, and a repeated name would replace the earlier entry, so keys()
        // shows distinct names, not the number of entries in the archive.
        entries.insert(QString::fromUtf8(stat.name), data);
    }
    zip_close(zip);
    zip_error_fini(&error);
    return entries;
}

} // namespace

// Each test plays both ends of a sending: startServer() runs the receiving script and points the
// settings at it, send() drives the window, and received() reads back what the script left in the
// inbox folder. The server's address is set by startServer() alone, so a test that skips it runs
// with none configured.
class TestEmail : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void mensagemComAnexoChegaPorTls();
    void servidorComTlsDesdeOInicio();
    void servidorSemTlsNaoRecebeNada();
    void servidorForaDoArNaoConecta();
    void semServidorConfigurado();

private:
    void startServer(const QString &mode);
    QList<QJsonObject> received();
    // Answers the questions and the closing box of a send; the boxes shown.
    QStringList send(TfrmEmail &w, int errorBoxes = 0);

    // The key and certificate are made once and serve every test; the folder, server and inbox
    // below are renewed for each.
    QTemporaryDir m_keys;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Null in a test that starts no server, which cleanup() has to allow for.
    std::unique_ptr<QProcess> m_server;
    QString m_inbox;
    int m_port = 0;
};

void TestEmail::initTestCase()
{
    QVERIFY(QFileInfo::exists(kPython));
    // A certificate of the test's own, trusted through the CA file setting.
    QProcess openssl;
    // The certificate signs itself, so the same file serves the server as its identity and the
    // client as its CA. -nodes leaves the key without a passphrase, as nobody is there to type
    // one. The subjectAltName carries the loopback IP because the client connects by number and
    // the certificate has to match that.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                   m_keys.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                   m_keys.filePath(QStringLiteral("cert.pem")), QStringLiteral("-days"),
                   QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
    QVERIFY(openssl.waitForFinished(60000));
    QCOMPARE(openssl.exitCode(), 0);
}

void TestEmail::init()
{
    tests::TestCase::init();
    m_dir = std::make_unique<QTemporaryDir>();
    // The window writes its archive below the program folder, so a temporary one keeps each test's
    // files apart and lets the test look for the archive there.
    platform::setProgramFolder(m_dir->path());
    m_inbox = m_dir->filePath(QStringLiteral("caixa"));
    QDir().mkpath(m_inbox);
    CurrentLogin = QStringLiteral("ADMIN");
    // The table is emptied first so that the one company inserted is the one the window shows and
    // signs with.
    tests::truncate({QStringLiteral("cadempresa")});
    tests::exec(QStringLiteral(
        "insert into cadempresa (codempresa, fantasia, endereco, numero, bairro, cidade, email, "
        "telefone, telefone2) values (1, 'JOIAS BRILHO', 'RUA DAS FLORES', '120', 'CENTRO', "
        "'GOIÂNIA', 'contato@brilho.com.br', '(62) 3212-0000', null)"));
    // The account and password have to equal the ones startServer() hands to the script.
    qputenv("TARVELO_EMAIL_USUARIO", "suporte@corvane.test");
    qputenv("TARVELO_EMAIL_SENHA", "s3gr3d0");
    qputenv("TARVELO_EMAIL_CA_ARQUIVO", m_keys.filePath(QStringLiteral("cert.pem")).toUtf8());
    qputenv("TARVELO_EMAIL_REMETENTE", "sistema@corvane.test");
    // The separators differ on purpose, one with a space after the semicolon and one without: both
    // must split, giving the three recipients the first test counts.
    qputenv("TARVELO_EMAIL_DESTINATARIOS",
            "suporte@corvane.test; desenvolvimento@corvane.test;comercial@corvane.test");
}

void TestEmail::cleanup()
{
    // The server goes before the folder, as its inbox lies inside it. Killing one that a test has
    // already stopped does nothing.
    if (m_server) {
        m_server->kill();
        m_server->waitForFinished();
        m_server.reset();
    }
    // The environment belongs to the whole process: a server address left here would reach the
    // test that expects none to be configured.
    for (const char *name : {"TARVELO_EMAIL_SERVIDOR", "TARVELO_EMAIL_USUARIO",
                             "TARVELO_EMAIL_SENHA", "TARVELO_EMAIL_CA_ARQUIVO",
                             "TARVELO_EMAIL_REMETENTE", "TARVELO_EMAIL_DESTINATARIOS"})
        qunsetenv(name);
    platform::setProgramFolder(QString());
    m_dir.reset();
    tests::TestCase::cleanup();
}

void TestEmail::startServer(const QString &mode)
{
    m_server = std::make_unique<QProcess>();
    // Errors of the script go to the test's own output, while its standard output stays readable
    // here for the port.
    m_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server->start(kPython, {qEnvironmentVariable("TARVELO_SOURCE_DIR") +
                                  QStringLiteral("/tests/app/data/smtpserver.py"),
                              m_inbox, m_keys.filePath(QStringLiteral("cert.pem")),
                              m_keys.filePath(QStringLiteral("key.pem")), mode,
                              QStringLiteral("suporte@corvane.test"), QStringLiteral("s3gr3d0")});
    QVERIFY(m_server->waitForStarted());
    // The script's first line of output is its port, so reading it also shows that the script is
    // up. Text that is no number becomes 0 and fails the check below.
    QVERIFY(m_server->waitForReadyRead(30000));
    m_port = m_server->readLine().trimmed().toInt();
    QVERIFY(m_port > 0);
    // Only "smtps" speaks TLS from the first byte. "starttls" and "plain" both give an smtp
    // address, so the settings do not tell the client which of the two it will meet.
    const QString scheme = mode == u"smtps" ? QStringLiteral("smtps") : QStringLiteral("smtp");
    qputenv("TARVELO_EMAIL_SERVIDOR",
            QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(m_port).toUtf8());
}

// Reads the folder afresh on each call, so it can be polled while the script is still writing.
// Messages come in the order of their file names, which is what first() and last() rely on.
QList<QJsonObject> TestEmail::received()
{
    QList<QJsonObject> messages;
    for (const QString &name :
         QDir(m_inbox).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile f(QDir(m_inbox).filePath(name));
        f.open(QIODevice::ReadOnly);
        messages << QJsonDocument::fromJson(f.readAll()).object();
    }
    return messages;
}

// The answers are queued before the click because the boxes open while the click is still running.
// They are used in order: Yes to the question, Ok to the result, then one Ok for each error box,
// so errorBoxes = 1 prepares three answers.
QStringList TestEmail::send(TfrmEmail &w, int errorBoxes)
{
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    for (int i = 0; i < errorBoxes; ++i)
        tests::dialogs().answer(Button::Ok);
    w.SpeedButton1->click();
    QStringList texts;
    for (const tests::RecordedDialog &box : tests::dialogs().take())
        texts << box.title + QStringLiteral(": ") + box.text;
    return texts;
}

void TestEmail::mensagemComAnexoChegaPorTls()
{
    startServer(QStringLiteral("starttls"));
    const QString file = m_dir->filePath(QStringLiteral("erro na tela.txt"));
    {
        // The inner block closes the file, and so flushes it, before the window packs it. The
        // repeated line makes 50 x 31 = 1550 bytes to compare after unpacking.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("a tela de vendas fecha sozinha\n").repeated(50));
    }
    TfrmEmail w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Enviar E-mail"));
    QCOMPARE(w.lblEmitente->text(), QStringLiteral("ADMIN"));
    QCOMPARE(w.lblEmpresa->text(), QStringLiteral("JOIAS BRILHO"));
    type(w.edtAssunto, QStringLiteral("erro na venda"));
    w.Memo1->setPlainText(QStringLiteral("Bom dia,\nA tela fecha sozinha."));

    // Attaching asks first and then wants a path, so the two answers are queued in that order.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answerInput(file);
    w.SpeedButton2->click();
    QCOMPARE(tests::dialogs().take().first().text, QStringLiteral("Deseja anexar arquivos?"));
    const QString archive = m_dir->filePath(QStringLiteral("windows/c/Arquivos.zip"));
    QVERIFY(QFileInfo::exists(archive));

    QCOMPARE(send(w), (QStringList{QStringLiteral("Pergunta: Deseja enviar e-mail agora?"),
                                   QCoreApplication::applicationName() +
                                       QStringLiteral(": E-Mail enviado com Sucesso!")}));
    // A successful sending removes the archive from the disk and clears the panel's text.
    QVERIFY(!QFileInfo::exists(archive));
    QCOMPARE(w.Panel3->text(), QString());

    // The script is another process and may store the message a little after the window reports
    // success, hence the polling rather than a single look.
    QTRY_COMPARE(received().size(), 1);
    const QJsonObject mail = received().first();
    QCOMPARE(mail.value(QStringLiteral("helo")).toString(), QStringLiteral("Corvane - Sistemas"));
    QCOMPARE(mail.value(QStringLiteral("from")).toString(), QStringLiteral("sistema@corvane.test"));
    QCOMPARE(mail.value(QStringLiteral("to")).toArray().size(), 3);
    const QJsonObject headers = mail.value(QStringLiteral("headers")).toObject();
    // Typed in small letters and expected in capitals, so the change of case is part of what is
    // checked.
    QCOMPARE(headers.value(QStringLiteral("Subject")).toString(), QStringLiteral("ERRO NA VENDA"));
    QCOMPARE(headers.value(QStringLiteral("From")).toString(),
             QStringLiteral("ADMIN - JOIAS BRILHO <sistema@corvane.test>"));
    QCOMPARE(headers.value(QStringLiteral("Organization")).toString().trimmed(),
             QStringLiteral("Corvane - Sistemas"));
    QCOMPARE(headers.value(QStringLiteral("X-Priority")).toString(), QStringLiteral("2"));
    // Mail lines end in CR LF, brought to LF before comparing. The signature is built from the
    // login and the company's row, with one telephone because the second is null. The sending time
    // is a literal, so this holds only while the application's clock reads that moment.
    QCOMPARE(mail.value(QStringLiteral("text")).toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
             QStringLiteral("Bom dia,\nA tela fecha sozinha.\n \nADMIN\n \n\nEmpresa:\nJOIAS BRILHO\n"
                            "Endereço: RUA DAS FLORES, 120\nBairro: CENTRO\nCidade: GOIÂNIA\n"
                            "contato@brilho.com.br\n(62) 3212-0000\n\n"
                            "Enviado em 16/03/2026 às 10:30:00\n"));
    const QJsonArray attachments = mail.value(QStringLiteral("attachments")).toArray();
    QCOMPARE(attachments.size(), 1);
    const QJsonObject zip = attachments.first().toObject();
    QCOMPARE(zip.value(QStringLiteral("name")).toString(), QStringLiteral("Arquivos.zip"));
    const auto entries =
        zipEntries(QByteArray::fromBase64(zip.value(QStringLiteral("data")).toString().toLatin1()));
    QCOMPARE(entries.keys(), QStringList{QStringLiteral("erro na tela.txt")});
    QCOMPARE(entries.first(), QByteArray("a tela de vendas fecha sozinha\n").repeated(50));

    // The archive went with the first message: the next one has none.
    send(w);
    QTRY_COMPARE(received().size(), 2);
    QVERIFY(received().last().value(QStringLiteral("attachments")).toArray().isEmpty());
}

void TestEmail::servidorComTlsDesdeOInicio()
{
    startServer(QStringLiteral("smtps"));
    // A name with a comma goes quoted, or it would read as two addresses.
    tests::exec(QStringLiteral("update cadempresa set fantasia = 'SILVA, SOUZA & CIA'"));
    TfrmEmail w;
    type(w.edtAssunto, QStringLiteral("teste"));
    // Just the closing box matters here; the question before it is checked in the first test.
    QCOMPARE(send(w).last(), QCoreApplication::applicationName() +
                                 QStringLiteral(": E-Mail enviado com Sucesso!"));
    QTRY_COMPARE(received().size(), 1);
    QCOMPARE(received().first().value(QStringLiteral("headers")).toObject().value(
                 QStringLiteral("From")).toString(),
             QStringLiteral("\"ADMIN - SILVA, SOUZA & CIA\" <sistema@corvane.test>"));
}

void TestEmail::servidorSemTlsNaoRecebeNada()
{
    startServer(QStringLiteral("plain"));
    TfrmEmail w;
    type(w.edtAssunto, QStringLiteral("teste"));
    // Three boxes are expected: the question, the notice that nothing was sent, and the reason.
    const QStringList boxes = send(w, 1);
    QCOMPARE(boxes.size(), 3);
    QCOMPARE(boxes.at(1), QCoreApplication::applicationName() + QStringLiteral(": E-Mail não enviado"));
    // The wording of the reason may vary, so either term for the missing encryption is accepted.
    QVERIFY2(boxes.at(2).contains(QStringLiteral("STARTTLS"), Qt::CaseInsensitive) ||
                 boxes.at(2).contains(QStringLiteral("SSL"), Qt::CaseInsensitive),
             qPrintable(boxes.at(2)));
    // An absence cannot be polled for: an empty inbox would pass at once. The pause gives a
    // message wrongly sent time to be stored and counted.
    QTest::qWait(300);
    QCOMPARE(received().size(), 0);
}

void TestEmail::servidorForaDoArNaoConecta()
{
    // Started and then killed to get a port that was really in use and where nothing listens any
    // more. The address stays in the settings, so the window does try to connect.
    startServer(QStringLiteral("starttls"));
    m_server->kill();
    m_server->waitForFinished();
    TfrmEmail w;
    // Not reached: the user is told it was not sent, and nothing more.
    QCOMPARE(send(w), (QStringList{QStringLiteral("Pergunta: Deseja enviar e-mail agora?"),
                                   QCoreApplication::applicationName() +
                                       QStringLiteral(": E-Mail não enviado")}));
}

void TestEmail::semServidorConfigurado()
{
    // No server is started, so the address is unset while account, sender and recipients are all
    // present: the missing address alone causes the third box.
    TfrmEmail w;
    const QStringList boxes = send(w, 1);
    QCOMPARE(boxes.size(), 3);
    QCOMPARE(boxes.at(2), QCoreApplication::applicationName() +
                              QStringLiteral(": O servidor de e-mail não está configurado."));
}

TARVELO_TEST_MAIN(TestEmail)
#include "tst_email.moc"

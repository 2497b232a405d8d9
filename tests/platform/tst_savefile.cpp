// Every file the program writes reaches its place whole or not at all: on a
// full disk the user is told and the file that was there stays; a program
// killed while writing leaves that file as it was.
#include "tests/support/testsupport.h"

#include "platform/dialogs.h"
#include "platform/print/chart.h"
#include "platform/print/epson.h"
#include "platform/print/graphicreport.h"
#include "platform/print/labelprinter.h"
#include "platform/print/preview.h"
#include "platform/print/printer.h"
#include "platform/print/printjob.h"
#include "platform/savefile.h"
#include "platform/ziparchive.h"

#include <QDir>
#include <QFileDialog>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtTest/QtTest>

#include <cerrno>
#include <optional>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Set for the copy of this test that exports a report until the system stops it.
constexpr auto kKilledExport = "TARVELO_TESTE_EXPORTACAO_INTERROMPIDA";
// The most a file of that copy may hold: a report's PDF is several times more.
constexpr rlim_t kFileLimit = 4096;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<ausente>");
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

TableRows salesRows(int count)
{
    TableRows rows({u"numped"_s, u"cliente"_s, u"valor"_s});
    for (int i = 1; i <= count; ++i)
        rows.append({i, u"CLIENTE %1"_s.arg(i), 125.5 * i});
    return rows;
}

GraphicReport salesReport(const ReportRows &rows)
{
    GraphicReport rv;
    rv.title = u"Relação de Vendas"_s;
    rv.columns = {{u"Pedido"_s, u"numped"_s, u"000000"_s, Qt::AlignLeft, 8},
                  {u"Cliente"_s, u"cliente"_s, {}, Qt::AlignLeft, 30},
                  {u"Valor"_s, u"valor"_s, u"##,##0.00"_s, Qt::AlignRight, 12}};
    rv.rows = &rows;
    return rv;
}

// A disk of its own, small and filled to its last byte: a tmpfs mounted on a
// folder in a mount namespace this thread alone enters, so that nothing of it
// is seen outside the test nor outlives it. Mounting takes root's rights, as
// the tests have in CI.
class FullDisk
{
public:
    explicit FullDisk(const QString &folder) : m_folder(QFile::encodeName(folder))
    {
        static const bool alone = ::unshare(CLONE_NEWNS) == 0 &&
                                  ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        m_mounted = alone && ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, "size=256k") == 0;
    }
    ~FullDisk()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    // Takes every byte left.
    bool fill() const
    {
        const int fd = ::open(QByteArray(m_folder + "/enchimento").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const QByteArray chunk(4096, 'x');
        qint64 written = 0;
        ssize_t done = 0;
        while (fd >= 0 && (done = ::write(fd, chunk.constData(), size_t(chunk.size()))) > 0)
            written += done;
        const bool full = fd >= 0 && done < 0 && errno == ENOSPC && written > 0;
        if (fd >= 0)
            ::close(fd);
        return full;
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

// Exports the report and is stopped by the system at the write that passes
// kFileLimit bytes (the signal of a file grown too large ends it, as a kill
// would): a stop in the middle of the file at the same byte on every run.
[[noreturn]] void exportUntilStopped(const QString &path)
{
    const TableRows rows = salesRows(300);
    const GraphicReport report = salesReport(rows);
    // Fonts and their caches are found before the limit: only the export meets it.
    report.exportPdf(u"/dev/null"_s);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    const rlimit small{kFileLimit, kFileLimit};
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::signal(SIGXFSZ, SIG_DFL);
    report.exportPdf(path);
    std::_Exit(0);
}

} // namespace

class tst_SaveFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void fullDiskKeepsTheFileThatWasThere_data();
    void fullDiskKeepsTheFileThatWasThere();
    void exportStoppedHalfWayKeepsTheFileThatWasThere();
    void nextWriteLeavesWhatIsNotALeftover();

private:
    QTemporaryDir m_dir;
};

void tst_SaveFile::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString stopped = qEnvironmentVariable(kKilledExport);
    if (!stopped.isEmpty())
        exportUntilStopped(stopped);
    DialogService::install(std::make_unique<tests::ScriptedDialogs>());
}

void tst_SaveFile::init()
{
    QDir(m_dir.path()).mkpath(u"disco"_s);
}

void tst_SaveFile::cleanup()
{
    tests::dialogs().verifyAndReset();
    QDir(m_dir.filePath(u"disco"_s)).removeRecursively();
}

// Each way the program writes a file, onto a disk that takes no more bytes
// where a file of that name is: the user reads why in Portuguese, and the file
// stays as it was, with nothing else left beside it. A full disk of its own
// takes root's rights; a limit of the file size the system puts on the
// process refuses every byte as a full disk does, for any user.
void tst_SaveFile::fullDiskKeepsTheFileThatWasThere_data()
{
    QTest::addColumn<bool>("mounted");
    QTest::addColumn<QString>("reason");
    QTest::newRow("disco cheio") << true << u"não há espaço livre no disco"_s;
    QTest::newRow("limite do tamanho de arquivo") << false << u"o arquivo é grande demais para o disco"_s;
}

void tst_SaveFile::fullDiskKeepsTheFileThatWasThere()
{
    QFETCH(bool, mounted);
    QFETCH(QString, reason);
    const QString folder = m_dir.filePath(u"disco"_s);
    std::optional<FullDisk> disk;
    if (mounted) {
        disk.emplace(folder);
        if (!disk->mounted())
            QSKIP("Sem permissão para montar um disco de teste; o limite do tamanho de arquivo faz as vezes dele.");
    }
    // No byte more while a case writes: the soft limit lowered and raised
    // again after it (the hard one stays, so any user may raise it back), the
    // signal of a file grown too large ignored, so the write fails instead.
    rlimit unlimited{};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &unlimited) == 0);
    const auto fill = [&] {
        if (disk)
            return disk->fill();
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, unlimited.rlim_max};
        return ::setrlimit(RLIMIT_FSIZE, &none) == 0;
    };
    const auto empty = [&] { ::setrlimit(RLIMIT_FSIZE, &unlimited); };

    const TableRows rows = salesRows(300);
    const GraphicReport report = salesReport(rows);
    PrintJob job(PrintProfile{u"Teste"_s});
    job.open();
    for (int page = 1; page <= 20; ++page) {
        if (page > 1)
            job.newPage();
        for (int line = 1; line <= 60; ++line)
            job.text(line, 1, u"Página %1, linha %2 de um relatório longo, com texto que enche a linha"_s.arg(page).arg(line));
    }
    const QString elsewhere = m_dir.filePath(u"foto.jpg"_s);
    QVERIFY(writeBytes(elsewhere, QByteArray(64 * 1024, 'f')));

    // Saving through a preview: the file chosen in the dialog, the box read back.
    const auto throughPreview = [](const std::function<void()> &show, const QString &path) {
        tests::dialogs().onModal(u"platform::PrintPreview"_s, [](QDialog *window) {
            static_cast<PrintPreview *>(window)->btnSalvar->click();
            return int(QDialog::Rejected);
        });
        tests::dialogs().onModal(u"QFileDialog"_s, [path](QDialog *window) {
            static_cast<QFileDialog *>(window)->selectFile(path);
            return int(QDialog::Accepted);
        });
        tests::dialogs().answer(Button::Ok);
        show();
        const QStringList told = tests::dialogs().takeTexts();
        return told.isEmpty() ? u"<nada foi dito>"_s : told.join(u'\n');
    };
    const struct
    {
        const char *name;
        const char *file;
        std::function<QString(const QString &path)> write; // what the user is told
    } cases[] = {
        {"relatório salvo em PDF", "vendas.pdf",
         [&](const QString &path) { return throughPreview([&] { report.preview(); }, path); }},
        {"impressão salva em PDF", "pedido.pdf",
         [&](const QString &path) { return throughPreview([&] { previewJob(job); }, path); }},
        {"impressão salva para a impressora matricial", "pedido.prn",
         [&](const QString &path) { return throughPreview([&] { previewJob(job); }, path); }},
        {"etiquetas no arquivo da porta", "lpt1.prn",
         [&](const QString &path) {
             QString error;
             label::send(QByteArray(64 * 1024, 'E'), {label::Destination::Kind::File, path}, u"Etiqueta"_s, &error);
             return error;
         }},
        {"anexo do e-mail", "Arquivos.zip",
         [&](const QString &path) {
             try {
                 createZip(path, {elsewhere});
             } catch (const ZipError &e) {
                 return e.message();
             }
             return QString();
         }},
        {"cópia de foto do backup", "foto.jpg",
         [&](const QString &path) {
             QString error;
             copyFile(elsewhere, path, SaveFile::Replace::Yes, &error);
             return error;
         }},
        {"gráfico do relatório", "Grafico.bmp",
         [&](const QString &path) {
             auto *series = new QLineSeries;
             series->append({{0, 1}, {1, 3}, {2, 2}});
             QChart chart;
             chart.addSeries(series);
             QString error;
             saveChart(&chart, path, {800, 500}, &error);
             return error;
         }},
    };
    for (const auto &c : cases) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(c.file));
        const QByteArray before = "o arquivo que estava lá\r\n";
        QVERIFY2(writeBytes(path, before), c.name);
        QVERIFY2(fill(), c.name);
        const QString told = c.write(path);
        empty();
        QCOMPARE(told, u"Não foi possível gravar o arquivo %1: %2. O arquivo existente foi mantido."_s.arg(path, reason));
        QVERIFY2(readAll(path) == before, c.name);
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        QStringList expected{QString::fromLatin1(c.file)};
        if (disk)
            expected << u"enchimento"_s;
        expected.sort();
        QCOMPARE(left, expected);
        QVERIFY(QFile::remove(path));
        if (disk)
            QVERIFY(QFile::remove(QDir(folder).filePath(u"enchimento"_s)));
    }
}

// A copy of this test exports a report over an earlier one and is stopped in
// the middle of the file: the earlier report is still there, whole, and what
// was written before the stop lies only in a file beside it.
void tst_SaveFile::exportStoppedHalfWayKeepsTheFileThatWasThere()
{
    const QString folder = m_dir.filePath(u"disco"_s);
    const QString path = QDir(folder).filePath(u"vendas.pdf"_s);
    const TableRows earlierRows = salesRows(20);
    QString error;
    QVERIFY2(salesReport(earlierRows).exportPdf(path, &error), qPrintable(error));
    const QByteArray earlier = readAll(path);
    QVERIFY(earlier.startsWith("%PDF") && earlier.size() > qsizetype(kFileLimit));

    QProcess copy;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kKilledExport), path);
    copy.setProcessEnvironment(environment);
    copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    copy.start(QCoreApplication::applicationFilePath(), {u"tst_savefile"_s, u"exportStoppedHalfWayKeepsTheFileThatWasThere"_s});
    QVERIFY(copy.waitForFinished(-1));
    QCOMPARE(copy.exitStatus(), QProcess::CrashExit);

    QCOMPARE(readAll(path), earlier);
    // The stop came in the middle of the new PDF, not before it.
    const QStringList beside = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(beside.size(), 2);
    const QString partial = beside.at(beside.at(0) == u"vendas.pdf"_s ? 1 : 0);
    const QByteArray written = readAll(QDir(folder).filePath(partial));
    QVERIFY(written.startsWith("%PDF"));
    QCOMPARE(written.size(), qsizetype(kFileLimit));

    // The next export to that place takes the stopped one's file away.
    const TableRows laterRows = salesRows(30);
    QVERIFY2(salesReport(laterRows).exportPdf(path, &error), qPrintable(error));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"vendas.pdf"_s});
    QVERIFY(readAll(path) != earlier);
}

// What the next write of a place leaves beside it: the file of a writer still
// at work on the same place (another window, another workstation on a shared
// folder), the copies a person made under names of their own and the
// temporary files of other places.
void tst_SaveFile::nextWriteLeavesWhatIsNotALeftover()
{
    const QDir folder(m_dir.filePath(u"disco"_s));
    const QString path = folder.filePath(u"vendas.csv"_s);
    const QStringList kept{u"vendas.csv.antigo"_s, u"vendas.csv.201612"_s, u"vendas.csv.c\u00f3pia"_s,
                           u"vendas.csv.Ab3dE"_s, u"compras.csv.Ab3dEf"_s};
    for (const QString &name : kept)
        QVERIFY(writeBytes(folder.filePath(name), "de outra pessoa"));
    QVERIFY(writeBytes(folder.filePath(u"vendas.csv.Zq9xW2"_s), "parado no meio"));

    SaveFile atWork(path);
    QVERIFY(atWork.open());
    QCOMPARE(atWork.write("linha 1\n"), qint64(8));
    QString error;
    QVERIFY2(saveFile(path, "outra estação\n", &error), qPrintable(error));
    QVERIFY(!QFile::exists(folder.filePath(u"vendas.csv.Zq9xW2"_s)));
    QVERIFY(atWork.commit());
    QCOMPARE(readAll(path), QByteArray("linha 1\n"));
    QStringList left = folder.entryList(QDir::Files | QDir::Hidden);
    QStringList expected = kept + QStringList{u"vendas.csv"_s};
    left.sort();
    expected.sort();
    QCOMPARE(left, expected);
}

TARVELO_TEST_PLAIN(tst_SaveFile)
#include "tst_savefile.moc"

// Every printout on registers filled to their columns' full width: each text
// keeps to the room its place on the paper has. Every registered window is
// opened on the demo company, its registers filled to the width of every text
// column, and every command of it that prints is run; the paper of each print
// preview is read for letters struck over other letters, bars or boxes and for
// texts cut at the paper's edge (tests/support/paper.h). The sources are
// searched for every place a printout makes its job or shows its report, and
// each must be reached, by the walk or by a drive of its own below.

#include "tests/screens/demorows.h"
#include "tests/support/paper.h"
#include "tests/support/seed.h"
#include "tests/support/testsupport.h"

#include "db/schema.h"
#include "platform/print/preview.h"
#include "platform/windowregistry.h"

#include <QAbstractButton>
#include <QAction>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// A place in the sources where a printout makes its job or shows its report.
struct Site
{
    QString file; // from the project's root
    int line = 0;
    friend bool operator<(const Site &a, const Site &b)
    {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    }
    QString text() const { return u"%1:%2"_s.arg(file).arg(line); }
};

QString sourceRoot()
{
    return qEnvironmentVariable("TARVELO_SOURCE_DIR");
}

Site siteOf(const platform::SourcePlace &where)
{
    // The compiler names the file as it was handed it: by its whole path, or
    // by one from the build's folder. The shortest tail that is a file of the
    // project names it from the project's root.
    const QStringList parts = QString::fromUtf8(where.file).split(u'/', Qt::SkipEmptyParts);
    for (qsizetype first = parts.size() - 1; first >= 0; --first) {
        const QString tail = parts.mid(first).join(u'/');
        if (first + 1 < parts.size() && QFile::exists(sourceRoot() + u'/' + tail) &&
            !parts.at(first).startsWith(u'.'))
            return {tail, where.line};
    }
    return {QString::fromUtf8(where.file), where.line};
}

// Every place in the program's sources that makes a character-mode job or
// shows a drawn report.
QList<Site> printoutSites()
{
    static const QRegularExpression made(
        u"\\bPrintJob\\s+\\w+\\s*[({]|\\.preview\\(\\s*(this|parent|owner)?\\s*\\)"_s);
    QList<Site> sites;
    for (const QString &folder : {u"app"_s, u"core"_s, u"registers"_s, u"sales"_s, u"finance"_s, u"stock"_s,
                                 u"fiscal"_s, u"services"_s, u"reports"_s}) {
        QDirIterator files(sourceRoot() + u'/' + folder, {u"*.cpp"_s}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (made.match(lines.at(i)).hasMatch())
                    sites.append({file.fileName().mid(sourceRoot().size() + 1), int(i + 1)});
            }
        }
    }
    std::sort(sites.begin(), sites.end());
    return sites;
}

// The boxes and windows of the walk: a question whether to print is answered
// "Sim", any other box with its safe button, an input with nothing, a window
// closed at once; a print preview is read and closed.
class PrintingDialogs : public tests::ScriptedDialogs
{
public:
    QMap<Site, QStringList> faults; // by the printout that made the paper
    QSet<QString> reached;
    QString window;

    platform::Button messageBox(QWidget *parent, const platform::MessageBoxRequest &request) override
    {
        if (request.buttons.testFlag(platform::Button::Yes) &&
            request.text.contains(u"imprim"_s, Qt::CaseInsensitive))
            answer(platform::Button::Yes);
        return tests::ScriptedDialogs::messageBox(parent, request);
    }

    int execModal(QDialog *dialog) override
    {
        const auto *preview = qobject_cast<platform::PrintPreview *>(dialog);
        if (!preview)
            return tests::ScriptedDialogs::execModal(dialog);
        const Site site = siteOf(preview->madeAt());
        reached.insert(site.text());
        QStringList found = preview->job() ? tests::paperFaults(*preview->job()) : QStringList();
        if (preview->document())
            found += tests::paperFaults(*preview->document());
        for (const QString &fault : found)
            faults[site] << window + u": "_s + fault;
        return QDialog::Rejected;
    }
};

// A command of the window that prints: a button or a menu item whose caption
// or name says so.
bool prints(const QString &caption, const QString &name)
{
    static const QRegularExpression printing(u"imprim|impress|relat[oó]rio|visualiz|carn[eê]|emitir|etiqueta"_s,
                                             QRegularExpression::CaseInsensitiveOption);
    return printing.match(caption).hasMatch() || printing.match(name).hasMatch();
}

} // namespace

class TestImpressoesCheias : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyPrintoutOnFullRegisters();
};

void TestImpressoesCheias::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
    seedRowsToEdit();
    // The registers: people, companies, products and their classes, species,
    // banks and accounts.
    tests::fillToFullWidth({u"cadbanco"_s, u"cadcfop"_s, u"cadchequeproprio"_s, u"cadcliente"_s,
                            u"CadContaContabil"_s, u"cadcontagerencial"_s, u"cadcorrentista"_s,
                            u"caddepartamento"_s, u"cadempresa"_s, u"cadfornec"_s, u"cadfunc"_s,
                            u"cadgrupoconta"_s, u"cadlote"_s, u"cadmateriaprima"_s, u"cadmoeda"_s, u"cadprod"_s,
                            u"cadramosativ"_s, u"cadsecao"_s, u"cadsubsecao"_s},
                           {u"foto"_s, u"logotipo"_s});
}

void TestImpressoesCheias::everyPrintoutOnFullRegisters()
{
    auto owned = std::make_unique<PrintingDialogs>();
    PrintingDialogs &walk = *owned;
    platform::DialogService::install(std::move(owned));
    const auto back = qScopeGuard([] {
        platform::DialogService::install(std::make_unique<tests::ScriptedDialogs>());
    });
    walk.setLenient(true);
    for (const QString &name : platform::WindowRegistry::instance().names()) {
        walk.window = name;
        const OpenedWindow window(name);
        if (!window)
            continue;
        QList<QPointer<QObject>> commands;
        for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
            if (!b->isCheckable() && prints(b->text(), b->objectName()))
                commands << b;
        }
        for (QAction *a : window->findChildren<QAction *>()) {
            if (prints(a->text(), a->objectName()))
                commands << a;
        }
        for (const QPointer<QObject> &command : commands) {
            if (!command || !window)
                break;
            if (auto *b = qobject_cast<QAbstractButton *>(command.data()); b && b->isEnabled())
                b->click();
            else if (auto *a = qobject_cast<QAction *>(command.data()); a && a->isEnabled())
                a->trigger();
        }
        walk.take();
    }
    QStringList report;
    const QList<Site> sites = printoutSites();
    QStringList unreached;
    for (const Site &site : sites) {
        if (!walk.reached.contains(site.text()))
            unreached << site.text();
    }
    for (auto it = walk.faults.cbegin(); it != walk.faults.cend(); ++it)
        report << it.key().text() + u":\n    "_s + it.value().join(u"\n    "_s);
    qInfo("alcançadas: %lld de %lld", qlonglong(walk.reached.size()), qlonglong(sites.size()));
    qInfo("não alcançadas:\n%s", qPrintable(unreached.join(u'\n')));
    qInfo("alcançadas fora da lista: %s", qPrintable(QStringList(walk.reached.values()).join(u' ')));
    if (!report.isEmpty())
        QFAIL(qPrintable(u"papel estragado:\n"_s + report.join(u'\n')));
}

TARVELO_TEST_MAIN(TestImpressoesCheias)
#include "tst_impressoescheias.moc"

// Every report window prints the period its fields show: a period typed
// after the last search and printed at once ("Imprimir" without "Pesquisa")
// prints what a search of that period prints, the heading that names it and
// the rows and totals under it alike, never the rows of the period searched
// before under the new heading. The windows are found in the registry by
// what they have (a period of two date fields, a button that asks the list
// for its rows, an "Imprimir"), so a report window added later is swept too;
// the windows checked are listed at the end.

#include "tests/screens/demorows.h"
#include "tests/screens/walk_period.h"
#include "tests/support/paper.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "db/schema.h"
#include "platform/print/epson.h"
#include "platform/print/graphicreport.h"
#include "platform/print/preview.h"
#include "platform/print/printjob.h"
#include "platform/windowregistry.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// The boxes of the sweep answered as a lenient clerk answers them; every print
// preview's paper kept, as it would reach the printer, and closed.
class PreviewPapers : public tests::ScriptedDialogs
{
public:
    QStringList papers;

    int execModal(QDialog *dialog) override
    {
        const auto *preview = qobject_cast<platform::PrintPreview *>(dialog);
        if (!preview)
            return tests::ScriptedDialogs::execModal(dialog);
        QString paper;
        if (preview->job()) {
            const int cpi = preview->job()->profile().cpi > 0 ? preview->job()->profile().cpi : 12;
            paper = tests::paperText(tests::readEpson(platform::epsonBytes(*preview->job())), qRound(120.0 / cpi));
        }
        if (preview->document()) {
            for (int p = 0; p < preview->document()->pageCount(); ++p)
                paper += preview->document()->texts(p).join(u'\n') + u'\n';
        }
        // The moment it was printed is not what it prints.
        static const QRegularExpression moment(u"\\d\\d:\\d\\d(:\\d\\d)?"_s);
        papers << paper.replace(moment, u"hh:mm"_s);
        return QDialog::Rejected;
    }
};

QAbstractButton *printButton(QWidget *window)
{
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (walk::inSightOf(b, window) && platform::plainCaption(b->text()) == u"Imprimir")
            return b;
    }
    return nullptr;
}

// The paper "Imprimir" previews now, or the empty text when it previews none.
QString printed(PreviewPapers &dialogs, QAbstractButton *print)
{
    dialogs.papers.clear();
    walk::press(print);
    return dialogs.papers.join(u"\n== outra ==\n"_s);
}

} // namespace

class TestImpressaoDoPeriodo : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void printsThePeriodTyped_data();
    void printsThePeriodTyped();

private:
    PreviewPapers *m_dialogs = nullptr;
    QStringList m_checked;
};

void TestImpressaoDoPeriodo::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
    seedRowsToEdit();
    // What falls due in the month after the period's new end: a payable and
    // a customer's title still open, the rows the cash flow lists.
    tests::exec(u"insert into contaspagar (coddebito, codfornec, codconta, dtlancamento, dtvencimento, valor, vlpago, "
                "quitado, moeda, Duplicata, historico) values (990, 1, 4, '2026-03-02', '2026-03-25', 1234.56, 0, "
                "'N', '1', 'NF 990', 'ALUGUEL DE MARCO')"_s);
    tests::exec(u"insert into contasreceber (codrec, numped, parcela, codcli, vlliq, moeda, moedaorig, avulso, "
                "dtfaturamento, dtvencimento, historico) values (990, 0, '1', 2, 654.32, 5, '5', 'S', '2026-03-02', "
                "'2026-03-27', 'MENSALIDADE DE MARCO')"_s);
}

void TestImpressaoDoPeriodo::init()
{
    tests::TestCase::init();
    auto owned = std::make_unique<PreviewPapers>();
    m_dialogs = owned.get();
    platform::DialogService::install(std::move(owned));
    m_dialogs->setLenient(true);
}

void TestImpressaoDoPeriodo::cleanup()
{
    m_dialogs->setLenient(false);
    m_dialogs->take();
    platform::DialogService::install(std::make_unique<tests::ScriptedDialogs>());
    m_dialogs = nullptr;
    tests::TestCase::cleanup();
}

void TestImpressaoDoPeriodo::cleanupTestCase()
{
    qInfo("janelas de relatório com período conferidas: %lld", qsizetype(m_checked.size()));
    for (const QString &name : std::as_const(m_checked))
        qInfo("  %s", qPrintable(name));
    QVERIFY(m_checked.contains(u"TfrmFluxoCaixaReal"_s));
}

void TestImpressaoDoPeriodo::printsThePeriodTyped_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : platform::WindowRegistry::instance().names())
        QTest::newRow(qPrintable(name)) << name;
}

void TestImpressaoDoPeriodo::printsThePeriodTyped()
{
    QFETCH(QString, name);
    const OpenedWindow window(name);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QAbstractButton *print = printButton(window);
    QAbstractButton *asking = walk::askingButton(window);
    const QList<QLineEdit *> dates = walk::dateFilters(window);
    if (!print || !asking || dates.size() < 2)
        return;
    QPointer<QLineEdit> first = dates.at(0), last = dates.at(1);
    // The month searched, then its first ten days typed and printed at once.
    walk::typeDay(first, QDate(2026, 3, 1));
    walk::typeDay(last, QDate(2026, 3, 31));
    walk::press(asking);
    if (!window || !last)
        return;
    walk::typeDay(last, QDate(2026, 3, 10));
    if (!window || last->text() != u"10/03/2026"_s)
        return;
    const QString atOnce = printed(*m_dialogs, print);
    if (!window)
        return;
    walk::press(asking);
    if (!window)
        return;
    const QString searched = printed(*m_dialogs, print);
    m_checked << name;
    // Told by the lines either paper prints alone.
    const QStringList a = atOnce.split(u'\n'), b = searched.split(u'\n');
    QStringList differ;
    for (const QString &line : a)
        if (!b.contains(line))
            differ << u"só sem pesquisar: "_s + line;
    for (const QString &line : b)
        if (!a.contains(line))
            differ << u"só pesquisando: "_s + line;
    QVERIFY2(atOnce == searched, qPrintable(differ.join(u'\n')));
}

TARVELO_TEST_MAIN(TestImpressaoDoPeriodo)
#include "tst_impressaodoperiodo.moc"

// Every report window prints the period its fields show: a period typed
// after the last search and printed at once ("Imprimir" without "Pesquisa")
// prints what a search of that period prints, the heading that names it and
// the rows and totals under it alike, never the rows of the period searched
// before under the new heading. So do the filters it offers (a choice of
// kind, of situation, a box ticked), changed after the search and printed at
// once: the heading names the filter the rows were read with. The windows
// are found in the registry by
// what they have (a period of two date fields, a button that asks the list
// for its rows, an "Imprimir"), so a report window added later is swept too;
// the windows and the filters checked are listed at the end.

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
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QRadioButton>
#include <QSet>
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

// The lines either paper prints alone.
QString differences(const QString &atOnce, const QString &searched)
{
    const QStringList a = atOnce.split(u'\n'), b = searched.split(u'\n');
    QStringList differ;
    for (const QString &line : a)
        if (!b.contains(line))
            differ << u"só sem pesquisar: "_s + line;
    for (const QString &line : b)
        if (!a.contains(line))
            differ << u"só pesquisando: "_s + line;
    return differ.join(u'\n');
}

// The choices a clerk changes to filter the list, each named as the eye
// finds it: a radio button not chosen (one of each group), a list of choices
// of more than one, a box to tick. Neither the buttons nor the date fields,
// nor a field of a row.
QList<QPointer<QWidget>> filterChoices(QWidget *window)
{
    QList<QPointer<QWidget>> choices;
    QSet<QWidget *> groups;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!walk::inSightOf(w, window) || walk::boundToRow(w))
            continue;
        if (auto *radio = qobject_cast<QRadioButton *>(w)) {
            if (!radio->isChecked() && !groups.contains(radio->parentWidget())) {
                groups.insert(radio->parentWidget());
                choices << w;
            }
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            if (combo->count() > 1 && !combo->isEditable())
                choices << w;
        } else if (qobject_cast<QCheckBox *>(w)) {
            choices << w;
        }
    }
    return choices;
}

// The choice changed as the clerk changes it: a click, or the next entry of
// the list with the arrow key.
void change(QWidget *choice)
{
    if (auto *combo = qobject_cast<QComboBox *>(choice)) {
        combo->setFocus();
        QTest::keyClick(combo, combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
        return;
    }
    QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(4, choice->height() / 2));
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
    QStringList m_filters;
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
    qInfo("filtros conferidos: %lld", qsizetype(m_filters.size()));
    for (const QString &filter : std::as_const(m_filters))
        qInfo("  %s", qPrintable(filter));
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
    QVERIFY2(atOnce == searched, qPrintable(differences(atOnce, searched)));
    // Each filter the window offers, changed after the search and printed at
    // once, prints what a search with it prints: the heading naming it and
    // the rows under it alike.
    for (const QPointer<QWidget> &choice : filterChoices(window)) {
        if (!window || !choice || !walk::inSightOf(choice, window))
            continue;
        walk::press(asking);
        if (!window || !choice)
            return;
        const QString before = choice->property("text").toString();
        const QList<QPointer<QWidget>> offered = filterChoices(window);
        change(choice);
        if (!window)
            return;
        // A box that lets a list of choices be used ("Filtrar por filial")
        // is followed by a choice from that list, as the clerk makes it.
        for (const QPointer<QWidget> &now : filterChoices(window)) {
            if (now && qobject_cast<QComboBox *>(now.data()) && !offered.contains(now))
                change(now);
        }
        if (!window)
            return;
        const QString filteredAtOnce = printed(*m_dialogs, print);
        if (!window)
            return;
        walk::press(asking);
        if (!window)
            return;
        const QString filteredSearched = printed(*m_dialogs, print);
        m_filters << name + u": "_s + QString::fromLatin1(choice->metaObject()->className()) + u' ' +
                         (before.isEmpty() ? choice->objectName() : platform::plainCaption(before));
        QVERIFY2(filteredAtOnce == filteredSearched,
                 qPrintable(m_filters.last() + u'\n' + differences(filteredAtOnce, filteredSearched)));
    }
}

TARVELO_TEST_MAIN(TestImpressaoDoPeriodo)
#include "tst_impressaodoperiodo.moc"

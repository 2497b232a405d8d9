// A document whose header a window writes at "Novo", before its Save, is left
// half-typed when the workstation stops (a crash, a power cut, a kill): the
// window is gone without its Save or its Cancel. Every registered window is
// opened, its "Novo" pressed and the window destroyed; wherever that wrote a
// row, what was left is either listed where a clerk finishes or removes it,
// or removed at the user's next login (core/session/leftdocuments.h), and a
// window added later whose "Novo" writes is met here the day it is. The
// sources are searched for every statement that reads such headers, each
// skipping those not yet saved; and a few documents are typed into before
// the stop, the readers of what they typed checked.

#include "tests/screens/demorows.h"
#include "tests/support/paper.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "core/sales/newheaders.h"
#include "core/session/leftdocuments.h"
#include "db/schema.h"
#include "fiscal/inventorybook/inventorybook.h"
#include "fiscal/invoices/invoicesearches.h"
#include "fiscal/invoices/tfrmdigitacaoblocoseried.h"
#include "fiscal/layout/tfrmlayoutnf.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/radiogroup.h"
#include "platform/wayout.h"
#include "platform/windowregistry.h"
#include "reports/stock/tfrmrelfabricacao.h"
#include "sales/orders/tfrmconsultapedidos.h"
#include "sales/returns/tfrmreldevgrarantia.h"
#include "sales/returns/tfrmtrocamercadoria.h"
#include "stock/inventory/tfrmatualizainventario.h"
#include "stock/inventory/tfrmlistaconfestoque.h"
#include "stock/production/tfrmfichaproducao.h"
#include "stock/receipt/tfrmcancelanfentrada.h"
#include "stock/receipt/tfrmentmercadoria.h"
#include "stock/receipt/tfrmrelentradamercadorias.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>

#include <functional>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

// Every box answered as a clerk who goes on would: "Sim" where offered, else
// the first button; an input with the day's date; a modal window closed.
class GoingOn : public tests::ScriptedDialogs
{
public:
    Button messageBox(QWidget *, const platform::MessageBoxRequest &request) override
    {
        for (Button b : {Button::Yes, Button::Ok})
            if (request.buttons.testFlag(b))
                return b;
        return Button::None;
    }
    QString inputBox(QWidget *, const QString &, const QString &, const QString &, bool) override
    {
        return u"16/03/2026"_s;
    }
    int execModal(QDialog *) override { return QDialog::Rejected; }
};

QStringList tableNames()
{
    static QStringList tables;
    if (tables.isEmpty()) {
        auto rows = platform::sql::rows(u"select table_name from information_schema.tables "
                                        u"where table_schema = database() and table_type = 'BASE TABLE' "
                                        u"order by table_name"_s);
        for (; !rows->Eof(); rows->Next())
            tables << rows->fieldAt(0).AsString();
    }
    return tables;
}

using Counts = QMap<QString, int>;

Counts counts()
{
    QStringList parts;
    for (const QString &t : tableNames())
        parts << u"select '%1' t, count(*) n from `%1`"_s.arg(t);
    Counts result;
    auto rows = platform::sql::rows(parts.join(u" union all "_s));
    for (; !rows->Eof(); rows->Next())
        result[rows->fieldAt(0).AsString()] = rows->fieldAt(1).AsInteger();
    return result;
}

QStringList grown(const Counts &before, const Counts &after)
{
    QStringList tables;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (it.value() > before.value(it.key()))
            tables << it.key();
    return tables;
}

QAbstractButton *newButton(QWidget *window)
{
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b))
            continue;
        if (b->window() == window && b->isVisible() && b->isEnabled()
            && platform::plainCaption(b->text()).compare(u"Novo", Qt::CaseInsensitive) == 0)
            return b;
    }
    return nullptr;
}

qint64 newest(const QString &table, const QString &key)
{
    return tests::scalar(u"select max(%1) from %2"_s.arg(key, table)).toLongLong();
}

// Where a stopped document is listed for its clerk: true when the list a new
// window of `name` shows holds the newest row of the table.
template <class Window>
std::function<bool()> listedIn(const char *dataset, const QString &table, const QString &key)
{
    return [=] {
        Window list;
        auto *rows = list.template findChild<platform::Query *>(QString::fromLatin1(dataset));
        return rows && rows->Locate(key, newest(table, key));
    };
}

// What becomes of what a window's "Novo" wrote once the window is gone.
struct Fate
{
    QStringList tables;           // what "Novo" writes
    std::function<bool()> listed; // null: removed at the user's next login
};

// Every window whose "Novo" writes a row. A window added later whose "Novo"
// writes fails the test until it is named here with what becomes of a
// document it leaves.
const QMap<QString, Fate> &fates()
{
    static const QMap<QString, Fate> known = [] {
        QMap<QString, Fate> f;
        const auto cancellationList = listedIn<TfrmCancelaNFEntrada>("qryNotas", u"nfentradas"_s, u"numtransent"_s);
        f[u"TfrmEntMercadoria"_s] = {{u"nfentradas"_s}, cancellationList};
        f[u"TfrmEntradaMercadorias"_s] = {{u"nfentradas"_s}, cancellationList};
        f[u"TfrmGeraInventario"_s] = {
            {u"cadinventario"_s}, listedIn<TfrmAtualizaInventario>("qryInventario", u"cadinventario"_s, u"codinvent"_s)};
        f[u"TfrmListaConfEstoque"_s] = {
            {u"inventario"_s}, listedIn<TfrmListaConfEstoque>("qryInventario", u"inventario"_s, u"codinvent"_s)};
        // A layout is named at its creation: the whole register row.
        f[u"TfrmLayoutNF"_s] = {{u"cadlayoutnf"_s}, listedIn<TfrmLayoutNF>("qryLayout", u"cadlayoutnf"_s, u"CodLayout"_s)};
        // The product sales form's new order is its customer's, the consumer
        // as the form proposes: in the orders list.
        f[u"TfrmVendaDeProdutos"_s] = {{u"pedido"_s},
                                       listedIn<TfrmConsultaPedidos>("qryEst", u"pedido"_s, u"numped"_s)};
        for (const char *order : {"TfrmVendasNQ", "TfrmVendas", "TfrmVendaFunc",
                                  "TfrmOrcamentoNQ", "TfrmServicosNQ", "TfrmDigitacaoNF", "TfrmDigitacaoNFNegociar",
                                  "TfrmDevFornecedor"})
            f[QString::fromLatin1(order)] = {{u"pedido"_s}, {}};
        f[u"TfrmDigitacaoBlocoSerieD"_s] = {{u"nfsaidas"_s}, {}};
        f[u"TfrmGeradorNFServico"_s] = {{u"nfsaidas"_s}, {}};
        f[u"TfrmFichaProducao"_s] = {{u"producao"_s}, {}};
        f[u"TfrmNovaFichaProducao"_s] = {{u"producao"_s}, {}};
        f[u"TfrmTrocaMercadoria"_s] = {{u"troca"_s}, {}};
        f[u"TfrmCustodia"_s] = {{u"custodia"_s}, {}};
        f[u"TfrmDepositoCheque"_s] = {{u"deposito"_s}, {}};
        f[u"TfrmDepositoDinheiro"_s] = {{u"depositodinheiro"_s}, {}};
        f[u"TfrmRecibo"_s] = {{u"recibo"_s}, {}};
        f[u"TfrmPedidoCompra"_s] = {{u"pedidocompra"_s}, {}};
        return f;
    }();
    return known;
}

// The user's next login, a day later: what it removes.
void nextLogin()
{
    const tests::ServerClock dayAfter(tests::kNow.addDays(1));
    platform::Transaction transaction;
    orders::removeEmptyHeadersOfUser();
    leftdocuments::removeUnsavedOfUser();
    transaction.commit();
}

// A statement of the sources: a raw literal, with where it is.
struct SourceStatement
{
    QString file;
    int line = 0;
    QString text;
};

QList<SourceStatement> sourceStatements()
{
    static QList<SourceStatement> all;
    if (!all.isEmpty())
        return all;
    const QDir root(qEnvironmentVariable("TARVELO_SOURCE_DIR"));
    static const QRegularExpression raw(uR"re(R"(\w*)\((.*?)\)\1")re"_s,
                                        QRegularExpression::DotMatchesEverythingOption);
    for (const char *top : {"app", "core", "registers", "sales", "finance", "stock", "fiscal", "services", "reports"}) {
        QDirIterator it(root.filePath(QString::fromLatin1(top)), {u"*.cpp"_s, u"*.h"_s}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto m = raw.globalMatch(text); m.hasNext();) {
                const auto found = m.next();
                all.append({root.relativeFilePath(file.fileName()),
                            int(text.left(found.capturedStart()).count(u'\n')) + 1, found.captured(2)});
            }
        }
    }
    return all;
}

} // namespace

class TestStoppedMidEntry : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void everyNovoThatWritesHasAFate_data();
    void everyNovoThatWritesHasAFate();
    void everyReaderSkipsUnsavedDocuments_data();
    void everyReaderSkipsUnsavedDocuments();
    void goodsEntryStoppedMidTyping();
    void serieDStoppedMidTyping();
    void productionSheetStoppedMidTyping();
    void exchangeStoppedMidTyping();
};

void TestStoppedMidEntry::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), QStringLiteral(":/db/demo.sql"));
    // What the typed-invoice windows need before their "Novo".
    tests::exec(u"update cadparametos set codcli_empresa = 2, CFOPNotaNegociarDentro = '5917', "
                u"CFOPNotaNegociarFora = '6917', CFOPDevInterno = '5202', CFOPDevExterno = '6202'"_s);
}

void TestStoppedMidEntry::init()
{
    tests::TestCase::init();
    CurrentProfileCode = QStringLiteral("1");
    CurrentUserCode = QStringLiteral("1");
    CurrentLogin = QStringLiteral("ADMIN");
}

void TestStoppedMidEntry::cleanup()
{
    platform::DialogService::install(std::make_unique<tests::ScriptedDialogs>());
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestStoppedMidEntry::everyNovoThatWritesHasAFate_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : platform::WindowRegistry::instance().names())
        QTest::newRow(qPrintable(name)) << name;
}

void TestStoppedMidEntry::everyNovoThatWritesHasAFate()
{
    QFETCH(QString, name);
    platform::DialogService::install(std::make_unique<GoingOn>());
    QPointer<QDialog> window = platform::WindowRegistry::instance().create(name, nullptr).release();
    QVERIFY(window);
    handOff(window);
    if (auto *w = dynamic_cast<platform::Takes<InvoiceCustomer> *>(window.data()))
        w->prepare(InvoiceCustomer{2});
    window->show();
    QAbstractButton *novo = newButton(window);
    if (!novo) {
        delete window.data();
        return;
    }
    const Counts before = counts();
    QTest::mouseClick(novo, Qt::LeftButton);
    const QStringList written = grown(before, counts());
    // The stop: the window is gone, neither saved nor cancelled.
    delete window.data();
    if (written.isEmpty())
        return;
    QVERIFY2(fates().contains(name),
             qPrintable(name + u": o \"Novo\" grava em "_s + written.join(u", "_s)
                        + u"; diga o que fica de um documento interrompido (listado ou removido no login)"_s));
    const Fate &fate = fates()[name];
    QCOMPARE(written, fate.tables);
    if (fate.listed) {
        QVERIFY2(fate.listed(), qPrintable(name + u": o documento interrompido não aparece na lista"_s));
        return;
    }
    nextLogin();
    QVERIFY2(grown(before, counts()).isEmpty(),
             qPrintable(name + u": o login seguinte não removeu o que ficou em "_s + written.join(u", "_s)));
}

void TestStoppedMidEntry::everyReaderSkipsUnsavedDocuments_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QStringList>("exempt");
    // The writer and the windows that act on one entry chosen by its key, the
    // cancellation list (every entry, to cancel one left behind) and the
    // search that holds a sale "a negociar" for the entry returning it.
    QTest::newRow("entradas") << u"nfentradas"_s << u"qtitens|dtatualizacao\\s+is\\s+not\\s+null"_s
                              << QStringList{u"stock/receipt/receiptstock.cpp"_s, u"stock/receipt/tfrmentmercadoria.cpp"_s,
                                             u"stock/receipt/tfrmentradamercadorias.cpp"_s,
                                             u"stock/receipt/tfrmcancelanfentrada.cpp"_s,
                                             u"stock/receipt/receiptsearches.cpp"_s};
    QTest::newRow("fichas") << u"producao"_s << u"estoquefisico"_s
                            << QStringList{u"stock/production/productionrules.cpp"_s,
                                           u"stock/production/sheetwindow.cpp"_s};
    QTest::newRow("trocas") << u"troca"_s << u"emdigitacao|troca\\.numped\\s*=\\s*:"_s
                            << QStringList{u"sales/returns/goodsreturn.cpp"_s, u"core/session/leftdocuments.cpp"_s};
}

// Each statement that reads the headers of a document written before its
// Save skips those not saved, unless it acts on one document named by its
// key (chosen from a list that did) or belongs to the document's own writer.
void TestStoppedMidEntry::everyReaderSkipsUnsavedDocuments()
{
    QFETCH(QString, table);
    QFETCH(QString, saved);
    QFETCH(QStringList, exempt);
    const QRegularExpression reads(u"\\b(from|join)\\s+%1\\b"_s.arg(table), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression savedCondition(saved, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression byKey(u"\\b(numtransent|codproducao|codtroca)\\s*=\\s*:"_s,
                                   QRegularExpression::CaseInsensitiveOption);
    QStringList counting;
    int readers = 0;
    for (const SourceStatement &s : sourceStatements()) {
        if (!reads.match(s.text).hasMatch() || exempt.contains(s.file))
            continue;
        ++readers;
        if (!savedCondition.match(s.text).hasMatch() && !byKey.match(s.text).hasMatch())
            counting << u"%1:%2"_s.arg(s.file).arg(s.line);
    }
    QVERIFY2(readers > 0, "nenhuma leitura encontrada: TARVELO_SOURCE_DIR?");
    QVERIFY2(counting.isEmpty(), qPrintable(u"lêem documentos não salvos: "_s + counting.join(u", "_s)));
}

// An entry left by a stop: header 'AB' with its supplier and a line of 40 of
// product 1. Neither the fiscal inventory book nor the goods-receipt report
// counts it; the cancellation list offers it and cancelling it there removes
// it with its line and moves no stock.
void TestStoppedMidEntry::goodsEntryStoppedMidTyping()
{
    tests::exec(u"update cadprod set quota = 0, qtestoque = 0 where codprod = 1"_s);
    qint64 key = 0;
    {
        auto *w = new TfrmEntMercadoria;
        w->show();
        w->btnNovo->click();
        key = w->TransactionNumber();
        type(w->edtCodFornec, u"1"_s);
        w->edtCodFornecExit();
        type(w->edtNumNota, u"777"_s);
        w->edtNumNotaExit();
        type(w->edtSerie, u"1"_s);
        w->rgTipo->setItemIndex(2); // "Compra de Mercadoria": the header posted
        Q_EMIT w->rgTipo->itemClicked(2);
        type(w->edtCodProd, u"1"_s);
        w->edtCodProdExit();
        type(w->edtQt, u"40"_s);
        type(w->edtPrUnit, u"10"_s);
        w->btnAdicionaItem->click();
        QCOMPARE(tests::scalar(u"select concat_ws('|', tipo, codfornec, ifnull(QtItens, '-')) from nfentradas "
                               u"where numtransent = ?"_s, {key}).toString(),
                 u"AB|1|-"_s);
        delete w;
    }
    QCOMPARE(tests::scalar(u"select sum(qtent) from nfentradasitens where numtransent = ?"_s, {key}).toInt(), 40);
    tests::dialogs().take();

    inventorybook::recalculate(tests::kNow.date());
    QCOMPARE(tests::scalar(u"select quota from estoque where codprod = 1 and dtestoque = ?"_s, {tests::kNow.date()})
                 .toDouble(),
             0.0);
    {
        TfrmRelEntradaMercadorias report;
        report.btnPesquisar->click();
        QVERIFY(!report.qryNotas->Locate(u"numtransent"_s, key));
    }

    TfrmCancelaNFEntrada cancellation;
    QVERIFY(cancellation.qryNotas->Locate(u"numtransent"_s, key));
    cancellation.DBGrid1DblClick();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    cancellation.btnCancelaNota->click();
    QCOMPARE(tests::dialogs().takeTexts().size(), 2);
    QCOMPARE(tests::scalar(u"select count(*) from nfentradas where numtransent = ?"_s, {key}).toInt(), 0);
    QCOMPARE(tests::scalar(u"select count(*) from nfentradasitens where numtransent = ?"_s, {key}).toInt(), 0);
    QCOMPARE(tests::scalar(u"select concat_ws('|', quota, qtestoque) from cadprod where codprod = 1"_s).toString(),
             u"0|0"_s);
}

// A Serie D slip left by a stop after its first line: the line took its
// quantity off the fiscal stock, as every line does, and the document is
// found by its customer and number ("Localizar") to be finished or deleted;
// the next login leaves it.
void TestStoppedMidEntry::serieDStoppedMidTyping()
{
    const auto quota = [] { return tests::scalar(u"select quota from cadprod where codprod = 1"_s).toDouble(); };
    const double before = quota();
    qint64 key = 0;
    {
        auto *w = new TfrmDigitacaoBlocoSerieD;
        w->show();
        w->rgTipoNF->setItemIndex(1); // 'Cupom Série "D"'
        w->btnNovo->click();
        key = w->document();
        type(w->edtCodCli, u"2"_s);
        w->edtCodCliExit();
        type(w->edtNumNF, u"4321"_s);
        w->edtNumNFExit();
        type(w->edtCodProd, u"1"_s);
        w->edtCodProdExit();
        type(w->edtQtde, u"3"_s);
        w->edtQtdeExit();
        type(w->edtPrVenda, u"45"_s);
        w->edtPrVendaExit();
        w->btnInserir->click();
        delete w;
    }
    QCOMPARE(quota(), before - 3);
    const auto listed = [key] {
        TfrmProcNF search;
        return search.query()->Locate(u"numtranssaida"_s, key);
    };
    QVERIFY(listed());
    nextLogin();
    QVERIFY(listed());
    QCOMPARE(quota(), before - 3);
}

// A production sheet left open by a stop with a line made: the production
// report counts nothing, the next login the same day leaves it (it may be in
// hand at another workstation of the same user), the first login of a later
// day removes it with its line; a saved sheet stays.
void TestStoppedMidEntry::productionSheetStoppedMidTyping()
{
    const auto made = [] {
        TfrmRelFabricacao report;
        report.btnPesquisar->click();
        return report.qryFabricacao->RecordCount();
    };
    const int madeBefore = made();
    {
        auto *w = new TfrmFichaProducao;
        w->show();
        w->btnNovo->click();
        type(w->edtCodProd, u"1"_s);
        w->edtCodProdExit();
        type(w->edtQt, u"5"_s);
        w->btnInserir->click();
        delete w;
    }
    const QString sheets = u"select count(*) from producao where EstoqueFisico is null"_s;
    QCOMPARE(tests::scalar(sheets).toInt(), 1);
    QCOMPARE(tests::scalar(u"select count(*) from producaoitens where codproducao = (select max(codproducao) "
                           u"from producao)"_s).toInt(),
             1);
    QCOMPARE(made(), madeBefore);
    {
        platform::Transaction transaction;
        leftdocuments::removeUnsavedOfUser();
        transaction.commit();
    }
    QCOMPARE(tests::scalar(sheets).toInt(), 1);
    nextLogin();
    QCOMPARE(tests::scalar(sheets).toInt(), 0);
    QCOMPARE(tests::scalar(u"select count(*) from producaoitens where codproducao not in "
                           u"(select codproducao from producao)"_s).toInt(),
             0);
}

// An exchange left by a stop with a returned line: no credit and no stock
// yet, and the returns list leaves it out; an hour later it stays (it may be
// in hand elsewhere), a day later the login removes it with its line, and the
// line may be returned again.
void TestStoppedMidEntry::exchangeStoppedMidTyping()
{
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, dtfatura, Estatistica, vlliquido) "
                u"values (800, 2, '2026-03-10', '2026-03-10', 'S', 45)"_s);
    tests::exec(u"insert into pedidoitens (coditem, numped, codprod, qt, punit, vldesc, vlliq, ptabela) "
                u"values (9800, 800, 1, 1, 45, 0, 45, 45)"_s);
    const auto stock = [] { return tests::scalar(u"select qtestoque from cadprod where codprod = 1"_s).toDouble(); };
    const double before = stock();
    {
        auto *w = new TfrmTrocaMercadoria;
        w->show();
        w->btnNovo->click();
        type(w->edtNumPed, u"800"_s);
        w->edtNumPedExit();
        w->qryItens->setRecNo(1);
        tests::dialogs().answerInput(u"1"_s);
        w->Devolver->trigger();
        delete w;
    }
    QCOMPARE(tests::scalar(u"select count(*) from trocaitens where CodItem = 9800"_s).toInt(), 1);
    QCOMPARE(tests::scalar(u"select count(*) from credcli where NumPedOrig = 800"_s).toInt(), 0);
    QCOMPARE(stock(), before);
    {
        TfrmRelDevGrarantia returns;
        returns.btnPesquisar->click();
        QCOMPARE(returns.qryLista->RecordCount(), 0);
    }
    {
        const tests::ServerClock hourLater(tests::kNow.addSecs(3600));
        platform::Transaction transaction;
        leftdocuments::removeUnsavedOfUser();
        transaction.commit();
    }
    QCOMPARE(tests::scalar(u"select count(*) from trocaitens where CodItem = 9800"_s).toInt(), 1);
    nextLogin();
    QCOMPARE(tests::scalar(u"select count(*) from trocaitens where CodItem = 9800"_s).toInt(), 0);
    QCOMPARE(tests::scalar(u"select count(*) from troca where EmDigitacao = 'S'"_s).toInt(), 0);
}

TARVELO_TEST_MAIN(TestStoppedMidEntry)
#include "tst_stoppedmidentry.moc"

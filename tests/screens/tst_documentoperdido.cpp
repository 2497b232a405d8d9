// A document a window holds in edit may be lost at another workstation while
// the clerk works: deleted (the orders list's "Excluir", a payable deleted in
// its maintenance), cancelled (an invoiced order taken out of the
// statistics), or, an order the cash desk can bill, billed and split there.
// Every registered window that writes a document's header is found here; each
// is brought to hold a document in edit as a clerk does, another desk, on its
// own connection, deletes, cancels or bills it, and each button the window
// offers then is pressed, each item of its pop-up menus, and its close box,
// and Esc, each on a fresh window. After every press the window must have said once, in
// Portuguese, what became of the document, before asking anything; its close
// box must lead out (back to viewing, or closed, and then closed); and
// nothing may be written for the document after the other desk lost it. A
// window added later that writes a document's header fails here until it is
// walked or says why it holds no document in edit. The log names each window,
// way and press.

#include "tests/finance/partsfixture.h"
#include "tests/screens/demorows.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/handoffs.h"
#include "app/logincontext.h"
#include "app/registerwindow.h"
#include "app/searchdialog.h"
#include "db/schema.h"
#include "finance/cashdesk/billing.h"
#include "finance/cashdesk/tfrmrecebimentocaixa.h"
#include "finance/cheques/chequehandoffs.h"
#include "finance/financing/servicereceipt.h"
#include "finance/financing/tfrmrecibo.h"
#include "finance/payables/tfrmbaixadetituloapagar.h"
#include "fiscal/cancellation/invoicecancellation.h"
#include "fiscal/invoices/seried.h"
#include "fiscal/nfe/tfrmgeradorarqnfe.h"
#include "fiscal/invoices/tfrmnotafiscal.h"
#include "fiscal/invoices/tfrmvisualizanotasaida.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/hooknote.h"
#include "platform/wayout.h"
#include "platform/windowregistry.h"
#include "sales/entry/tfrmedicaopedidovenda.h"
#include "sales/entry/tfrmvendadeprodutos.h"
#include "sales/entry/tfrmvendasnq.h"
#include "sales/loads/loads.h"
#include "sales/loads/tfrmmotagemlote.h"
#include "sales/orders/ordercancellation.h"
#include "sales/orders/orderconversion.h"
#include "sales/orders/tfrmconsultaos.h"
#include "services/quotes/tfrmorcamentonq.h"
#include "services/serviceorders/tfrmservicosnq.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The headers of the documents the program keeps: a window whose dataset
// writes one of them holds a document.
const QStringList kDocumentHeaders{u"pedido"_s,      u"nfsaidas"_s,  u"nfentradas"_s, u"pedidocompra"_s,
                                   u"contaspagar"_s, u"contasreceber"_s, u"cadlote"_s, u"troca"_s,
                                   u"producao"_s,    u"recibo"_s,    u"cados"_s};

// Each loss a window is tested against becomes one data row of lostElsewhereMidEdit, which carries
// the value as an int and casts it back. A new value needs its words in wayName, since the row's
// name and the fault lines are built from them.
enum class Way { Deleted, Cancelled, BilledAndSplit };

// How a window is brought to hold a document in edit, and how the document
// is lost elsewhere.
struct Walk
{
    // Called once for the window the presses are listed from and again before each press, so it
    // must write a new document every time: the one before has already been lost by then.
    std::function<qint64()> seed;           // a fresh document, its key
    // The caller owns the window returned and deletes it. It must come back shown and in edit,
    // which the test checks by a dataset that is editing or an enabled "btnSalvar".
    std::function<QDialog *(qint64)> open;  // the window holding it in edit
    // Run as the other desk while the window is still open, with the key seed() returned. A walk
    // with no entry here gives no test row at all, though its window would still count as walked.
    QMap<Way, std::function<void(qint64)>> ways;
    // Each statement takes the key in exactly one placeholder. Where several rows can come back it
    // needs an order by, because the rows are compared as text, before and after the press.
    QStringList rows;                       // the document's rows, the key as '?'
    // The words that tell the loss, where the window's own differ from the
    // program's usual ones.
    QRegularExpression told = {};
};

// One counter serves every table, so no two documents of a run share a number, whatever they are.
// The first call gives 901, the next 902.
qint64 nextKey()
{
    static qint64 key = 900;
    return ++key;
}

// A saved order of customer 2 of the kind given, one ring at 45,00; an
// invoice date lets its cancellation keep it, withdrawn.
qint64 seedOrder(const char *kind)
{
    const qint64 numped = nextKey();
    demoOrder(int(numped), 1).dismiss();
    // The kind decides which window can take the order: the walks ask for "V" in the sales
    // windows, "O" for the quote and its payment terms and "S" for services. The fill of emissaonf
    // is what orderWays relies on when it expects Withdrawn from the cancellation.
    tests::exec(u"update pedido set tipopedido = ?, emissaonf = '2026-03-11', dtprevisao = '2026-03-20' "
                u"where numped = ?"_s,
                {QString::fromLatin1(kind), numped});
    return numped;
}

// Titles and payment forms are read along with the order and its items, so a window that leaves
// the order alone but writes a title for it after the loss is caught too.
const QStringList kOrderRows{u"select * from pedido where numped = ?"_s,
                             u"select * from pedidoitens where numped = ? order by coditem"_s,
                             u"select * from contasreceber where numped = ? order by codrec"_s,
                             u"select * from cadformapag where numped = ? order by codforma"_s};

// The order billed at the cash desk and its pending title split into one
// cash title, as the cashier does.
void billAndSplit(qint64 numped)
{
    // A failed QCOMPARE returns from this helper only. The test is marked failed, but the caller
    // goes on with the press, so the faults listed after it may just follow from this one.
    QCOMPARE(finance::cashdesk::billOrder(numped), finance::cashdesk::BillingOutcome::Billed);
    // Parcel 0 is the title to be split. It is looked up after the billing, and its codrec is what
    // writeSplit is told to replace by parts.
    const qint64 pending =
        tests::scalar(u"select codrec from contasreceber where numped = ? and parcela = 0"_s, {numped}).toLongLong();
    // The part is put in place before writeSplit, which is handed only the order, the customer,
    // the title and the value. The single part of 45 covers the whole title: the order has one
    // ring at 45,00, and the split is asked for 45 as well.
    partsfixture::part(int(numped), 1, "2026-03-16", "45");
    QCOMPARE(finance::cashdesk::writeSplit(
                 {.numped = numped, .codcli = 2, .codrec = pending, .value = platform::Money(45)})
                 .outcome,
             finance::cashdesk::SplitOutcome::Written);
}

// Shared by every walk over a pedido, whatever its kind, so each of those windows gets three test
// rows. The outcomes are compared so that a loss that did not happen fails here and is not blamed
// on the window.
QMap<Way, std::function<void(qint64)>> orderWays()
{
    return {{Way::Deleted, [](qint64 numped) { QVERIFY(orderconversion::deleteOrder(numped)); }},
            {Way::Cancelled, [](qint64 numped) {
                 // Withdrawn is the outcome of an order kept in the table after its cancellation,
                 // so this way leaves rows for stored() to compare, where a deletion leaves none
                 // of the order itself.
                 QCOMPARE(ordercancellation::cancelOrder(numped, true), ordercancellation::Outcome::Withdrawn);
             }},
            {Way::BilledAndSplit, billAndSplit}};
}

// Activating the window matters for what follows: keyboard focus, and with it the widget press()
// sends Esc to, belongs to the active window. The result is a plain QDialog, so openers that need
// the window's own methods cast it back.
template <class W> QDialog *shown(W *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    return window;
}

// Each window that holds a document in edit, walked.
const QMap<QString, Walk> &walks()
{
    // Built once, on first use, and kept to the end of the run. The lambdas stored in it outlive
    // this function's locals, so the helpers below capture by value. Entries that borrow from
    // another walk must come after it: w[...] on a name not yet filled would insert an empty walk
    // under that name.
    static const QMap<QString, Walk> known = [] {
        QMap<QString, Walk> w;
        w[u"TfrmEdicaoPedidoVenda"_s] = {[] { return seedOrder("V"); },
                                         [](qint64 numped) {
                                             auto *window = new TfrmEdicaoPedidoVenda;
                                             // This window is told its order before it is shown,
                                             // and opens it for viewing; the click on "btnAlterar"
                                             // brings it into edit. The 2 is the customer
                                             // seedOrder gives every order.
                                             window->prepare(ChosenOrder{numped, 2});
                                             shown(window);
                                             window->btnAlterar->click();
                                             return static_cast<QDialog *>(window);
                                         },
                                         orderWays(), kOrderRows};
        w[u"TfrmVendaDeProdutos"_s] = {[] { return seedOrder("V"); },
                                       [](qint64 numped) {
                                           auto *window = shown(new TfrmVendaDeProdutos);
                                           // Here the order is loaded into a window already open,
                                           // the reverse of the windows that take theirs by
                                           // prepare(). No further click is made, so the loading
                                           // itself has to leave the order in edit.
                                           static_cast<TfrmVendaDeProdutos *>(window)->reloadOrder(numped);
                                           return window;
                                       },
                                       orderWays(), kOrderRows};
        w[u"TfrmVendasNQ"_s] = {[] { return seedOrder("V"); },
                                [](qint64 numped) {
                                    auto *window = shown(new TfrmVendasNQ);
                                    static_cast<TfrmVendasNQ *>(window)->reloadOrder(numped);
                                    return window;
                                },
                                orderWays(), kOrderRows};
        w[u"TfrmOrcamentoNQ"_s] = {[] { return seedOrder("O"); },
                                   [](qint64 numped) {
                                       auto *window = shown(new TfrmOrcamentoNQ);
                                       // Same course as the sales windows, but the quote is loaded
                                       // by reloadQuote and seeded with the kind "O".
                                       static_cast<TfrmOrcamentoNQ *>(window)->reloadQuote(numped);
                                       return window;
                                   },
                                   orderWays(), kOrderRows};
        w[u"TfrmServicosNQ"_s] = {[] { return seedOrder("S"); },
                                  [](qint64 numped) {
                                      auto *window = shown(new TfrmServicosNQ);
                                      static_cast<TfrmServicosNQ *>(window)->reloadOrder(numped);
                                      return window;
                                  },
                                  orderWays(), kOrderRows};
        w[u"TfrmEdicaoContPagar"_s] = {[] {
                                           const qint64 coddebito = nextKey();
                                           // The plainest payable: supplier 1, one due date, 100
                                           // in value. Three other walks borrow this seed, along
                                           // with the way and the rows below, so a change here
                                           // reaches them all.
                                           tests::exec(u"insert into contaspagar (coddebito, codfornec, dtlancamento, "
                                                       u"dtvencimento, valor, historico) values (?, 1, '2026-03-16', "
                                                       u"'2026-04-16', 100, 'ALUGUEL')"_s,
                                                       {coddebito});
                                           return coddebito;
                                       },
                                       [](qint64 coddebito) {
                                           auto *window = new TfrmEdicaoContPagar;
                                           window->prepare(PayableToEdit{.coddebito = coddebito});
                                           shown(window);
                                           // No button starts the change in this window. The typed
                                           // text alone has to put the payable into edit, and it
                                           // leaves something unsaved that a later save would
                                           // write.
                                           type(window->findChild<QLineEdit *>(u"edtHistorico"_s),
                                                u"ALUGUEL DE MARCO"_s);
                                           return static_cast<QDialog *>(window);
                                       },
                                       {{Way::Deleted,
                                         [](qint64 coddebito) {
                                             // The row is removed by a bare statement, so nothing
                                             // but the missing row can tell the window of the
                                             // loss.
                                             tests::exec(u"delete from contaspagar where coddebito = ?"_s, {coddebito});
                                         }}},
                                       {u"select * from contaspagar where coddebito = ?"_s}};
        // The key serves both as numtranssaida and as the invoice's numnota, so neither can clash
        // with another seed. The totals agree with the single item: 1 piece at 45 makes 45.
        const auto seedInvoice = [] {
            const qint64 key = nextKey();
            tests::exec(u"insert into nfsaidas (numtranssaida, numnota, serie, tipo, dtemissao, codcli, cfop, vlprod, "
                        u"vlnota) values (?, ?, '1', 'A', '2026-03-16', 2, '5102', 45, 45)"_s,
                        {key, key});
            tests::exec(u"insert into nfsaidasitens (numtranssaida, numnota, serie, dtsaida, dtemissao, codprod, und, "
                        u"prvenda, qtsaida, vltotalnf, cfop, codcli) values (?, ?, '1', '2026-03-16', '2026-03-16', 1, "
                        u"'UN', 45, 1, 45, '5102', 2)"_s,
                        {key, key});
            return key;
        };
        // An invoice is lost by cancellation only in the walks that use this map as it stands; the
        // series D walk adds a deletion to it.
        const QMap<Way, std::function<void(qint64)>> invoiceWays{
            {Way::Cancelled, [](qint64 key) {
                 QCOMPARE(invoicing::cancellation::cancel(key), invoicing::cancellation::Outcome::Cancelled);
             }}};
        const QStringList invoiceRows{u"select * from nfsaidas where numtranssaida = ?"_s,
                                      u"select * from nfsaidasitens where numtranssaida = ? order by numsaidas"_s};
        w[u"TfrmNotaFiscal"_s] = {seedInvoice,
                                  [](qint64 key) {
                                      auto *window = new TfrmNotaFiscal;
                                      // The key is passed twice because seedInvoice gives the
                                      // invoice the same number in both its key columns; the 2
                                      // between them matches its codcli.
                                      window->prepare(ChosenInvoice{key, 2, key});
                                      shown(window);
                                      window->findChild<QAbstractButton *>(u"btnAlterar"_s)->click();
                                      return static_cast<QDialog *>(window);
                                  },
                                  invoiceWays, invoiceRows};
        w[u"TfrmEdicaoNFSaida"_s] = {seedInvoice,
                                     [](qint64 key) {
                                         auto *window = new TfrmEdicaoNFSaida;
                                         window->prepare(ChosenInvoice{key, 2, key});
                                         shown(window);
                                         auto *cfop = window->findChild<QLineEdit *>(u"edtCFOP"_s);
                                         cfop->setFocus();
                                         // The seed has 5102, so 6102 is a real change and not the
                                         // same value typed over. The field gets the focus first,
                                         // as it would under a clerk's hands.
                                         type(cfop, u"6102"_s);
                                         return static_cast<QDialog *>(window);
                                     },
                                     invoiceWays, invoiceRows};
        w[u"TfrmCondicaoPagamento"_s] = {[] { return seedOrder("O"); },
                                         [](qint64 numped) {
                                             // The payment terms are a part of the order's own
                                             // row, so this window is walked with the same three
                                             // ways and the same rows as the windows that edit the
                                             // whole order.
                                             auto *window = new TfrmCondicaoPagamento;
                                             window->prepare(ChosenOrder{numped, 2});
                                             shown(window);
                                             window->DBEdit1->setFocus();
                                             type(window->DBEdit1, u"10 DIAS"_s);
                                             return static_cast<QDialog *>(window);
                                         },
                                         orderWays(), kOrderRows};
        // A register's row taken for change by "Alterar", a field typed.
        const auto registerRow = [](const QString &name, const QString &field) {
            // Makes the opener for a window built on RegisterWindow, known only by its name. The
            // cast is unchecked, so the name must belong to such a window. The row is located by
            // the register's own key field first, because the double click and "btnAlterar" act on
            // the row the list stands on.
            return [name, field](qint64 key) {
                QDialog *window = platform::WindowRegistry::instance().create(name, nullptr).release();
                auto *r = static_cast<RegisterWindow *>(window);
                shown(window);
                r->list()->Locate(r->table()->keyField(), key);
                r->DBGrid1DblClick();
                r->btnAlterar->click();
                auto *edit = window->findChild<QLineEdit *>(field);
                edit->setFocus();
                // A single digit is accepted by text and number fields alike, so one helper serves
                // a history, a load's name, a cheque number and a bonus.
                type(edit, u"5"_s);
                return window;
            };
        };
        // The same payable as in TfrmEdicaoContPagar, reached through the register's list. Seed,
        // ways and rows are copied from that entry, which is why it has to be filled in further
        // up.
        w[u"TfrmCadastroContasAPagar"_s] = {w[u"TfrmEdicaoContPagar"_s].seed,
                                            registerRow(u"TfrmCadastroContasAPagar"_s, u"edtHistorico"_s),
                                            w[u"TfrmEdicaoContPagar"_s].ways,
                                            w[u"TfrmEdicaoContPagar"_s].rows};
        // The load is seeded with no order in it. Its loss is the cancellation, checked by its
        // outcome, and only the load's own row is compared afterwards.
        w[u"TfrmCadLote"_s] = {[] {
                                   const qint64 codlote = nextKey();
                                   tests::exec(u"insert into cadlote (codlote, lote, datalote) values (?, 'ROTA SUL', "
                                               u"'2026-03-16')"_s,
                                               {codlote});
                                   return codlote;
                               },
                               registerRow(u"TfrmCadLote"_s, u"edtLote"_s),
                               {{Way::Cancelled, [](qint64 codlote) {
                                     QCOMPARE(loads::cancelLoad(codlote), loads::Cancelling::Cancelled);
                                 }}},
                               {u"select * from cadlote where codlote = ?"_s}};
        // A title of the demo's customer, as the cash desk's split or a
        // loose entry writes it.
        const auto seedTitle = [](const char *loose) {
            // The argument goes into the column avulso: "N" for the cheque window, "S" for the
            // register of loose entries. The lambda keeps only the pointer, which is enough as
            // long as callers pass string literals.
            return [loose] {
                const qint64 codrec = nextKey();
                tests::exec(u"insert into contasreceber (codrec, codcli, vlliq, dtvencimento, dtfaturamento, codcor, "
                            u"numcheque, numbanco, moeda, moedaorig, avulso, historico) values (?, 2, 45, "
                            u"'2026-04-16', '2026-03-16', 0, '000700', '341', 2, '2', ?, 'CONSERTO')"_s,
                            {codrec, QString::fromLatin1(loose)});
                return codrec;
            };
        };
        const QMap<Way, std::function<void(qint64)>> titleWays{
            {Way::Deleted, [](qint64 codrec) {
                 tests::exec(u"delete from contasreceber where codrec = ?"_s, {codrec});
             }}};
        const QStringList titleRows{u"select * from contasreceber where codrec = ?"_s};
        w[u"TfrmDadosCheque"_s] = {seedTitle("N"),
                                   [](qint64 codrec) {
                                       // The window is created by name through the registry, so
                                       // its own class is not needed here. release() hands it to
                                       // the test, which deletes it after the press.
                                       QDialog *window = platform::WindowRegistry::instance()
                                                             .create(u"TfrmDadosCheque"_s, nullptr)
                                                             .release();
                                       // QDialog and the Takes interface are unrelated types, so
                                       // only a dynamic_cast can get from one to the other. The
                                       // window must implement Takes for this handoff type, and it
                                       // is told its title before it is shown.
                                       dynamic_cast<platform::Takes<ChequeOfMaintenance> *>(window)->prepare(
                                           ChequeOfMaintenance{.codrec = codrec});
                                       shown(window);
                                       auto *number = window->findChild<QLineEdit *>(u"edtNumCheque"_s);
                                       number->setFocus();
                                       // One more than the seeded 000700, so the field really
                                       // changes.
                                       type(number, u"000701"_s);
                                       return window;
                                   },
                                   titleWays, titleRows};
        w[u"TfrmLancamentoAvulsoContasReceber"_s] = {
            seedTitle("S"), registerRow(u"TfrmLancamentoAvulsoContasReceber"_s, u"edtNumCheque"_s), titleWays,
            titleRows};
        w[u"TfrmBaixaDeTituloAPagar"_s] = {w[u"TfrmEdicaoContPagar"_s].seed,
                                           [](qint64 coddebito) {
                                               auto *window = new TfrmBaixaDeTituloAPagar;
                                               shown(window);
                                               // The payable has to be in the open list before
                                               // Locate can stand on it, and the double click and
                                               // "btnQuitar" then act on that row. A payment under
                                               // way, not a typed field, is what holds the document
                                               // here.
                                               window->btnMostrarTodos->click();
                                               window->findChild<platform::Query *>(u"qryDebitosEmAberto"_s)
                                                   ->Locate(u"coddebito"_s, coddebito);
                                               window->DBGrid1DblClick();
                                               window->btnQuitar->click();
                                               return static_cast<QDialog *>(window);
                                           },
                                           w[u"TfrmEdicaoContPagar"_s].ways, w[u"TfrmEdicaoContPagar"_s].rows};
        // A document found by the window's own search (picked there by its
        // key), then taken for change by "Alterar" where the window has one.
        const auto foundBySearch = [](const QString &name, const QString &find) {
            // Makes the opener for a window that has no way in but its search button. The search
            // runs modally inside the click further down, so what to do in it must be set up
            // beforehand.
            return [name, find](qint64 key) {
                QDialog *window = platform::WindowRegistry::instance().create(name, nullptr).release();
                shown(window);
                // Answers the modal dialogs that open during the click. A dialog that is not the
                // search, or a search that does not hold the key, is rejected, and the window is
                // then left without a document, which the check for edit reports.
                tests::dialogs().setLenientModal([key](QDialog *d) {
                    auto *search = qobject_cast<SearchDialog *>(d);
                    if (!search)
                        return int(QDialog::Rejected);
                    // Some searches open already filled and others wait to be run; running it only
                    // when its query is closed covers both.
                    if (!search->query()->Active())
                        search->search();
                    // The key column has a different name in each search, so the columns are tried
                    // in turn until one holds the key. For the invoices seeded here a hit in
                    // numnota is as good as one in numtranssaida, since both carry the same
                    // number.
                    for (const platform::Field *f : search->query()->fields()) {
                        if (search->query()->Locate(f->fieldName(), key)) {
                            search->pick();
                            return -1;
                        }
                    }
                    return int(QDialog::Rejected);
                });
                window->findChild<QAbstractButton *>(find)->click();
                // The answer is withdrawn at once, so that a search opened later by the press
                // under test is not picked from by this helper.
                tests::dialogs().setLenientModal({});
                if (auto *change = window->findChild<QAbstractButton *>(u"btnAlterar"_s);
                    change && change->isEnabled() && change->isVisible())
                    change->click();
                return window;
            };
        };
        w[u"TfrmDigitacaoBlocoSerieD"_s] = {
            [] {
                const qint64 key = nextKey();
                // Only the header is seeded, without items. The rows compared still include
                // nfsaidasitens, so an item written after the loss would show up as a change from
                // nothing to something.
                tests::exec(u"insert into nfsaidas (numtranssaida, numnota, serie, tipo, dtemissao, codcli, cfop, "
                            u"vlprod, vlnota) values (?, ?, 'D', 'D', '2026-03-16', 2, '5102', 45, 45)"_s,
                            {key, key});
                return key;
            },
            foundBySearch(u"TfrmDigitacaoBlocoSerieD"_s, u"btnLocalizar"_s),
            {{Way::Deleted,
              [](qint64 key) { QCOMPARE(invoicing::seried::remove(key), invoicing::seried::Outcome::Done); }},
             {Way::Cancelled, invoiceWays[Way::Cancelled]}},
            invoiceRows};
        w[u"TfrmGeradorNFServico"_s] = {
            [] {
                const qint64 key = nextKey();
                // A service invoice, told from the others by tipo 'S' and the code 5933. It needs
                // no item for the window's search to find it.
                tests::exec(u"insert into nfsaidas (numtranssaida, numnota, serie, tipo, dtemissao, codcli, cfop, "
                            u"vlprod, vlnota) values (?, ?, '1', 'S', '2026-03-16', 2, '5933', 45, 45)"_s,
                            {key, key});
                return key;
            },
            foundBySearch(u"TfrmGeradorNFServico"_s, u"btnLocalizar"_s), invoiceWays, invoiceRows};
        w[u"TfrmFolhaPgto"_s] = {[] {
                                     const qint64 coddebito = nextKey();
                                     // A salary is kept in contaspagar too, with an employee in
                                     // codfunc and Olerite 'S' in place of a supplier. That is why
                                     // the payable's deletion and rows can be used for it
                                     // unchanged.
                                     tests::exec(u"insert into contaspagar (coddebito, codfunc, Olerite, dtlancamento, "
                                                 u"dtvencimento, valor, historico) values (?, 1, 'S', '2026-03-16', "
                                                 u"'2026-03-16', 100, 'SALARIO')"_s,
                                                 {coddebito});
                                     return coddebito;
                                 },
                                 registerRow(u"TfrmFolhaPgto"_s, u"edtPremio"_s),
                                 w[u"TfrmEdicaoContPagar"_s].ways, w[u"TfrmEdicaoContPagar"_s].rows};
        // The load's note, opened by "Obs." on the load chosen.
        w[u"TfrmMotagemLote"_s] = {w[u"TfrmCadLote"_s].seed,
                                   [](qint64 codlote) {
                                       auto *window = new TfrmMotagemLote;
                                       shown(window);
                                       // The load must be chosen before "btnObs" is clicked, as
                                       // the note belongs to the load chosen. The memo takes its
                                       // text by key clicks, where the single-line fields go
                                       // through type().
                                       window->chooseLoad(codlote);
                                       window->btnObs->click();
                                       QTest::keyClicks(window->memObs, u"LEVAR CAIXAS"_s);
                                       return static_cast<QDialog *>(window);
                                   },
                                   w[u"TfrmCadLote"_s].ways, w[u"TfrmCadLote"_s].rows};
        // A receipt found for change by "Localizar", a field typed; the
        // search's "Cancelar" cancels it elsewhere. The window tells it in the
        // words its refusals of a closed receipt use.
        w[u"TfrmRecibo"_s] = {[] {
                                  const qint64 codrecibo = nextKey();
                                  // The receipt starts open, neither cancelled nor with a service
                                  // invoice: nfservico is 0, and the opener types 12 over it. One
                                  // item of 45 gives it a body whose rows are compared as well.
                                  tests::exec(u"insert into recibo (codrecibo, dtrecibo, codcliente, nfservico, "
                                              u"desconto, cancelado) values (?, '2026-03-16', 2, 0, 0, 'N')"_s,
                                              {codrecibo});
                                  tests::exec(u"insert into reciboitens (codrecibo, descricao, und, qt, punit, total) "
                                              u"values (?, 'CONSERTO', 'UN', 1, 45, 45)"_s,
                                              {codrecibo});
                                  return codrecibo;
                              },
                              [](qint64 codrecibo) {
                                  auto *window = new TfrmRecibo;
                                  shown(window);
                                  window->openReceipt(codrecibo, false);
                                  window->EdtNfServico->setFocus();
                                  type(window->EdtNfServico, u"12"_s);
                                  return static_cast<QDialog *>(window);
                              },
                              {{Way::Cancelled,
                                [](qint64 codrecibo) { finance::cancelServiceReceipt(codrecibo, nullptr); }}},
                              {u"select * from recibo where codrecibo = ?"_s,
                               u"select * from reciboitens where codrecibo = ? order by coditem"_s},
                              QRegularExpression(u"recibo já está quitado ou cancelado"_s)};
        // The carrier of an invoice of the NF-e list, taken for change on its
        // panel by the list's "Alterar Dados da Transportadora", a field typed.
        w[u"TfrmGeradorArqNFe"_s] = {
            [] {
                const qint64 key = nextKey();
                // Dated today by the database's clock and not by a fixed date as in the other
                // seeds. The opener sets no period, so the invoice has to be in the list the
                // window shows when it opens.
                tests::exec(u"insert into nfsaidas (numtranssaida, numnota, serie, tipo, dtemissao, codcli, cfop, "
                            u"vlprod, vlnota) values (?, ?, '1', 'A', curdate(), 2, '5102', 45, 45)"_s,
                            {key, key});
                tests::exec(u"insert into nfsaidasitens (numtranssaida, numnota, serie, dtsaida, dtemissao, codprod, "
                            u"und, prvenda, qtsaida, vltotalnf, cfop, codcli) values (?, ?, '1', curdate(), "
                            u"curdate(), 1, 'UN', 45, 1, 45, '5102', 2)"_s,
                            {key, key});
                return key;
            },
            [](qint64 key) {
                auto *window = new TfrmGeradorArqNFe;
                shown(window);
                window->qryListagem->Locate(u"numtranssaida"_s, key);
                // The menu item works on the row qryListagem stands on, so Locate comes first. The
                // carrier is then typed on the panel, which leaves the change unsaved when the
                // other desk cancels the invoice.
                window->AlterarDadosTransportadora1->trigger();
                auto *carrier = window->findChild<QLineEdit *>(u"edtTransportador"_s);
                carrier->setFocus();
                type(carrier, u"TRANSPORTES SUL"_s);
                return static_cast<QDialog *>(window);
            },
            invoiceWays, invoiceRows};
        // A title's history, taken for change on the cash desk's panel by
        // the list's "Editar Histórico", typed.
        w[u"TfrmRecebimentoCaixa"_s] = {[] {
                                            const qint64 codrec = nextKey();
                                            tests::exec(u"insert into contasreceber (codrec, codcli, parcela, vlliq, "
                                                        u"dtvencimento, dtfaturamento, moeda, moedaorig, historico) "
                                                        u"values (?, 2, 1, 45, '2026-04-16', '2026-03-16', 5, '5', "
                                                        u"'CONSERTO')"_s,
                                                        {codrec});
                                            return codrec;
                                        },
                                        [](qint64 codrec) {
                                            auto *window = new TfrmRecebimentoCaixa;
                                            shown(window);
                                            window->edt->setFocus();
                                            // The name is typed first because qryReceber must hold
                                            // the customer's titles before one can be located. The
                                            // menu item then opens the history of that title, and
                                            // the text added to the memo leaves it unsaved.
                                            type(window->edt, u"ANA"_s);
                                            window->qryReceber->Locate(u"codrec"_s, codrec);
                                            window->EditarHistorico1->trigger();
                                            QTest::keyClicks(window->Memo1, u" DO RELOGIO"_s);
                                            return static_cast<QDialog *>(window);
                                        },
                                        titleWays, titleRows};
        return w;
    }();
    return known;
}

// The reasons are in Portuguese because they are printed in the log beside the window's name. This
// one is shared by the three windows that only enter new documents.
const QString kOnlyNew = u"só digita um documento novo, digitação do seu digitador até o Salvar, que nenhuma "
                          u"lista de outra estação mostra para excluir ou cancelar"_s;
const QString kOneClick = u"grava a data ou o valor de um pedido listado num só clique, sobre o pedido como a "
                          u"lista o mostrou: não o segura em edição"_s;

// Windows that write a document's header without ever holding one in edit
// that another desk can lose meanwhile, each with why.
const QMap<QString, QString> &holdNone()
{
    // Being listed is enough to pass everyWindowHoldingADocumentIsWalked; the reason is printed
    // but not tested. An entry therefore has to be looked at again when its window learns to open
    // a saved document for change.
    static const QMap<QString, QString> windows{
        {u"TfrmEntMercadoria"_s, kOnlyNew},
        {u"TfrmEntradaMercadorias"_s, kOnlyNew},
        {u"TfrmCredDinheiroCaixa"_s, kOnlyNew},
        {u"TfrmEmissaoNotaNegociar"_s,
         u"grava o transportador num só clique, sobre a nota como a janela a leu: não a segura em edição"_s},
        {u"TfrmRelControlePedido"_s, kOneClick},
        {u"TfrmRelDtEntrega"_s, kOneClick},
        {u"TfrmPedidoCompra"_s, u"nenhuma outra janela exclui ou cancela um pedido de compra"_s},
    };
    return windows;
}

// Windows that hold a document in edit whose walk is still to be written,
// each with how it holds one: the log names them, so the gap shows.
const QMap<QString, QString> &stillToWalk()
{
    // Empty now, so every window that writes a header has to be walked or excused. A name put here
    // passes the check but gets no row in lostElsewhereMidEdit, and only the log shows it as
    // "ainda não percorrida".
    static const QMap<QString, QString> windows{
    };
    return windows;
}

QString wayName(Way way)
{
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when Way grows. The empty text after the switch is reached only by a value outside the enum.
    switch (way) {
    case Way::Deleted:
        return u"excluído"_s;
    case Way::Cancelled:
        return u"cancelado"_s;
    case Way::BilledAndSplit:
        return u"faturado e desdobrado"_s;
    }
    return {};
}

// The words that tell the document's loss.
const QRegularExpression &lossWords()
{
    // Matches "excluído em outra estação" and "Cancelada por outro usuário" alike. The ending is
    // one letter at most, followed by a space, so a plural such as "excluídos em outra estação"
    // does not count as telling the loss.
    static const QRegularExpression words(u"(excluíd|cancelad|faturad)[oa]? (em outra estação|por outro usuário)"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    return words;
}

// Turns the document's present state into one text: a line for each row, its columns joined by
// bars, in the order of the statements. A document gone from every table gives an empty text, so a
// window that inserted it again would be noticed. A null and an empty text look the same here.
QString stored(const QStringList &rows, qint64 key)
{
    QStringList text;
    for (const QString &sql : rows) {
        QSqlQuery q(tests::TestDatabase::connection().database_());
        q.prepare(sql);
        q.addBindValue(key);
        if (!q.exec())
            return u"erro: "_s + sql;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            text << values.join(u'|');
        }
    }
    return text.join(u'\n');
}

// The control a pop-up menu item is offered on: the widget that shows its
// actions as its pop-up menu, or the one a pop-up menu of it belongs to.
QWidget *offeredOn(QAction *item)
{
    // Tells a pop-up menu's item from the window's other actions. The first widget the action was
    // added to decides; an action added to no widget gives null and is left out by menuItems.
    for (QObject *o : item->associatedObjects()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w)
            continue;
        // An action placed straight on a widget counts only when that widget shows its actions as
        // its context menu. Otherwise it may be just a shortcut, which no menu offers.
        if (!qobject_cast<QMenu *>(w))
            return w->contextMenuPolicy() == Qt::ActionsContextMenu ? w : nullptr;
        // An item of a submenu has another menu as its parent, so the climb goes on until a widget
        // that is not a menu is reached.
        while (w && qobject_cast<QMenu *>(w))
            w = w->parentWidget();
        return w;
    }
    return nullptr;
}

// The items of the window's own pop-up menus a clerk can choose now (the
// program's menu commands it also shows only open other windows), each by
// its name, or its caption where it has none.
QMap<QString, QAction *> menuItems(QWidget *window)
{
    QMap<QString, QAction *> items;
    for (QAction *item : window->findChildren<QAction *>()) {
        // An action that opens a submenu is skipped because triggering it does nothing by itself;
        // the items inside that submenu are found on their own by findChildren.
        if (item->isSeparator() || item->menu() || !item->isEnabled() || !item->isVisible())
            continue;
        QWidget *on = offeredOn(item);
        // The widget the menu belongs to must be in this window and usable now, since a menu on a
        // hidden panel or a disabled grid cannot be opened by a clerk.
        if (!on || on->window() != window || !on->isVisible() || !on->isEnabled())
            continue;
        const QString name = item->objectName().isEmpty() ? item->text() : item->objectName();
        // The prefix lets press() tell an item from a button of the same name. Two items that end
        // up with the same name leave one entry, the later replacing the earlier.
        items.insert(u"menu "_s + name, item);
    }
    return items;
}

// The presses a window offers: each button a clerk sees enabled, by name,
// each item of its pop-up menus, then its close box and Esc.
QStringList presses(QWidget *window)
{
    QStringList names;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        // Check boxes and radio buttons are passed over because they change a value and start no
        // action. Buttons without a name are left out too, since press() has to find the same
        // button again in another window by its name.
        if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b) || b->window() != window
            || !b->isVisible() || !b->isEnabled() || b->objectName().isEmpty())
            continue;
        names << b->objectName();
    }
    names << menuItems(window).keys();
    // These two are added whatever the window offers, so even a window without one enabled button
    // is pressed twice.
    names << u"fechar"_s << u"Esc"_s;
    return names;
}

// The name was taken from another window of the same class, so it is looked up afresh here. If the
// control is no longer offered, nothing is pressed, and the loss still has to be told when the
// test closes the window.
void press(QWidget *window, const QString &name)
{
    if (name == u"fechar") {
        closeByWindowManager(window);
    } else if (name == u"Esc") {
        // Esc goes to the widget with the focus, as from a real keyboard, and to the window when
        // none has it. The events are run afterwards so that anything the key left queued has
        // happened before the boxes are read.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Escape);
        QCoreApplication::processEvents();
    } else if (name.startsWith(u"menu ")) {
        // Found again through menuItems because an action belongs to its own window, and the one
        // listed at the start was deleted with the first window.
        if (QAction *item = menuItems(window).value(name))
            item->trigger();
        QCoreApplication::processEvents();
    } else if (auto *b = window->findChild<QAbstractButton *>(name); b && b->isEnabled() && b->isVisible()) {
        QTest::mouseClick(b, Qt::LeftButton);
    }
}

// The connection's refusals shown in a box, as the main window shows them.
class RefusalsShown
{
public:
    // Swaps the connection's error handler for as long as the object lives. With it, a statement
    // refused by the database becomes a box that boxTexts() returns, and so counts in what the
    // window said.
    RefusalsShown()
    {
        platform::Connection &c = tests::TestDatabase::connection();
        m_before = c.onError;
        c.onError = [](const QString &message) {
            platform::noteShownByHook(message);
            platform::Warn(nullptr, message, platform::titles::Atencao);
        };
    }
    // Restoring in the destructor covers the early return of a failed QVERIFY as well. Copies are
    // forbidden because the end of a copy would put the old handler back while the original is
    // still in use.
    ~RefusalsShown() { tests::TestDatabase::connection().onError = m_before; }
    RefusalsShown(const RefusalsShown &) = delete;
    RefusalsShown &operator=(const RefusalsShown &) = delete;

private:
    std::function<void(const QString &)> m_before;
};

// take() empties the record, so each call returns only what was shown since the last one, and a
// call whose result is dropped serves to forget it. Modal windows are left out, for they are not
// messages and would upset the check on what was said first.
QStringList boxTexts()
{
    QStringList texts;
    for (const tests::RecordedDialog &d : tests::dialogs().take())
        if (d.kind != tests::RecordedDialog::Kind::Modal)
            texts << d.text;
    return texts;
}

} // namespace

class TestDocumentoPerdido : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void everyWindowHoldingADocumentIsWalked_data();
    void everyWindowHoldingADocumentIsWalked();
    void lostElsewhereMidEdit_data();
    void lostElsewhereMidEdit();
};

void TestDocumentoPerdido::initTestCase()
{
    // The demo data come first: the seeds refer to its customer 2, product 1, supplier 1 and
    // employee 1, and the statement on cadparametos needs a row there to change.
    db::applyScript(tests::TestDatabase::connection(), QStringLiteral(":/db/demo.sql"));
    seedRowsToEdit();
    tests::exec(u"update cadparametos set VerEstoque = 'N', VendeCliAtraso = 'S', LancContReceberPedido = 'N', "
                u"ImpLaser = 'N', ImpCupom = 'N', ImpMatricial = 'N'"_s);
    // No login window is gone through, so the globals it would fill are set by hand. They stay for
    // all rows of this test class.
    CurrentProfileCode = QStringLiteral("1");
    CurrentUserCode = QStringLiteral("1");
    CurrentLogin = QStringLiteral("ADMIN");
    // The cash box the other desk's split writes its titles in.
    CurrentCashAccount = QStringLiteral("1");
    CurrentAlteraJuros = QStringLiteral("S");
}

void TestDocumentoPerdido::cleanup()
{
    // Runs after every data row, also after one that stopped at a failed check, so the leniency
    // set by one row never reaches the next.
    tests::dialogs().setLenient(false);
    tests::dialogs().setLenientAgrees(false);
    tests::TestCase::cleanup();
}

void TestDocumentoPerdido::everyWindowHoldingADocumentIsWalked_data()
{
    QTest::addColumn<QString>("name");
    // The rows come from the registry at run time and not from a list kept here, which is how a
    // newly registered window enters the test by itself.
    for (const QString &name : platform::WindowRegistry::instance().names())
        QTest::newRow(qPrintable(name)) << name;
}

// A window found writing a document's header is walked below, or says why
// it never holds one another desk can lose.
void TestDocumentoPerdido::everyWindowHoldingADocumentIsWalked()
{
    QFETCH(QString, name);
    // Set before the window opens, because a window may already show boxes while opening, and
    // those are not what is tested here.
    tests::dialogs().setLenient(true);
    QStringList headers;
    {
        // The inner block closes the window before its recorded boxes are thrown away, so that
        // those shown on closing are dropped with the rest.
        const OpenedWindow window(name);
        QVERIFY(window);
        // A window is judged by the tables its datasets write, not by its name. Comparing without
        // regard to case matters because the table is spelt as each dataset has it.
        for (platform::Query *dataset : static_cast<QDialog *>(window)->findChildren<platform::Query *>())
            if (kDocumentHeaders.contains(dataset->updateTable(), Qt::CaseInsensitive))
                headers << dataset->updateTable();
    }
    tests::dialogs().take();
    if (headers.isEmpty())
        return;
    // The log line is written before the check, so a window about to fail is named there with the
    // tables it writes. For such a window the reason is empty, as value() gives an empty text for
    // a name it does not know.
    const QString how = walks().contains(name)         ? u"(percorrida)"_s
                        : stillToWalk().contains(name) ? u"(ainda não percorrida: "_s + stillToWalk()[name] + u')'
                                                       : u"(não segura documento: "_s + holdNone().value(name) + u')';
    qInfo().noquote() << name << u"grava"_s << headers.join(u", "_s) << how;
    QVERIFY2(walks().contains(name) || holdNone().contains(name) || stillToWalk().contains(name),
             qPrintable(name + u": grava "_s + headers.join(u", "_s)
                        + u"; percorra-a com o documento perdido em outra estação, ou diga por que não o segura"_s));
}

void TestDocumentoPerdido::lostElsewhereMidEdit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("way");
    // One row for each window and way, named for instance "TfrmRecibo, cancelado"; a window with
    // orderWays gives three. The way travels as an int, which QtTest can carry in a column with no
    // type declared to it.
    for (auto it = walks().begin(); it != walks().end(); ++it)
        for (const Way way : it->ways.keys())
            QTest::newRow(qPrintable(it.key() + u", "_s + wayName(way))) << it.key() << int(way);
}

void TestDocumentoPerdido::lostElsewhereMidEdit()
{
    QFETCH(QString, name);
    QFETCH(int, way);
    const Walk &walk = walks()[name];
    const Way lost = Way(way);
    // Declared before any window is opened, so it is destroyed after them, and refusals raised
    // while a window closes are still turned into boxes.
    const RefusalsShown refusals;
    tests::dialogs().setLenient(true);
    // Questions are agreed to, so that a press which asks first goes on towards its write and
    // stored() can catch it.
    tests::dialogs().setLenientAgrees(true);
    QStringList names;
    {
        // This window loses nothing. It proves that the opener reaches edit, and it is the source
        // of the list of presses, which must be taken in edit because the enabled buttons depend
        // on it.
        QPointer<QDialog> first = walk.open(walk.seed());
        QVERIFY(first);
        // In edit: a row of it being edited, or its "Salvar" offered.
        const QList<platform::Query *> datasets = first->findChildren<platform::Query *>();
        const auto *save = first->findChild<QAbstractButton *>(u"btnSalvar"_s);
        // Either sign is enough, since a window may keep the change in its own fields, with no
        // dataset editing, and show it only by offering "btnSalvar". Without this check, a window
        // that failed to open its document would be tested for nothing.
        QVERIFY2(std::any_of(datasets.begin(), datasets.end(), [](platform::Query *q) { return q->Editing(); })
                     || (save && save->isEnabled()),
                 qPrintable(name + u": a janela não ficou com o documento em edição"_s));
        names = presses(first);
        delete first.data();
    }
    boxTexts();
    // Faults are gathered and reported together at the end, so one run shows every press that goes
    // wrong and not just the first.
    QStringList faults;
    for (const QString &pressed : std::as_const(names)) {
        qInfo().noquote() << name << wayName(lost) << pressed;
        const qint64 key = walk.seed();
        QPointer<QDialog> window = walk.open(key);
        // Whatever the window said while opening is forgotten, so that only words spoken after the
        // loss are counted.
        boxTexts();
        {
            // The other desk exists only inside this block. It is gone before the press, which
            // then runs on the clerk's own connection again.
            tests::SecondDesk desk;
            desk.act([&] { walk.ways[lost](key); });
        }
        // Taken after the loss, so that what the other desk wrote, such as a cancellation mark or
        // the split's titles, is part of the state that must stay unchanged.
        const QString afterLoss = stored(walk.rows, key);
        press(window, pressed);
        QStringList told = boxTexts();
        // Out by the close box, once back to viewing and once more to close.
        for (int i = 0; i < 3 && window && window->isVisible(); ++i) {
            closeByWindowManager(window);
            told << boxTexts();
        }
        const QString where = name + u", "_s + wayName(lost) + u", "_s + pressed + u": "_s;
        if (window && window->isVisible())
            faults << where + u"o botão de fechar não leva a lugar nenhum"_s;
        // An empty pattern is how a walk says that it has no words of its own; only TfrmRecibo
        // sets them.
        const QRegularExpression &words = walk.told.pattern().isEmpty() ? lossWords() : walk.told;
        // Counts the boxes that tell the loss, over the press and all the closes. A save refused
        // with the loss, then a silent close, gives 1. Silence throughout gives 0, and telling it
        // again on closing gives 2; both are faults.
        const qsizetype naming = told.filter(words).size();
        if (naming != 1)
            faults << where + u"a perda foi dita %1 vezes: "_s.arg(naming) + told.join(u" / "_s);
        else if (!words.match(told.first()).hasMatch())
            faults << where + u"antes de dizer a perda: "_s + told.first();
        // Read after the closes too, so a write made while leaving the window counts as much as
        // one made by the press.
        if (stored(walk.rows, key) != afterLoss)
            faults << where + u"gravou no documento perdido"_s;
        // If the window has already deleted itself the pointer is null, and deleting null does
        // nothing. The boxes shown while it goes are dropped next, so they are not counted against
        // the following press.
        delete window.data();
        boxTexts();
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

TARVELO_TEST_MAIN(TestDocumentoPerdido)
#include "tst_documentoperdido.moc"

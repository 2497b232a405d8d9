// A document whose header a window writes at "Novo", before its Save, is left
// half-typed when the workstation stops (a crash, a power cut, a kill): the
// window is gone without its Save or its Cancel. Every registered window is
// opened, its "Novo" pressed and the window destroyed; wherever that wrote a
// row, what was left is either listed where a clerk finishes or removes it,
// or removed at the user's next login (core/session/leftdocuments.h), and a
// window added later whose "Novo" writes is met here the day it is. The stop
// walk stops every registered window with a "Novo" after each of its writing
// steps and compares every table after the next login. A few documents are
// typed into before the stop, the readers of what they typed checked
// (tests/db/tst_documentossalvos.cpp finds every statement that reads such
// headers in the sources).

#include "tests/sales/employeesalefixture.h"
#include "tests/screens/demorows.h"
#include "tests/support/paper.h"
#include "tests/support/seed.h"
#include "tests/support/stockfigures.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "app/unsavedorders.h"
#include "core/sales/newheaders.h"
#include "core/session/leftdocuments.h"
#include "db/schema.h"
#include "finance/cashdesk/tfrmfaturamento.h"
#include "finance/cheques/chequebatchwindow.h"
#include "finance/cheques/tfrmcustodia.h"
#include "finance/cheques/tfrmdepositocheque.h"
#include "fiscal/inventorybook/inventorybook.h"
#include "fiscal/invoices/invoicefromorder.h"
#include "fiscal/invoices/invoicesearches.h"
#include "fiscal/invoices/tfrmdevfornecedor.h"
#include "fiscal/invoices/tfrmdigitacaoblocoseried.h"
#include "fiscal/invoices/tfrmdigitacaonfnegociar.h"
#include "fiscal/invoices/tfrmgeranotafiscal.h"
#include "fiscal/layout/tfrmlayoutnf.h"
#include "fiscal/typing/tfrmdigitacaonf.h"
#include "fiscal/typing/typingsearches.h"
#include "finance/financing/tfrmrecibo.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/radiogroup.h"
#include "platform/wayout.h"
#include "platform/windowregistry.h"
#include "registers/customers/tfrmfichadecliente.h"
#include "reports/sales/tfrmrelacaovendas.h"
#include "reports/sales/tfrmvendassecao.h"
#include "reports/stock/tfrmrelfabricacao.h"
#include "services/quotes/tfrmorcamentonq.h"
#include "services/serviceorders/tfrmservicosnq.h"
#include "sales/entry/tfrmvendadeprodutos.h"
#include "sales/entry/tfrmvendas.h"
#include "sales/entry/tfrmvendafunc.h"
#include "sales/entry/tfrmvendasnq.h"
#include "sales/labels/tfrmetiquetagranvendas.h"
#include "sales/loads/tfrmimppedidosporlote.h"
#include "sales/loads/tfrmlancprodcarregamento.h"
#include "sales/loads/tfrmmotagemlote.h"
#include "sales/loads/tfrmreldevolucao.h"
#include "sales/releases/tfrmliberacaopreco2.h"
#include "sales/orders/tfrmconsultapedidos.h"
#include "sales/returns/tfrmreldevgrarantia.h"
#include "sales/returns/tfrmtrocamercadoria.h"
#include "sales/warranty/tfrmrelrenovacaogarantia.h"
#include "services/commissions/tfrmmanutcomissao.h"
#include "services/employeeorders/tfrmrelpedfunc.h"
#include "stock/inventory/tfrmatualizainventario.h"
#include "stock/inventory/tfrmlistaconfestoque.h"
#include "stock/production/tfrmfichaproducao.h"
#include "stock/production/tfrmgeradoros.h"
#include "stock/production/tfrmnovafichaproducao.h"
#include "stock/purchases/tfrmpedidocompra.h"
#include "stock/receipt/tfrmcancelanfentrada.h"
#include "stock/receipt/tfrmentmercadoria.h"
#include "stock/receipt/tfrmentradamercadorias.h"
#include "stock/receipt/tfrmrelentradamercadorias.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>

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
        // A goods entry is its clerk's typing until its Save: no list shows it.
        f[u"TfrmEntMercadoria"_s] = {{u"nfentradas"_s}, {}};
        f[u"TfrmEntradaMercadorias"_s] = {{u"nfentradas"_s}, {}};
        f[u"TfrmGeraInventario"_s] = {
            {u"cadinventario"_s}, listedIn<TfrmAtualizaInventario>("qryInventario", u"cadinventario"_s, u"codinvent"_s)};
        f[u"TfrmListaConfEstoque"_s] = {
            {u"inventario"_s}, listedIn<TfrmListaConfEstoque>("qryInventario", u"inventario"_s, u"codinvent"_s)};
        // A layout is named at its creation: the whole register row.
        f[u"TfrmLayoutNF"_s] = {{u"cadlayoutnf"_s}, listedIn<TfrmLayoutNF>("qryLayout", u"cadlayoutnf"_s, u"CodLayout"_s)};
        // The product sales form's new order is its customer's, the consumer
        // as the form proposes: offered at the next login at the workstation,
        // where it is removed.
        f[u"TfrmVendaDeProdutos"_s] = {{u"pedido"_s}, [] {
                                           platform::DialogService::install(std::make_unique<tests::ScriptedDialogs>());
                                           const qint64 left = newest(u"pedido"_s, u"numped"_s);
                                           tests::dialogs().answer(Button::No);
                                           tests::dialogs().answer(Button::Yes);
                                           offerUnsavedOrders(nullptr);
                                           const QStringList asked = tests::dialogs().takeTexts();
                                           return asked.size() == 2 && asked[1].contains(QString::number(left))
                                                  && tests::scalar(u"select count(*) from pedido where numped = ?"_s,
                                                                   {left}).toInt() == 0;
                                       }};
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

// ------------------------------------------------------------ the stop walk

// Totals kept beside the rows they sum (triggers of db/62 on): a key whose
// last row goes keeps its row at zero, which every reader sums as nothing.
// What they say is compared: their rows that count something.
const QMap<QString, QString> kKeptTotals{{u"resumovendas"_s, u"linhas <> 0"_s}};

// Every table's content as the server sums it (CHECKSUM TABLE), by name; a
// table of kept totals by its rows that count.
QMap<QString, QString> tableSums()
{
    QStringList quoted;
    for (const QString &t : tableNames())
        quoted << u"`%1`"_s.arg(t);
    QMap<QString, QString> sums;
    auto rows = platform::sql::rows(u"checksum table "_s + quoted.join(u", "_s));
    for (; !rows->Eof(); rows->Next())
        sums[rows->fieldAt(0).AsString().section(u'.', 1)] = rows->fieldAt(1).AsString();
    for (auto it = kKeptTotals.begin(); it != kKeptTotals.end(); ++it) {
        const QString columns = tests::scalar(u"select group_concat(concat('`', column_name, '`') order by "
                                              u"ordinal_position) from information_schema.columns "
                                              u"where table_schema = database() and table_name = ?"_s,
                                              {it.key()})
                                    .toString();
        sums[it.key()] = tests::scalar(u"select concat(count(*), '/', ifnull(bit_xor(crc32(concat_ws('|', %1))), 0)) "
                                       u"from `%2` where %3"_s
                                           .arg(columns, it.key(), it.value()))
                             .toString();
    }
    return sums;
}

// Every box answered as a clerk who goes on would, the order search picking
// order 800, a price release granted by the supervisor SUPER, a quantity
// asked given as 1, a new sale with no commission; at the next login, every
// unsaved order offered is removed.
class Walking : public tests::ScriptedDialogs
{
public:
    Button messageBox(QWidget *, const platform::MessageBoxRequest &request) override
    {
        // The login's offer of an order left unsaved: not finished, removed.
        if (request.text.contains(u"Deseja terminá") || request.text.contains(u"Deseja encerrá"))
            return Button::No;
        if (request.text == u"Neste pedido tem comissão?")
            return Button::No;
        for (Button b : {Button::Yes, Button::Ok})
            if (request.buttons.testFlag(b))
                return b;
        return Button::None;
    }
    QString inputBox(QWidget *, const QString &, const QString &prompt, const QString &, bool) override
    {
        return prompt.contains(u"quantidade", Qt::CaseInsensitive) ? u"1"_s : u"16/03/2026"_s;
    }
    int execModal(QDialog *dialog) override
    {
        if (auto *search = qobject_cast<TfrmProcPedido *>(dialog)) {
            if (search->query()->Locate(u"numped"_s, 800)) {
                search->pick();
                return QDialog::Accepted;
            }
        }
        if (auto *release = qobject_cast<TfrmLiberacaoPreco2 *>(dialog)) {
            dialog->setResult(QDialog::Rejected);
            dialog->show();
            type(release->edtLogin, u"SUPER"_s);
            type(release->edtSenha, u"segredo"_s);
            release->BitBtn1->click();
            dialog->hide();
            return dialog->result();
        }
        return QDialog::Rejected;
    }
};

// The login after a stop, with its offer of the orders left unsaved.
void nextLoginDropping()
{
    nextLogin();
    platform::DialogService::install(std::make_unique<Walking>());
    offerUnsavedOrders(nullptr);
}

struct WalkStep
{
    QString name;
    std::function<void(QWidget *)> act;
};

struct DocumentWalk
{
    std::function<QWidget *()> open;
    QList<WalkStep> steps;
};

template <class W> std::function<void(QWidget *)> on(std::function<void(W &)> act)
{
    return [act](QWidget *w) { act(*static_cast<W *>(w)); };
}

void typeLeaving(QLineEdit *field, const QString &text, const std::function<void()> &exit)
{
    type(field, text);
    if (exit)
        exit();
}

template <class W> std::function<QWidget *()> opening()
{
    return [] {
        auto *window = new W;
        window->show();
        return static_cast<QWidget *>(window);
    };
}

// A registered window as the registry opens it, given what its opener gives.
QWidget *openRegistered(const QString &name)
{
    QDialog *window = platform::WindowRegistry::instance().create(name, nullptr).release();
    if (!window)
        return nullptr;
    handOff(window);
    if (auto *w = dynamic_cast<platform::Takes<InvoiceCustomer> *>(window))
        w->prepare(InvoiceCustomer{2});
    window->show();
    return window;
}

// "Novo" as a clerk presses it, on whatever window has one.
const WalkStep kNovo{u"Novo"_s, [](QWidget *w) {
                         if (QAbstractButton *novo = newButton(w))
                             QTest::mouseClick(novo, Qt::LeftButton);
                     }};

// The writing steps a clerk takes on a document window past its "Novo",
// by window (a window with two ways of starting a document has one walk a
// way, named after it). Every registered window whose "Novo" writes is
// walked: one named here by these steps, any other by its "Novo" alone.
const QMap<QString, DocumentWalk> &documentWalks()
{
    static const QMap<QString, DocumentWalk> walks = [] {
        QMap<QString, DocumentWalk> w;
        const auto typedInvoice = [] {
            auto *window = new TfrmDigitacaoNF;
            window->prepare(InvoiceCustomer{2});
            window->show();
            return static_cast<QWidget *>(window);
        };
        const WalkStep insertLine{u"Inserir"_s, on<TfrmDigitacaoNF>([](TfrmDigitacaoNF &f) {
                                      typeLeaving(f.edtCodProd, u"1"_s, [&] { f.edtCodProdExit(); });
                                      typeLeaving(f.edtQtde, u"1"_s, [&] { f.edtQtdeExit(); });
                                      typeLeaving(f.edtPreco, u"45"_s, [&] { f.edtPrecoExit(); });
                                      f.btnInserir->click();
                                  })};
        w[u"TfrmDigitacaoNF (Novo)"_s] = {typedInvoice, {kNovo, insertLine}};
        w[u"TfrmDigitacaoNF (Importar pedido)"_s] = {
            typedInvoice,
            {{u"Importar pedido"_s, on<TfrmDigitacaoNF>([](TfrmDigitacaoNF &f) { f.ImportarPedido1->trigger(); })},
             insertLine,
             {u"Excluir Item"_s, on<TfrmDigitacaoNF>([](TfrmDigitacaoNF &f) {
                  // The order's own line, below the one typed.
                  f.grdItens->setCurrentIndex(f.grdItens->model()->index(1, 0));
                  f.ExcluirItem1->trigger();
              })}}};
        const WalkStep entryLine{u"Adicionar item"_s, on<TfrmEntMercadoria>([](TfrmEntMercadoria &f) {
                                     typeLeaving(f.edtCodProd, u"1"_s, [&] { f.edtCodProdExit(); });
                                     type(f.edtQt, u"4"_s);
                                     type(f.edtPrUnit, u"10"_s);
                                     f.btnAdicionaItem->click();
                                 })};
        w[u"TfrmEntMercadoria (Compra de Mercadoria)"_s] = {
            opening<TfrmEntMercadoria>(),
            {kNovo,
             {u"cabeçalho"_s, on<TfrmEntMercadoria>([](TfrmEntMercadoria &f) {
                  typeLeaving(f.edtCodFornec, u"1"_s, [&] { f.edtCodFornecExit(); });
                  typeLeaving(f.edtNumNota, u"778"_s, [&] { f.edtNumNotaExit(); });
                  type(f.edtSerie, u"1"_s);
                  f.rgTipo->setItemIndex(2);
                  Q_EMIT f.rgTipo->itemClicked(2);
              })},
             entryLine}};
        // The sale "a negociar" a return takes is held by the entry typed.
        w[u"TfrmEntMercadoria (Retorno de Venda Negociada)"_s] = {
            opening<TfrmEntMercadoria>(),
            {kNovo,
             {u"Retorno de Venda Negociada"_s, on<TfrmEntMercadoria>([](TfrmEntMercadoria &f) {
                  typeLeaving(f.edtCFOP, u"1917"_s, [&] { f.edtCFOPExit(); });
                  f.rgTipo->setItemIndex(3);
                  Q_EMIT f.rgTipo->itemClicked(3);
              })},
             {u"nota a negociar"_s, on<TfrmEntMercadoria>([](TfrmEntMercadoria &f) {
                  typeLeaving(f.edtNumNotaNegociar, u"321"_s, [&] { f.edtNumNotaNegociarExit(); });
              })},
             entryLine}};
        const WalkStep salesCustomer{u"cliente"_s, on<TfrmVendasNQ>([](TfrmVendasNQ &f) {
                                         typeLeaving(f.dbedtCodCli, u"2"_s, [&] { f.dbedtCodCliExit(); });
                                     })};
        w[u"TfrmVendasNQ"_s] = {opening<TfrmVendasNQ>(),
                                {kNovo, salesCustomer,
                                 {u"Inserir"_s, on<TfrmVendasNQ>([](TfrmVendasNQ &f) {
                                      typeLeaving(f.edtCodProd, u"AN0003"_s, [&] { f.edtCodProdExit(); });
                                      f.edtQtEnter();
                                      typeLeaving(f.edtQt, u"2"_s, [&] { f.edtQtExit(); });
                                      f.edtDescExit();
                                      f.sbInserir->click();
                                  })}}};
        // A line below the product's cost, released by the supervisor.
        w[u"TfrmVendaDeProdutos"_s] = {
            opening<TfrmVendaDeProdutos>(),
            {kNovo,
             {u"cliente"_s, on<TfrmVendaDeProdutos>([](TfrmVendaDeProdutos &f) {
                  typeLeaving(f.edtCodCliente, u"2"_s, [&] { f.edtCodCliExit(); });
              })},
             {u"Inserir com liberação de preço"_s, on<TfrmVendaDeProdutos>([](TfrmVendaDeProdutos &f) {
                  f.RadioGroup1Items->button(0)->click();
                  typeLeaving(f.edtCodProd, u"1"_s, [&] { f.edtCodProdExit(); });
                  typeLeaving(f.edtQt, u"2"_s, [&] { f.edtQtExit(); });
                  typeLeaving(f.edtVlUnit, u"5"_s, [&] { f.edtVlUnitExit(); });
                  typeLeaving(f.edtdesconto, u"0"_s, [&] { f.edtdescontoExit(); });
                  f.btnInserir->click();
              })}}};
        w[u"TfrmVendas"_s] = {opening<TfrmVendas>(),
                              {kNovo,
                               {u"cliente"_s, on<TfrmVendas>([](TfrmVendas &f) {
                                    typeLeaving(f.edtCodCli, u"2"_s, [&] { f.edtCodCliExit(); });
                                })},
                               {u"Incluir Produto"_s, on<TfrmVendas>([](TfrmVendas &f) {
                                    f.PageControl1->setCurrentIndex(1);
                                    typeLeaving(f.edtCodigo, u"1"_s, [&] { f.edtCodigoExit(); });
                                    typeLeaving(f.edtQt, u"2"_s, [&] { f.edtQtExit(); });
                                    typeLeaving(f.edtCodfunc, u"1"_s, [&] { f.edtCodfuncExit(); });
                                    f.edtPrExit();
                                    f.btnIncluirClick();
                                })}}};
        w[u"TfrmVendaFunc"_s] = {opening<TfrmVendaFunc>(),
                                 {kNovo,
                                  {u"funcionário"_s, on<TfrmVendaFunc>([](TfrmVendaFunc &f) {
                                       employeesalefixture::enterEmployee(f, u"2"_s);
                                   })},
                                  {u"Incluir Produto"_s, on<TfrmVendaFunc>([](TfrmVendaFunc &f) {
                                       employeesalefixture::addLine(f, u"1"_s, u"2"_s);
                                   })}}};
        w[u"TfrmOrcamentoNQ"_s] = {opening<TfrmOrcamentoNQ>(),
                                   {kNovo,
                                    {u"cliente"_s, on<TfrmOrcamentoNQ>([](TfrmOrcamentoNQ &f) {
                                         type(f.dbedtCodCli, u"2"_s);
                                         f.LookUpCustomer();
                                     })},
                                    {u"Inserir"_s, on<TfrmOrcamentoNQ>([](TfrmOrcamentoNQ &f) {
                                         type(f.edtCodProd, u"AN0003"_s);
                                         f.LookUpProduct();
                                         f.edtQtEnter();
                                         typeLeaving(f.edtQt, u"2"_s, [&] { f.edtQtExit(); });
                                         f.sbInserirClick();
                                     })}}};
        w[u"TfrmServicosNQ"_s] = {opening<TfrmServicosNQ>(),
                                  {kNovo,
                                   {u"cliente"_s, on<TfrmServicosNQ>([](TfrmServicosNQ &f) {
                                        typeLeaving(f.dbedtCodCli, u"2"_s, [&] { f.dbedtCodCliExit(); });
                                    })},
                                   {u"Inserir"_s, on<TfrmServicosNQ>([](TfrmServicosNQ &f) {
                                        typeLeaving(f.edtCodProd, u"AN0003"_s, [&] { f.edtCodProdExit(); });
                                        typeLeaving(f.edtKgEntrada, u"2"_s, [&] { f.edtKgEntradaExit(); });
                                        typeLeaving(f.edtKgSaida, u"2"_s, [&] { f.edtKgSaidaExit(); });
                                        f.sbInserirClick();
                                    })}}};
        // A batch of cheques of either kind, its bank and the cheque 9900.
        const auto batch = [](auto *window) {
            window->show();
            QApplication::setActiveWindow(window);
            return static_cast<QWidget *>(window);
        };
        const WalkStep batchBank{u"banco"_s, on<ChequeBatchWindow>([](ChequeBatchWindow &f) {
                                     f.edtNumBanco->setFocus();
                                     type(f.edtNumBanco, u"341"_s);
                                     f.edtAgencia->setFocus();
                                     type(f.edtAgencia, u"1234-x"_s);
                                     type(f.edtContaCorrente, u"99887-1"_s);
                                 })};
        const WalkStep batchCheque{u"Inserir"_s, on<ChequeBatchWindow>([](ChequeBatchWindow &f) {
                                       f.edtCodigo->setFocus();
                                       type(f.edtCodigo, u"9900"_s);
                                       f.DBGrid1->setFocus();
                                       f.btnInserir->click();
                                   })};
        w[u"TfrmCustodia"_s] = {[batch] { return batch(new TfrmCustodia); }, {kNovo, batchBank, batchCheque}};
        w[u"TfrmDepositoCheque"_s] = {[batch] { return batch(new TfrmDepositoCheque); },
                                      {kNovo, batchBank, batchCheque}};
        // A production sheet of either model, a line made.
        const WalkStep sheetLine{u"Inserir"_s, on<SheetWindow>([](SheetWindow &f) {
                                     typeLeaving(f.edtCodProd, u"1"_s, [&] { f.edtCodProdExit(); });
                                     type(f.edtQt, u"5"_s);
                                     f.btnInserir->click();
                                 })};
        w[u"TfrmFichaProducao"_s] = {opening<TfrmFichaProducao>(), {kNovo, sheetLine}};
        w[u"TfrmNovaFichaProducao"_s] = {opening<TfrmNovaFichaProducao>(), {kNovo, sheetLine}};
        // The billed order 801's line taken back.
        w[u"TfrmTrocaMercadoria"_s] = {opening<TfrmTrocaMercadoria>(),
                                       {kNovo,
                                        {u"pedido"_s, on<TfrmTrocaMercadoria>([](TfrmTrocaMercadoria &f) {
                                             typeLeaving(f.edtNumPed, u"801"_s, [&] { f.edtNumPedExit(); });
                                         })},
                                        {u"Devolver este item"_s, on<TfrmTrocaMercadoria>([](TfrmTrocaMercadoria &f) {
                                             f.qryItens->setRecNo(1);
                                             f.Devolver->trigger();
                                         })}}};
        // A return of goods to supplier 41, a "nota a negociar" to the
        // company (of product 3, whose fiscal stock holds more than its
        // physical): each typed into an order of its own, a line each.
        w[u"TfrmDevFornecedor"_s] = {opening<TfrmDevFornecedor>(),
                                     {kNovo,
                                      {u"fornecedor"_s, on<TfrmDevFornecedor>([](TfrmDevFornecedor &f) {
                                           typeLeaving(f.edtCodFornec, u"41"_s, [&] { f.edtCodFornecExit(); });
                                           type(f.edtNotaCompra, u"4321"_s);
                                       })},
                                      {u"Inserir"_s, on<TfrmDevFornecedor>([](TfrmDevFornecedor &f) {
                                           typeLeaving(f.edtCodProd, u"1"_s, [&] { f.edtCodProdExit(); });
                                           typeLeaving(f.edtQtde, u"1"_s, [&] { f.edtQtdeExit(); });
                                           typeLeaving(f.edtPreco, u"5"_s, [&] { f.edtPrecoExit(); });
                                           f.btnInserir->click();
                                       })}}};
        w[u"TfrmDigitacaoNFNegociar"_s] = {opening<TfrmDigitacaoNFNegociar>(),
                                           {kNovo,
                                            {u"Inserir"_s, on<TfrmDigitacaoNFNegociar>([](TfrmDigitacaoNFNegociar &f) {
                                                 typeLeaving(f.edtCodProd, u"3"_s, [&] { f.edtCodProdExit(); });
                                                 typeLeaving(f.edtQtde, u"1"_s, [&] { f.edtQtdeExit(); });
                                                 typeLeaving(f.edtValor, u"90"_s, [&] { f.edtValorExit(); });
                                                 f.btnInserir->click();
                                             })}}};
        w[u"TfrmEntradaMercadorias"_s] = {opening<TfrmEntradaMercadorias>(),
                                          {kNovo,
                                           {u"cabeçalho"_s, on<TfrmEntradaMercadorias>([](TfrmEntradaMercadorias &f) {
                                                typeLeaving(f.edtCodFornec, u"1"_s, [&] { f.edtCodFornecExit(); });
                                                typeLeaving(f.edtNumNota, u"779"_s, [&] { f.edtNumNotaExit(); });
                                                f.rgTipo->setItemIndex(2);
                                                f.rgTipoClick();
                                            })},
                                           {u"Adiciona Item"_s, on<TfrmEntradaMercadorias>([](TfrmEntradaMercadorias &f) {
                                                typeLeaving(f.edtCodProd, u"1"_s, [&] { f.edtCodProdExit(); });
                                                type(f.edtQt, u"4"_s);
                                                type(f.edtPrUnit, u"10"_s);
                                                f.btnAdicionaItem->click();
                                            })}}};
        // The supplier and the customer are stored by the Save; the lines
        // as they are typed.
        w[u"TfrmPedidoCompra"_s] = {opening<TfrmPedidoCompra>(),
                                    {kNovo,
                                     {u"fornecedor"_s, on<TfrmPedidoCompra>([](TfrmPedidoCompra &f) {
                                          typeLeaving(f.edtFornec, u"1"_s, [&] { f.edtFornecExit(); });
                                      })},
                                     {u"Inserir"_s, on<TfrmPedidoCompra>([](TfrmPedidoCompra &f) {
                                          typeLeaving(f.edtCodProd, u"AN0003"_s, [&] { f.edtCodProdExit(); });
                                          typeLeaving(f.edtQt, u"3"_s, [&] { f.edtQtExit(); });
                                          f.sbInserir->click();
                                      })}}};
        w[u"TfrmRecibo"_s] = {opening<TfrmRecibo>(),
                              {kNovo,
                               {u"cliente"_s, on<TfrmRecibo>([](TfrmRecibo &f) {
                                    typeLeaving(f.EdtCodCli, u"2"_s, [&] { f.EdtCodCliExit(); });
                                })},
                               {u"Inserir"_s, on<TfrmRecibo>([](TfrmRecibo &f) {
                                    type(f.edtServico, u"MAO DE OBRA"_s);
                                    typeLeaving(f.EdtQuantidade, u"2"_s, [&] { f.EdtQuantidadeExit(); });
                                    typeLeaving(f.EdtPreco, u"50"_s, [&] { f.EdtPrecoExit(); });
                                    f.btnInserir->click();
                                })}}};
        return w;
    }();
    return walks;
}

// The window a walk opens.
QString walkedWindow(const QString &walk)
{
    return walk.section(u' ', 0, 0);
}

// Tables a stop and the next login may leave changed, each with why.
const QMap<QString, QString> &changedByTheLogin()
{
    static const QMap<QString, QString> tables{
        {u"log_sistema"_s, u"o registro das vendas não salvas que o login removeu"_s},
        {u"confirmacao_gravacao"_s, u"a marca de cada transação gravada pela conexão, para saber após uma queda se "
                                    u"gravou"_s},
    };
    return tables;
}

// Windows whose document is found by "Localizar" from "Novo" on, to be
// finished or deleted there: no login gives it back.
const QStringList kFoundByLocalizar{u"TfrmDigitacaoBlocoSerieD"_s};

// Windows whose "Novo" writes what a clerk finishes or deletes from a list
// (a count, a layout named at its creation): no login gives it back.
const QStringList kListedToFinish{u"TfrmGeraInventario"_s, u"TfrmListaConfEstoque"_s, u"TfrmLayoutNF"_s};

// Every row of a reader's list, every column, as it shows them.
QString rowsOf(platform::Query *rows)
{
    QStringList lines;
    if (rows->Active())
        for (rows->First(); !rows->Eof(); rows->Next()) {
            QStringList cells;
            for (int i = 0; i < rows->FieldCount(); ++i)
                cells << rows->fieldAt(i).AsString();
            lines << cells.join(u'|');
        }
    return lines.join(u'\n');
}

// A new sales order on the window, customer 2 and a line of `quantity` of
// product 1 (AN0003) typed as a clerk does. Gives its number.
qint64 typeSalesOrder(TfrmVendasNQ &w, const QString &quantity)
{
    w.show();
    w.sbNovo->click();
    type(w.dbedtCodCli, u"2"_s);
    w.dbedtCodCliExit();
    type(w.edtCodProd, u"AN0003"_s);
    w.edtCodProdExit();
    w.edtQtEnter();
    type(w.edtQt, quantity);
    w.edtQtExit();
    w.edtDescExit();
    w.sbInserir->click();
    return w.currentOrder();
}

// One document of the kind the window makes, typed up to a line of
// `quantity` of product 1 (AN0003; a service order weighs it) for customer
// 2, the window then gone without Save or Cancel (the stop). Gives its
// number.
qint64 stopDocumentMidTyping(const QString &window, const QString &quantity = u"2"_s,
                             const std::function<void(QDialog *)> &beforeStop = {})
{
    tests::exec(u"update cadparametos set VerEstoque = 'N', VendeCliAtraso = 'S', LancContReceberPedido = 'N', "
                u"ImpLaser = 'N', ImpCupom = 'N', ImpMatricial = 'N'"_s);
    qint64 numped = 0;
    if (window == u"TfrmVendasNQ") {
        auto *w = new TfrmVendasNQ;
        numped = typeSalesOrder(*w, quantity);
        if (beforeStop)
            beforeStop(w);
        delete w;
    } else if (window == u"TfrmDigitacaoNF") {
        auto *w = new TfrmDigitacaoNF;
        w->prepare(InvoiceCustomer{2});
        w->show();
        w->btnNovo->click();
        numped = w->numped();
        type(w->edtCodProd, u"1"_s);
        w->edtCodProdExit();
        type(w->edtQtde, quantity);
        w->edtQtdeExit();
        type(w->edtPreco, u"45"_s);
        w->edtPrecoExit();
        w->btnInserir->click();
        delete w;
    } else if (window == u"TfrmVendaFunc") {
        auto *w = new TfrmVendaFunc;
        w->show();
        w->btnNovo->click();
        numped = w->numped();
        employeesalefixture::enterEmployee(*w, u"2"_s);
        employeesalefixture::addLine(*w, u"1"_s, quantity);
        delete w;
    } else if (window == u"TfrmVendaDeProdutos") {
        auto *w = new TfrmVendaDeProdutos;
        w->show();
        tests::dialogs().answer(Button::No); // "Neste pedido tem comissão?"
        w->btnNovo->click();
        numped = newest(u"pedido"_s, u"numped"_s);
        w->RadioGroup1Items->button(0)->click();
        type(w->edtCodProd, u"1"_s);
        w->edtCodProdExit();
        type(w->edtQt, quantity);
        w->edtQtExit();
        type(w->edtVlUnit, u"45"_s);
        w->edtVlUnitExit();
        type(w->edtdesconto, u"0"_s);
        w->edtdescontoExit();
        w->btnInserir->click();
        delete w;
    } else if (window == u"TfrmVendas") {
        auto *w = new TfrmVendas;
        w->show();
        w->btnNovo->click();
        numped = newest(u"pedido"_s, u"numped"_s);
        type(w->edtCodCli, u"2"_s);
        w->edtCodCliExit();
        w->PageControl1->setCurrentIndex(1);
        type(w->edtCodigo, u"1"_s);
        w->edtCodigoExit();
        type(w->edtQt, quantity);
        w->edtQtExit();
        type(w->edtCodfunc, u"1"_s);
        w->edtCodfuncExit();
        w->edtPrExit();
        w->btnIncluirClick();
        delete w;
    } else if (window == u"TfrmServicosNQ") {
        auto *w = new TfrmServicosNQ;
        w->show();
        w->sbNovo->click();
        numped = newest(u"pedido"_s, u"numped"_s);
        type(w->dbedtCodCli, u"2"_s);
        w->dbedtCodCliExit();
        type(w->edtCodProd, u"AN0003"_s);
        w->edtCodProdExit();
        type(w->edtKgEntrada, u"2"_s);
        w->edtKgEntradaExit();
        type(w->edtKgSaida, u"2"_s);
        w->edtKgSaidaExit();
        w->sbInserirClick();
        delete w;
    } else {
        auto *w = new TfrmOrcamentoNQ;
        w->show();
        w->sbNovo->click();
        numped = newest(u"pedido"_s, u"numped"_s);
        type(w->dbedtCodCli, u"2"_s);
        w->LookUpCustomer();
        type(w->edtCodProd, u"AN0003"_s);
        w->LookUpProduct();
        w->edtQtEnter();
        type(w->edtQt, quantity);
        w->edtQtExit();
        w->sbInserirClick();
        delete w;
    }
    tests::dialogs().take();
    return numped;
}

// The kinds of document whose header "Novo" writes in pedido, by the window
// that types them.
const QStringList &orderWindows()
{
    static const QStringList windows{u"TfrmVendasNQ"_s, u"TfrmVendaDeProdutos"_s, u"TfrmVendas"_s,
                                     u"TfrmOrcamentoNQ"_s, u"TfrmServicosNQ"_s, u"TfrmDigitacaoNF"_s,
                                     u"TfrmVendaFunc"_s};
    return windows;
}

// One document of every kind stopped after its line and before its Save,
// each started while the demo's delivery load is the current one: numbers
// by window.
QMap<QString, qint64> stopOrdersMidTyping()
{
    CodLoteAtual = u"1"_s;
    NomeLoteAtual = u"ROTA DO LITORAL OESTE"_s;
    CodFuncLoteAtual = u"3"_s;
    QMap<QString, qint64> stopped;
    for (const QString &window : orderWindows())
        stopped[window] = stopDocumentMidTyping(window, u"6"_s);
    CodLoteAtual = u"0"_s;
    NomeLoteAtual.clear();
    CodFuncLoteAtual = u"0"_s;
    // And a sales order of no load, for the assembly to leave out.
    stopped[u"sem lote"_s] = stopDocumentMidTyping(u"TfrmVendasNQ"_s, u"6"_s);
    return stopped;
}

// The demo's delivery load 1 with 10 of product 1 loaded at 12,50 and a
// saved sales order of 4 of it, each made by its window.
void loadWithASavedOrder()
{
    CodLoteAtual = u"1"_s;
    NomeLoteAtual = u"ROTA DO LITORAL OESTE"_s;
    CodFuncLoteAtual = u"3"_s;
    {
        TfrmLancProdCarregamento w;
        w.show();
        QApplication::setActiveWindow(&w);
        w.edtCodProd->setFocus();
        type(w.edtCodProd, u"1"_s);
        w.edtQtde->setFocus();
        type(w.edtQtde, u"10"_s);
        type(w.edtValor, u"12,50"_s);
        w.btnInserir->click();
    }
    CodLoteAtual = u"1"_s;
    {
        TfrmVendasNQ w;
        typeSalesOrder(w, u"4"_s);
        tests::dialogs().onModal(u"platform::PrintPreview"_s, [](QDialog *) { return 0; });
        w.sbSalvar->click();
    }
    CodLoteAtual = u"0"_s;
    NomeLoteAtual.clear();
    CodFuncLoteAtual = u"0"_s;
    tests::dialogs().take();
}

// What each reader of orders shows: a report, a rebuild's figures or a list
// a clerk acts on.
const QMap<QString, std::function<QString()>> &orderReaders()
{
    static const QMap<QString, std::function<QString()>> readers{
        // The kept totals of the lines by billing day, every order counted.
        {u"analise de vendas por secao"_s,
         []() -> QString {
             TfrmVendasSecao w;
             return rowsOf(w.qryLista);
         }},
        {u"ficha de cliente"_s,
         []() -> QString {
             TfrmFichaDeCliente w;
             w.prepare(CustomerCard{2});
             const QString items = rowsOf(w.qryGrid);
             w.CheckBox1->setChecked(true);
             w.CheckBox1Click();
             return items + u"\ntotal: "_s + w.lblTotal->text();
         }},
        {u"pedidos de funcionarios"_s,
         []() -> QString {
             TfrmRelPedFunc w;
             return rowsOf(w.qryLista);
         }},
        {u"montagem de lote"_s,
         []() -> QString {
             TfrmMotagemLote w;
             w.chkFaturados->setChecked(true);
             return rowsOf(w.qrySemLote);
         }},
        {u"pedidos do lote"_s,
         []() -> QString {
             TfrmMotagemLote w;
             chooseItem(w.cbLote, u"1"_s);
             return rowsOf(w.qryDoLote) + u'\n' + w.PageControl1->tabText(1);
         }},
        {u"devolucao do lote"_s,
         []() -> QString {
             CodLoteAtual = u"1"_s;
             const auto ended = qScopeGuard([] { CodLoteAtual = u"0"_s; });
             TfrmRelDevolucao w;
             return rowsOf(w.qryDevolucao) + u'\n' + w.lblVolumes->text() + u'|' + w.lblTotal->text();
         }},
        {u"itens do carregamento"_s,
         []() -> QString {
             TfrmImpPedidosPorLote w;
             w.qryLotes->Locate(u"codlote"_s, 1);
             return tests::previewedPaper([&w] { w.ImprimirItens1Click(); });
         }},
        // The rows the load's orders print from.
        {u"pedidos do carregamento"_s,
         []() -> QString {
             TfrmImpPedidosPorLote w;
             w.qryPedidos->bind(u"codlote"_s, 1);
             w.qryPedidos->Open();
             return rowsOf(w.qryPedidos);
         }},
        {u"lotes para ordem de producao"_s,
         []() -> QString {
             TfrmGeradorOS w;
             return rowsOf(w.qryLotes);
         }},
        // Those not billed at the cash desk too, of every kind.
        {u"gerar nota fiscal"_s,
         []() -> QString {
             TfrmGeraNotaFiscal w;
             w.chkSomenteVendas->setChecked(false);
             w.chkNaoFaturados->setChecked(true);
             w.btnPesquisar->click();
             return rowsOf(w.qryPedidos);
         }},
        {u"manutencao de comissoes"_s,
         []() -> QString {
             TfrmManutComissao w;
             w.RadioGroup1->setItemIndex(1); // "Pendentes"
             w.RadioGroup2->setItemIndex(0); // by the customer's name
             w.btnPesquisar->click();
             const auto total = [&w](const QString &field) {
                 return QString::number(w.qryTotal->FieldByName(field).AsFloat());
             };
             return rowsOf(w.qryLista) + u"\ntotais: "_s + total(u"quantidade"_s) + u'|' + total(u"total"_s);
         }},
        // Rings under a day of warranty, due tomorrow.
        {u"renovacao de garantia"_s,
         []() -> QString {
             TfrmRelRenovacaoGarantia w;
             w.d2->setDate(tests::kNow.date().addDays(10));
             w.btnPesquisarClick();
             return rowsOf(w.qryLista);
         }},
    };
    return readers;
}

// A sales order typed on the sales screen up to a line of two of product 1
// for customer 2, the window then gone without Save or Cancel (the stop).
qint64 stopSalesOrderMidTyping()
{
    return stopDocumentMidTyping(u"TfrmVendasNQ"_s);
}

// Where a sales order is billed, counted or listed: whether each shows it.
QString whereListed(qint64 numped)
{
    QStringList where;
    {
        TfrmFaturamento desk;
        desk.show();
        if (desk.qryFaturar->Locate(u"numped"_s, numped))
            where << u"Listagem"_s;
    }
    {
        TfrmRelacaoVendas report;
        report.show();
        where << u"Relação de Vendas "_s + report.lblTotalCli->text();
    }
    {
        TfrmConsultaPedidos list;
        if (list.qryEst->Locate(u"numped"_s, numped))
            where << u"Consulta de Pedidos"_s;
    }
    return where.join(u"; "_s);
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
    void goodsEntryStoppedMidTyping();
    void stopAfterEveryWritingStep_data();
    void stopAfterEveryWritingStep();
    void serieDStoppedMidTyping();
    void productionSheetStoppedMidTyping();
    void exchangeStoppedMidTyping();
    void ordersStoppedMidTyping_data();
    void ordersStoppedMidTyping();
    void ordersBilledByTheirSave();
    void loadCountsItsSavedOrdersOnly();
    void unsavedOrderAnInvoiceNamesIsKept();
    void removedOrderTakesItsStagedLabels();
    void documentStoppedMidTyping_data();
    void documentStoppedMidTyping();
    void salesOrderStoppedMidTyping_data();
    void salesOrderStoppedMidTyping();
    void salesOrderOfferedWhereItWasLeft_data();
    void salesOrderOfferedWhereItWasLeft();
};

void TestStoppedMidEntry::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), QStringLiteral(":/db/demo.sql"));
    // What the typed-invoice windows need before their "Novo".
    tests::exec(u"update cadparametos set codcli_empresa = 2, CFOPNotaNegociarDentro = '5917', "
                u"CFOPNotaNegociarFora = '6917', CFOPDevInterno = '5202', CFOPDevExterno = '6202'"_s);
    // The load open with no production order yet: listed for one.
    tests::exec(u"update cadlote set codos = null where codlote = 1"_s);
    CurrentProfileCode = QStringLiteral("1");
    CurrentUserCode = QStringLiteral("1");
    CurrentLogin = QStringLiteral("ADMIN");
    tests::exec(u"update cadparametos set VerEstoque = 'N', VendeCliAtraso = 'S', LancContReceberPedido = 'N', "
                u"ImpLaser = 'N', ImpCupom = 'N', ImpMatricial = 'N'"_s);
    // The return of a sale "a negociar" comes from the company's own
    // supplier; a price below cost is released by SUPER.
    tests::exec(u"update cadparametos set codFornec_empresa = 99, CFOPRetornoNotaNegociarDentro = 1917, "
                u"CFOPRetornoNotaNegociarFora = 2917"_s);
    tests::exec(u"insert ignore into cadfornec (codfornec, fornecedor, fantasia, cgc) "
                u"values (99, 'NOSSA LOJA LTDA', 'LOJA', '00.000.000/0001-00')"_s);
    tests::exec(u"insert into cadcfop (cfop, Descricao, tipo) values (1917, 'RETORNO DE CONSIGNACAO', 'E')"_s);
    tests::fiscalStockTo(3, stock::Quantity(20));
    tests::exec(u"insert ignore into cadcorrentista (codcor, correntista, cpf) values (1, 'JOAO DA SILVA', "
                u"'123.456.789-09')"_s);
    tests::exec(u"replace into bancos (codbanco, banco) values (341, 'ITAU')"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente, uf, fornecedor, PercICMS, reducaoicms) "
                u"values (41, 'FABRICA DO CEARA', 'CE', 'S', 12, 0)"_s);
    tests::exec(u"insert into cadusuario (codusur, login, senha, perfil, status, LiberaPreco) "
                u"values (5, 'SUPER', ?, 1, 'S', 'S')"_s,
                {tests::quickHash(u"segredo"_s)});
    loadWithASavedOrder();
    QCOMPARE(tests::scalar(u"select count(*) from pedido where lote = 1 and Estatistica = 'S'"_s).toInt(), 1);
    QCOMPARE(tests::scalar(u"select concat_ws('|', CodLote, CodProd, Qtde, Preco) from loteitens"_s).toString(),
             u"1|1|10.000|12.50"_s);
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

void TestStoppedMidEntry::stopAfterEveryWritingStep_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : platform::WindowRegistry::instance().names())
        QTest::newRow(qPrintable(name)) << name;
}

// A document typed up to each of its writing steps, then the workstation
// stops (the window gone without Save or Cancel) and its clerk logs in
// again: every table is as it was before the document began. Every
// registered window with a "Novo" is walked, by the steps named for it or by
// its "Novo" alone.
void TestStoppedMidEntry::stopAfterEveryWritingStep()
{
    QFETCH(QString, name);
    if (kFoundByLocalizar.contains(name) || kListedToFinish.contains(name)) {
        QVERIFY2(fates().contains(name), qPrintable(name));
        QVERIFY2(kFoundByLocalizar.contains(name) || fates()[name].listed, qPrintable(name));
        qInfo().noquote() << name + u": o documento do \"Novo\" fica onde o escriturário o termina ou exclui "
                                    u"(achado por \"Localizar\" ou listado), nenhum login o devolve"_s;
        return;
    }
    QMap<QString, DocumentWalk> walks;
    for (auto it = documentWalks().begin(); it != documentWalks().end(); ++it)
        if (walkedWindow(it.key()) == name)
            walks.insert(it.key(), it.value());
    if (walks.isEmpty()) {
        platform::DialogService::install(std::make_unique<Walking>());
        QPointer<QWidget> window = openRegistered(name);
        QVERIFY(window);
        const bool hasNovo = newButton(window) != nullptr;
        delete window.data();
        if (!hasNovo)
            return;
        walks.insert(name, DocumentWalk{[name] { return openRegistered(name); }, {kNovo}});
    }
    // The saved order an invoice's typing takes over: out of the statistics,
    // a line of 2 x 10,00. A billed order an exchange takes back a ring of,
    // the sale "a negociar" 321 a return of goods names, the supervisor who
    // releases a price.
    tests::exec(u"insert ignore into pedido (numped, codcli, dtpedido, Estatistica, vlliquido, vltotal) "
                u"values (800, 2, '2026-03-10', 'N', 20, 20)"_s);
    tests::exec(u"insert ignore into pedidoitens (coditem, numped, numitem, codcli, codprod, qt, punit, vlliq) "
                u"values (800, 800, 1, 2, 1, 2, 10, 20)"_s);
    tests::exec(u"insert ignore into pedido (numped, codcli, dtpedido, dtfatura, Estatistica, vlliquido) "
                u"values (801, 2, '2026-03-10', '2026-03-10', 'S', 45)"_s);
    tests::exec(u"insert ignore into pedidoitens (coditem, numped, codprod, qt, punit, vldesc, vlliq, ptabela) "
                u"values (9801, 801, 1, 1, 45, 0, 45, 45)"_s);
    tests::exec(u"insert ignore into nfsaidas (numtranssaida, codcli, dtemissao, tipo, numnota, serie, cfop, vlnota, "
                u"vlprod, EntSai) values (70, 2, '2026-03-01', 'A', 321, '1', '5917', 80, 80, 'SAIDA')"_s);
    tests::exec(u"insert ignore into nfsaidasitens (numtranssaida, codprod, und, prvenda, qtsaida, qtsaiger, "
                u"vltotalnf, codcli) values (70, 1, 'UN', 20, 4, 4, 80, 2)"_s);
    tests::exec(u"insert ignore into contasreceber (codrec, numped, parcela, codcli, vlliq, dtfaturamento, "
                u"dtvencimento, moeda, moedaorig, numcheque, numbanco, codcor, StatusCH, historico) values (9900, "
                u"9900, '1', 2, 150, '2026-03-10', '2026-04-10', 2, '2', '000101', '341', 1, 'CP', "
                u"'CHEQUE DO PEDIDO')"_s);
    const auto dropSeeds = qScopeGuard([] {
        for (const char *sql : {"delete from pedidoitens where numped in (800, 801)",
                                "delete from pedido where numped in (800, 801)",
                                "delete from nfsaidasitens where numtranssaida = 70",
                                "delete from nfsaidas where numtranssaida = 70",
                                "delete from contasreceber where codrec = 9900"})
            tests::exec(QString::fromLatin1(sql));
    });
    QStringList faults;
    for (auto it = walks.begin(); it != walks.end(); ++it) {
        const DocumentWalk &walk = it.value();
        for (int step = 0; step < walk.steps.size(); ++step) {
            const QMap<QString, QString> before = tableSums();
            platform::DialogService::install(std::make_unique<Walking>());
            QStringList written;
            {
                QPointer<QWidget> w = walk.open();
                for (int i = 0; i <= step && w; ++i)
                    walk.steps[i].act(w);
                const QMap<QString, QString> typed = tableSums();
                for (auto sum = before.begin(); sum != before.end(); ++sum)
                    if (typed.value(sum.key()) != sum.value())
                        written << sum.key();
                delete w.data();
            }
            nextLoginDropping();
            const QMap<QString, QString> after = tableSums();
            QStringList changed;
            for (auto sum = before.begin(); sum != before.end(); ++sum)
                if (after.value(sum.key()) != sum.value() && !changedByTheLogin().contains(sum.key()))
                    changed << sum.key();
            // The tables named once a walk, their count at each of its steps.
            qInfo().noquote() << u"parada em %1, depois de \"%2\" (gravou %3): %4 tabelas comparadas%5, fora %6"_s
                                     .arg(it.key(), walk.steps[step].name,
                                          written.isEmpty() ? u"nada"_s : written.join(u", "_s))
                                     .arg(before.size())
                                     .arg(step == 0 ? u" ("_s + before.keys().join(u", "_s) + u")"_s : QString(),
                                          changedByTheLogin().keys().join(u", "_s));
            if (!changed.isEmpty())
                faults << it.key() + u": depois de \""_s + walk.steps[step].name +
                              u"\", parada e novo login, mudaram: "_s + changed.join(u", "_s);
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"\n"_s)));
}

// An entry left by a stop: header 'AB' with its supplier and a line of 40 of
// product 1. Neither the fiscal inventory book nor the goods-receipt report
// counts it, nor does the cancellation list (it acts on saved entries); the
// next login removes it with its line and moves no stock.
void TestStoppedMidEntry::goodsEntryStoppedMidTyping()
{
    // The book's figure for the day before the entry: the stop must leave it as it was.
    inventorybook::recalculate(tests::kNow.date());
    const double bookBefore =
        tests::scalar(u"select quota from estoque where codprod = 1 and dtestoque = ?"_s, {tests::kNow.date()})
            .toDouble();
    const QString stockBefore =
        tests::scalar(u"select concat_ws('|', quota, qtestoque) from cadprod where codprod = 1"_s).toString();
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
             bookBefore);
    {
        TfrmRelEntradaMercadorias report;
        report.btnPesquisar->click();
        QVERIFY(!report.qryNotas->Locate(u"numtransent"_s, key));
    }

    {
        TfrmCancelaNFEntrada cancellation;
        QVERIFY(!cancellation.qryNotas->Locate(u"numtransent"_s, key));
    }
    nextLogin();
    QCOMPARE(tests::scalar(u"select count(*) from nfentradas where numtransent = ?"_s, {key}).toInt(), 0);
    QCOMPARE(tests::scalar(u"select count(*) from nfentradasitens where numtransent = ?"_s, {key}).toInt(), 0);
    QCOMPARE(tests::scalar(u"select concat_ws('|', quota, qtestoque) from cadprod where codprod = 1"_s).toString(),
             stockBefore);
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

void TestStoppedMidEntry::ordersStoppedMidTyping_data()
{
    QTest::addColumn<QString>("reader");
    for (const QString &name : orderReaders().keys())
        QTest::newRow(qPrintable(name)) << name;
}

// One document of every kind stopped after a line, each on the current
// delivery load: no report, kept total, printout or list of orders to act on
// shows any until its Save. The next login a day later removes the typed
// invoice and the sale to an employee; the others wait to be offered.
void TestStoppedMidEntry::ordersStoppedMidTyping()
{
    QFETCH(QString, reader);
    tests::exec(u"update cadprod set DiasGarantia = 1 where codprod = 1"_s);
    const auto read = orderReaders().value(reader);
    const QString before = read();
    const QMap<QString, qint64> stopped = stopOrdersMidTyping();
    QVariantList numbers;
    for (qint64 numped : stopped)
        numbers << numped;
    const QString keys = QStringList(numbers.size(), u"?"_s).join(u", "_s);
    // Gone whatever the row's outcome, so that the next row reads without them.
    const auto gone = qScopeGuard([&] {
        for (const char *table : {"pedidoitens", "pedido"})
            tests::exec(u"delete from %1 where numped in (%2)"_s.arg(QLatin1StringView(table), keys), numbers);
    });
    QCOMPARE(tests::scalar(u"select count(distinct numped) from pedidoitens where numped in (%1)"_s.arg(keys),
                           numbers)
                 .toInt(),
             int(stopped.size()));
    QCOMPARE(read(), before);
    nextLogin();
    QCOMPARE(tests::scalar(u"select count(*) from pedido where numped in (?, ?)"_s,
                           {stopped[u"TfrmDigitacaoNF"_s], stopped[u"TfrmVendaFunc"_s]})
                 .toInt(),
             0);
}

// Their Save dates them billed, and the billed orders' figures count them:
// the typed invoice's build, the sale's closing into a voucher.
void TestStoppedMidEntry::ordersBilledByTheirSave()
{
    tests::exec(u"update cadparametos set cfop_venda_dentro_estado = '5102', cfop_venda_fora_estado = '6102', "
                u"numnota = 1500, serienf = '1'"_s);
    const auto section = [] {
        TfrmVendasSecao w;
        return rowsOf(w.qryLista);
    };
    const QString before = section();
    const auto billed = [](qint64 numped) {
        return tests::scalar(u"select ifnull(dtfatura, '-') from pedido where numped = ?"_s, {numped}).toString();
    };
    {
        TfrmDigitacaoNF w;
        w.prepare(InvoiceCustomer{2});
        w.btnNovo->click();
        type(w.edtCodProd, u"1"_s);
        w.edtCodProdExit();
        type(w.edtPreco, u"45"_s);
        w.edtPrecoExit();
        w.btnInserir->click();
        QCOMPARE(billed(w.numped()), u"-"_s);
        platform::DialogService::install(std::make_unique<GoingOn>());
        w.btnSalvar->click();
        QCOMPARE(tests::scalar(u"select count(*) from nfsaidas where numped = ?"_s, {w.numped()}).toInt(), 1);
        QCOMPARE(billed(w.numped()), u"2026-03-16"_s);
    }
    {
        TfrmVendaFunc w;
        w.btnNovo->click();
        employeesalefixture::enterEmployee(w, u"2"_s);
        employeesalefixture::addLine(w, u"1"_s, u"1"_s);
        const qint64 numped = w.numped();
        QCOMPARE(tests::scalar(u"select count(*) from pedidoitens where numped = ?"_s, {numped}).toInt(), 1);
        QCOMPARE(billed(numped), u"-"_s);
        w.btnFinalizar->click();
        QCOMPARE(tests::scalar(u"select count(*) from vale where numped = ?"_s, {numped}).toInt(), 1);
        QCOMPARE(billed(numped), u"2026-03-16"_s);
    }
    QVERIFY(section() != before);
}

// Load 1 has 10 rings loaded at 12,50, a saved order sold 4; an order of 6
// stopped before its Save sold nothing: the driver brings 6 back (75,00),
// and the load holds one order.
void TestStoppedMidEntry::loadCountsItsSavedOrdersOnly()
{
    CodLoteAtual = u"1"_s;
    const qint64 numped = stopDocumentMidTyping(u"TfrmVendasNQ"_s, u"6"_s);
    const auto gone = qScopeGuard([numped] {
        for (const char *table : {"pedidoitens", "pedido"})
            tests::exec(u"delete from %1 where numped = ?"_s.arg(QLatin1StringView(table)), {numped});
    });
    QCOMPARE(tests::scalar(u"select concat_ws('|', p.lote, sum(i.qt)) from pedido p "
                           u"join pedidoitens i on i.numped = p.numped where p.numped = ?"_s,
                           {numped})
                 .toString(),
             u"1|6"_s);
    {
        CodLoteAtual = u"1"_s;
        TfrmRelDevolucao w;
        QCOMPARE(gridRows(w.DBGrid1), QStringList{u"1|ANEL SOLITÁRIO FOLHEADO|4|10|6|12,50|75,00"_s});
        QCOMPARE(w.lblTotal->text(), u"Total: 75,00"_s);
    }
    CodLoteAtual = u"0"_s;
    TfrmMotagemLote assembly;
    QVERIFY(chooseItem(assembly.cbLote, u"1"_s));
    QCOMPARE(assembly.PageControl1->tabText(1), u"Pedidos do Lote: ROTA DO LITORAL OESTE já somam 1 pedidos"_s);
}

// An order an invoice was issued for (as the generation wrote it before it
// read saved orders only) is not removed at the login's offer: the clerk is
// told what holds it, and it is offered again to be finished.
void TestStoppedMidEntry::unsavedOrderAnInvoiceNamesIsKept()
{
    tests::exec(u"update cadparametos set cfop_venda_dentro_estado = '5102', cfop_venda_fora_estado = '6102', "
                u"numnota = 1500, serienf = '1'"_s);
    const qint64 numped = stopSalesOrderMidTyping();
    const auto gone = qScopeGuard([numped] {
        tests::exec(u"delete from nfsaidasitens where numtranssaida in "
                    u"(select numtranssaida from nfsaidas where numped = ?)"_s, {numped});
        for (const char *table : {"nfsaidas", "pedidoitens", "pedido"})
            tests::exec(u"delete from %1 where numped = ?"_s.arg(QLatin1StringView(table)), {numped});
    });
    // The generation's list leaves it out; the builder, given its number, issues one.
    {
        TfrmGeraNotaFiscal w;
        w.chkSomenteVendas->setChecked(false);
        w.chkNaoFaturados->setChecked(true);
        w.btnPesquisar->click();
        QVERIFY(!w.qryPedidos->Locate(u"numped"_s, numped));
    }
    invoicing::fromorder::generate(numped, true);
    const QString asked = tests::scalar(u"select cliente from cadcliente where codcli = 2"_s).toString();
    const QString offer = u"O pedido %1 do cliente %2, no valor de R$ 90,00, não foi salvo. "
                          u"Deseja terminá-lo agora?"_s.arg(numped).arg(asked);
    const QString held = u"Não é possível excluir o pedido %1: a nota fiscal 1500 se refere a ele."_s.arg(numped);
    for (int login = 0; login < 2; ++login) {
        tests::dialogs().answer(Button::No);
        tests::dialogs().answer(Button::Ok);
        offerUnsavedOrders(nullptr);
        QCOMPARE(tests::dialogs().takeTexts(), (QStringList{offer, held}));
    }
    QCOMPARE(tests::scalar(u"select count(*) from pedidoitens where numped = ?"_s, {numped}).toInt(), 1);
    // Nor does the removal itself, asked directly.
    QString by;
    QCOMPARE(orders::dropUnsaved(numped, &by), orders::DropOutcome::Held);
    QCOMPARE(by, u"a nota fiscal 1500"_s);
}

// The large labels a sales order staged for its line go with the order when
// it is removed unsaved, as they go with its Cancelar: they label goods of
// no sale.
void TestStoppedMidEntry::removedOrderTakesItsStagedLabels()
{
    tests::exec(u"delete from etiquetas"_s);
    const qint64 numped = stopDocumentMidTyping(u"TfrmVendasNQ"_s, u"2"_s, [](QDialog *order) {
        tests::dialogs().onModal(u"TfrmEtiquetaGranVendas"_s, [](QDialog *d) {
            static_cast<TfrmEtiquetaGranVendas *>(d)->Button1->click();
            return 0;
        });
        static_cast<TfrmVendasNQ *>(order)->SpeedButton1Click();
    });
    const auto labels = [numped] {
        return tests::scalar(u"select count(*) from etiquetas where numped = ?"_s, {numped}).toInt();
    };
    QVERIFY(labels() > 0);
    tests::dialogs().answer(Button::No);
    tests::dialogs().answer(Button::Yes);
    offerUnsavedOrders(nullptr);
    QCOMPARE(tests::dialogs().takeTexts().size(), 2);
    QCOMPARE(tests::scalar(u"select count(*) from pedido where numped = ?"_s, {numped}).toInt(), 0);
    QCOMPARE(labels(), 0);
}

void TestStoppedMidEntry::documentStoppedMidTyping_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("offer");
    QTest::addColumn<QString>("drop");
    QTest::addColumn<bool>("finished");
    const struct
    {
        const char *name;
        QString window, offer, drop;
    } kinds[] = {
        {"venda de produtos", u"TfrmVendaDeProdutos"_s,
         u"O pedido %1 do cliente %2, no valor de %3, não foi salvo. Deseja terminá-lo agora?"_s,
         u"Deseja excluir o pedido %1, que não foi salvo?"_s},
        {"ordem de servico", u"TfrmServicosNQ"_s,
         u"A ordem de serviço %1 do cliente %2, no valor de %3, não foi salva. Deseja terminá-la agora?"_s,
         u"Deseja excluir a ordem de serviço %1, que não foi salva?"_s},
        {"orcamento", u"TfrmOrcamentoNQ"_s,
         u"O orçamento %1 do cliente %2, no valor de %3, não foi salvo. Deseja terminá-lo agora?"_s,
         u"Deseja excluir o orçamento %1, que não foi salvo?"_s},
        {"venda no balcao", u"TfrmVendas"_s,
         u"A venda %1 do cliente %2, no valor de %3, não foi encerrada. Deseja encerrá-la agora?"_s,
         u"Deseja excluir a venda %1, que não foi encerrada?"_s},
    };
    for (const auto &k : kinds)
        for (const bool finished : {false, true})
            QTest::addRow("%s, %s", k.name, finished ? "terminado" : "excluido")
                << k.window << k.offer << k.drop << finished;
}

// A product sale, a service order or a quote stopped after a line of
// product 1 (the window gone without Save or Cancel): no sale.
// The cash desk does not bill it, the sales report does not count it, the
// orders list does not show it, and it took no stock; the next login at the
// workstation offers it, kept ("Não" twice) it is offered again; finished
// on its screen ("Sim") its Save makes it a document, removed it goes with
// its line.
void TestStoppedMidEntry::documentStoppedMidTyping()
{
    QFETCH(QString, window);
    QFETCH(QString, offer);
    QFETCH(QString, drop);
    const auto stock = [] {
        return tests::scalar(u"select concat_ws('|', qtestoque, quota) from cadprod where codprod = 1"_s).toString();
    };
    const QString stockBefore = stock();
    const QString before = whereListed(0);
    const qint64 numped = stopDocumentMidTyping(window);
    tests::dialogs().take();
    // Gone whatever the row's outcome, so that the next row meets only its own.
    const auto gone = qScopeGuard([numped] {
        for (const char *table : {"pedidoitens", "pedido"})
            tests::exec(u"delete from %1 where numped = ?"_s.arg(QLatin1StringView(table)), {numped});
    });
    QCOMPARE(tests::scalar(u"select count(*) from pedidoitens where numped = ?"_s, {numped}).toInt(), 1);
    QCOMPARE(whereListed(numped), before);
    QCOMPARE(stock(), stockBefore);

    const QString customer = tests::scalar(u"select c.cliente from pedido p join cadcliente c on c.codcli = p.codcli "
                                           u"where p.numped = ?"_s, {numped}).toString();
    const QString total = u"R$ "_s + tests::scalar(u"select format(sum(vlliq), 2, 'de_DE') from pedidoitens "
                                                   u"where numped = ?"_s, {numped}).toString();
    const QString asked = offer.arg(numped).arg(customer, total);
    const QString dropAsked = drop.arg(numped);
    tests::dialogs().answer(Button::No);
    tests::dialogs().answer(Button::No);
    offerUnsavedOrders(nullptr);
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{asked, dropAsked}));
    QFETCH(bool, finished);
    if (finished) {
        // "Sim": the screen it was started on opens on it, and its Save
        // makes it a document the lists take.
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().onModal(window, [numped](QDialog *d) {
            tests::dialogs().onModal(u"platform::PrintPreview"_s, [](QDialog *) { return 0; });
            if (auto *w = qobject_cast<TfrmServicosNQ *>(d)) {
                [&] { QCOMPARE(w->edtSrvN->text(), QString::number(numped)); }();
                QTest::mouseClick(w->sbSalvar, Qt::LeftButton);
            } else if (auto *w = qobject_cast<TfrmOrcamentoNQ *>(d)) {
                [&] { QCOMPARE(w->edtOrc->text(), QString::number(numped)); }();
                QTest::mouseClick(w->sbSalvar, Qt::LeftButton);
            } else if (auto *w = qobject_cast<TfrmVendas *>(d)) {
                [&] {
                    QCOMPARE(w->lblPedido->text(), QString::number(numped));
                    QCOMPARE(w->DBGrid1->model()->rowCount(), 1);
                }();
                tests::dialogs().answer(Button::Yes); // "Tem certeza de que quer encerrar o pedido?"
                tests::dialogs().answer(Button::Ok);
                QTest::mouseClick(w->btnFinalizar, Qt::LeftButton);
            } else if (auto *w = qobject_cast<TfrmVendaDeProdutos *>(d)) {
                [&] { QVERIFY(w->Label8->text().endsWith(QString::number(numped))); }();
                tests::dialogs().answer(Button::Yes); // "Deseja encerrar esse pedido?"
                QTest::mouseClick(w->btnSalvar, Qt::LeftButton);
            }
            return 0;
        });
        offerUnsavedOrders(nullptr);
        const QStringList shown = tests::dialogs().takeTexts();
        QVERIFY2(!shown.isEmpty() && shown[0] == asked, qPrintable(shown.join(u" / "_s)));
        QCOMPARE(tests::scalar(u"select Estatistica from pedido where numped = ?"_s, {numped}).toString(), u"S"_s);
        QVERIFY(whereListed(numped) != before);
    } else {
        tests::dialogs().answer(Button::No);
        tests::dialogs().answer(Button::Yes);
        offerUnsavedOrders(nullptr);
        QCOMPARE(tests::dialogs().takeTexts(), (QStringList{asked, dropAsked}));
        QCOMPARE(tests::scalar(u"select count(*) from pedido where numped = ?"_s, {numped}).toInt(), 0);
        QCOMPARE(tests::scalar(u"select count(*) from pedidoitens where numped = ?"_s, {numped}).toInt(), 0);
        QCOMPARE(stock(), stockBefore);
    }
    offerUnsavedOrders(nullptr);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
}

void TestStoppedMidEntry::salesOrderStoppedMidTyping_data()
{
    QTest::addColumn<bool>("finished");
    QTest::newRow("terminado") << true;
    QTest::newRow("excluído") << false;
}

// A sales order stopped after its line is no sale: the cash desk's list,
// the sales report and the orders list leave it out. The next login at the
// workstation offers it: kept ("Não" twice) it is offered again; finished
// on the sales screen that opens ("Sim"), its Save makes it a sale; removed,
// it goes with its line and a line of the log.
void TestStoppedMidEntry::salesOrderStoppedMidTyping()
{
    QFETCH(bool, finished);
    const QString before = whereListed(0);
    const qint64 numped = stopSalesOrderMidTyping();
    QVERIFY(numped > 0);
    QCOMPARE(tests::scalar(u"select count(*) from pedidoitens where numped = ?"_s, {numped}).toInt(), 1);
    QCOMPARE(whereListed(numped), before);

    // Another user logging in at the same workstation a minute later.
    CurrentUserCode = u"2"_s;
    CurrentLogin = u"JOSE"_s;
    const QString offer = u"O pedido %1 do cliente %2, no valor de R$ 90,00, não foi salvo. "
                          u"Deseja terminá-lo agora?"_s.arg(numped).arg(
                              tests::scalar(u"select cliente from cadcliente where codcli = 2"_s).toString());
    const QString drop = u"Deseja excluir o pedido %1, que não foi salvo?"_s.arg(numped);
    tests::dialogs().answer(Button::No);
    tests::dialogs().answer(Button::No);
    offerUnsavedOrders(nullptr);
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{offer, drop}));
    QCOMPARE(whereListed(numped), before);

    if (finished) {
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().onModal(u"TfrmVendasNQ"_s, [numped](QDialog *d) {
            auto &w = *static_cast<TfrmVendasNQ *>(d);
            [&] {
                QCOMPARE(w.edtVdN->text(), QString::number(numped));
                QCOMPARE(w.lblTotal->text(), u"90,00"_s);
                QVERIFY(w.sbCancelar->isEnabled());
            }();
            tests::dialogs().onModal(u"platform::PrintPreview"_s, [](QDialog *) { return 0; });
            w.sbSalvar->click();
            return 0;
        });
        offerUnsavedOrders(nullptr);
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{offer});
        QCOMPARE(tests::scalar(u"select Estatistica from pedido where numped = ?"_s, {numped}).toString(), u"S"_s);
        QVERIFY(whereListed(numped) != before);
        QVERIFY(whereListed(numped).startsWith(u"Listagem; "_s));
        QVERIFY(whereListed(numped).endsWith(u"; Consulta de Pedidos"_s));
    } else {
        tests::dialogs().answer(Button::No);
        tests::dialogs().answer(Button::Yes);
        offerUnsavedOrders(nullptr);
        QCOMPARE(tests::dialogs().takeTexts(), (QStringList{offer, drop}));
        QCOMPARE(tests::scalar(u"select count(*) from pedido where numped = ?"_s, {numped}).toInt(), 0);
        QCOMPARE(tests::scalar(u"select count(*) from pedidoitens where numped = ?"_s, {numped}).toInt(), 0);
        QCOMPARE(tests::scalar(u"select log from log_sistema where numped = ?"_s, {numped}).toString(),
                 u"Pedido não salvo excluído pelo usuário: JOSE. Esse pedido pertencia ao cliente %1 e era no valor "
                 u"de R$ 90,00, a digitação parou antes do salvar"_s.arg(
                     tests::scalar(u"select cliente from cadcliente where codcli = 2"_s).toString()));
    }
    // Neither is offered again.
    offerUnsavedOrders(nullptr);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
}

void TestStoppedMidEntry::salesOrderOfferedWhereItWasLeft_data()
{
    QTest::addColumn<QString>("workstation");
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("minutesLater");
    QTest::addColumn<bool>("offered");
    // Elsewhere, a young order may be in hand at the workstation where its
    // user is logged in too: only his own, and only once it is old.
    QTest::newRow("mesma estação, outro usuário") << u"CAIXA1"_s << u"2"_s << 1 << true;
    QTest::newRow("outra estação, mesmo usuário, recente") << u"CAIXA2"_s << u"1"_s << 60 << false;
    QTest::newRow("outra estação, mesmo usuário, antigo") << u"CAIXA2"_s << u"1"_s << 180 << true;
    QTest::newRow("outra estação, outro usuário, antigo") << u"CAIXA2"_s << u"2"_s << 180 << false;
}

void TestStoppedMidEntry::salesOrderOfferedWhereItWasLeft()
{
    QFETCH(QString, workstation);
    QFETCH(QString, user);
    QFETCH(int, minutesLater);
    QFETCH(bool, offered);
    qputenv("TARVELO_ESTACAO_NOME", "CAIXA1");
    const auto unset = qScopeGuard([] { qunsetenv("TARVELO_ESTACAO_NOME"); });
    const qint64 numped = stopSalesOrderMidTyping();
    // Gone after the row, so that the next one meets only its own.
    const auto gone = qScopeGuard([numped] {
        for (const char *table : {"pedidoitens", "pedido"})
            tests::exec(u"delete from %1 where numped = ?"_s.arg(QLatin1StringView(table)), {numped});
    });
    qputenv("TARVELO_ESTACAO_NOME", workstation.toUtf8());
    CurrentUserCode = user;
    const tests::ServerClock later(tests::kNow.addSecs(60 * minutesLater));
    if (offered) {
        tests::dialogs().answer(Button::No);
        tests::dialogs().answer(Button::No);
    }
    offerUnsavedOrders(nullptr);
    QCOMPARE(tests::dialogs().takeTexts().size(), offered ? 2 : 0);
    QCOMPARE(tests::scalar(u"select count(*) from pedido where numped = ?"_s, {numped}).toInt(), 1);
}

TARVELO_TEST_MAIN(TestStoppedMidEntry)
#include "tst_stoppedmidentry.moc"

#pragma once

// The rows a window is handed by the window that opens it (platform::Takes),
// for the two-desk walk: each window that takes one gets what its opener
// builds from its own current row, here from rows the walk's seed holds, and
// callbacks that do what the opener's do, so that the window's own buttons
// act. The seed makes those rows as the program does: orders billed and split
// by the cash desk's own functions, from the work rows its split dialog writes.

#include "tests/screens/demorows.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/handoffs.h"
#include "app/password.h"
#include "app/shell/commands.h"
#include "finance/cards/cardhandoffs.h"
#include "finance/cashdesk/billing.h"
#include "finance/cashdesk/tfrmalterachproprio.h"
#include "finance/cheques/chequehandoffs.h"
#include "finance/credit/credithandoffs.h"
#include "finance/financing/receipthandoffs.h"
#include "finance/holders/holderhandoffs.h"
#include "finance/payables/payablehandoffs.h"
#include "finance/payables/settlement.h"
#include "finance/reports/reporthandoffs.h"
#include "core/session/logincontext.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/money.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/data/statement.h"
#include "platform/windowregistry.h"
#include "reports/customers/customerhandoffs.h"
#include "reports/finance/accounthandoffs.h"
#include "reports/products/producthandoffs.h"
#include "reports/profit/profithandoffs.h"
#include "reports/receivables/receivablehandoffs.h"
#include "reports/sales/saleshandoffs.h"
#include "sales/commission/commissionhandoffs.h"
#include "services/commissions/commissionhandoffs.h"
#include "stock/inventory/inventorycounts.h"
#include "stock/production/productionrules.h"
#include "stock/production/productionorders.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QSqlQuery>
#include <QTest>
#include <QVariantMap>
#include <QWidget>

#include <memory>
#include <tuple>

namespace walk {

// The orders the seed adds: three billed at the cash desk (two waiting for
// their split, one split into a promissory note and a card part, both
// open) and, for the
// screens that finish a document left before its Save, one left so of each
// kind; numbered below the orders the other windows are walked on, which
// stay first in the lists that show the newest first.
inline constexpr qint64 kPendingOrder = 601;
inline constexpr qint64 kSecondPendingOrder = 602;
inline constexpr qint64 kSplitOrder = 603;
struct LeftOrder
{
    qint64 numped;
    const char *tipopedido; // null: a counter sale, which has no kind until it ends
};
inline constexpr LeftOrder kLeftOrders[] = {{604, "V"}, {605, "O"}, {606, "S"}, {607, nullptr}, {608, "I"}};
// The supervisor the seed adds, who releases a price below the least allowed.
inline const QString kSupervisor = QStringLiteral("SUPERVISOR");
inline const QString kSupervisorPassword = QStringLiteral("LIBERA77");
// A second open payable of the demo's supplier, paid with the first one.
inline constexpr qint64 kSecondPayable = 790;

inline QVariant handedValue(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery read(tests::TestDatabase::connection().database_());
    read.prepare(sql);
    for (const QVariant &v : values)
        read.addBindValue(v);
    return read.exec() && read.next() ? read.value(0) : QVariant();
}

inline qint64 pendingTitleOf(qint64 numped)
{
    return handedValue(QStringLiteral("select codrec from contasreceber where numped = ? and parcela = 0"), {numped})
        .toLongLong();
}

inline qint64 openPartOf(qint64 numped)
{
    return handedValue(QStringLiteral("select codrec from contasreceber where numped = ? and parcela > 0 "
                                "order by parcela limit 1"),
                 {numped})
        .toLongLong();
}

inline qint64 ownChequeLeaf()
{
    return handedValue(QStringLiteral("select min(CodCheque) from cadchequeproprio where DtPagamento is null")).toLongLong();
}

// The stock-conference count the seed opened.
inline qint64 &chosenCount()
{
    static qint64 codinvent = 0;
    return codinvent;
}

// The production sheet the seed opened, its line the workshop's clasp.
inline qint64 &sheetInHand()
{
    static qint64 codproducao = 0;
    return codproducao;
}

// The workshop's unfinished clasp and the supplier's note to update, both
// seeded for the lists (seedProduction, seedEntryToUpdate).
inline constexpr qint64 kUnfinishedClasp = 720;
inline constexpr qint64 kClasp = 103;
inline qint64 noteToUpdate()
{
    return handedValue(QStringLiteral("select max(numtransent) from nfentradas where numnota = 4700")).toLongLong();
}

// The rows beyond seedRowsToEdit's that the handed windows are opened on;
// false when the cash desk refused to split the order.
inline bool seedHanded()
{
    namespace cashdesk = finance::cashdesk;
    for (const qint64 numped : {kPendingOrder, kSecondPendingOrder, kSplitOrder}) {
        demoOrder(int(numped), 1).dismiss();
        cashdesk::billOrder(numped);
    }
    // The split of the third order into a promissory note and a credit card
    // part, as the split dialog writes its parts, then the titles the split
    // makes of them.
    tests::exec(QStringLiteral("insert into cadformapag (parcela, dtvencimento, forma, numped, valor, tipo, codmoeda, "
                               "txadministrativa, documento, autorizacao, numcheque, numbanco) values "
                               "(1, current_date + interval 30 day, 'PROMISSÓRIA', ?, 25, 1, 6, 0, '0', '0', '0', 0), "
                               "(2, current_date + interval 31 day, 'CARTÃO DE CRÉDITO', ?, 20, 1, 3, 0, '0', '0', "
                               "'0', 0)"),
                {kSplitOrder, kSplitOrder});
    const cashdesk::SplitResult split = cashdesk::writeSplit(
        {.numped = kSplitOrder, .codcli = 2, .codrec = pendingTitleOf(kSplitOrder), .value = platform::Money(45)});
    if (split.outcome != cashdesk::SplitOutcome::Written)
        return false;
    // A part typed in the split of the order still waiting for it, and one in
    // the exchange of the split order's note, as the parts dialog's "Inserir"
    // writes them: what the dialogs' "Sair" turns into titles.
    for (const qint64 numped : {kPendingOrder, kSplitOrder})
        tests::exec(QStringLiteral("insert into cadformapag (parcela, dtvencimento, forma, numped, valor, tipo, "
                                   "codmoeda, txadministrativa, documento, autorizacao, numcheque, numbanco) values "
                                   "(1, current_date + interval 30 day, 'PROMISSÓRIA', ?, 45, 1, 6, 0, '0', '0', '0', "
                                   "0)"),
                    {numped});
    // Documents left before their Save: a header "Novo" wrote, its line typed.
    for (const LeftOrder &left : kLeftOrders) {
        demoOrder(int(left.numped), 1).dismiss();
        // A counter sale has neither kind nor status until it ends.
        const QVariant kind = left.tipopedido ? QVariant(QString::fromLatin1(left.tipopedido)) : QVariant();
        tests::exec(QStringLiteral("update pedido set Estatistica = null, tipopedido = ?, status = if(? is null, null, "
                                   "status), Estacao = ?, codusur = 1, vlcomissao = 0, PercComiss = 0 "
                                   "where numped = ?"),
                    {kind, kind, CurrentWorkstation(), left.numped});
    }
    // An installment typed at the Save of the sales order left so, as the
    // installments window's "Inserir" writes it.
    tests::exec(QStringLiteral("insert into cadformapag (parcela, dtvencimento, dtpartida, forma, numped, valor, tipo, "
                               "codmoeda, txadministrativa, documento, autorizacao, NumCheque, NumBanco) values (1, "
                               "current_date + interval 30 day, current_date, 'PROMISSÓRIA', ?, 45, 1, 6, 0, '0', '0', "
                               "'0', 0)"),
                {kLeftOrders[0].numped});
    tests::exec(QStringLiteral("insert into contaspagar (coddebito, codfornec, dtlancamento, dtvencimento, valor) "
                               "values (?, 1, '2026-03-16', '2026-04-20', 60)"),
                {kSecondPayable});
    // A leaf of an own cheque booklet, as the booklet register's "Novo" starts one.
    tests::exec(QStringLiteral("insert into cadchequeproprio (CodBanco, NumCheque, Valor, DtEmissaoTalao, CodUsuario, "
                               "Usuario) values (1, 900, 0, current_date, 1, 'ADMIN')"));
    // The credit card's administrator, as the currency register names it: a
    // card title is settled as a payable to it.
    tests::exec(QStringLiteral("update cadmoeda set codfornec = 1 where codmoeda = 3"));
    // A supervisor who releases prices, with a password the walk types; kept
    // as the user register keeps it.
    tests::exec(QStringLiteral("insert into cadusuario (codusur, login, senha, perfil, status, LiberaPreco) "
                               "select ifnull(max(codusur), 0) + 1, ?, ?, 1, 'S', 'S' from cadusuario"),
                {kSupervisor, password::hash(kSupervisorPassword)});
    // A stock-conference count opened and a line of the ring typed, through
    // the counts' own functions.
    chosenCount() = inventory::openCount(inventory::fiscalCounts(), QDate(2026, 3, 16));
    if (inventory::addLine(inventory::fiscalCounts(), chosenCount(), 1, 2, 1) != inventory::Line::Inserted)
        return false;
    // A production sheet opened and its clasp typed, as the sheet window's
    // "Novo" and "Inserir" write them: the sheet the lists of needs are opened on.
    sheetInHand() = production::openSheet();
    production::addSheetLine(sheetInHand(), kClasp, 1);
    // The company as a customer and the operations of a sale to negotiate,
    // as the parameters register keeps them: what the negotiated invoice's
    // "Novo" asks for before it opens an order.
    tests::exec(QStringLiteral("update cadparametos set codcli_empresa = 2, CFOPNotaNegociarDentro = 5102, "
                               "CFOPNotaNegociarFora = 6102"));
    return true;
}

// One row read by a statement of the opener's, open on its row.
inline std::unique_ptr<platform::Query> openerRow(const QString &sql, const QVariant &key)
{
    auto q = std::make_unique<platform::Query>(nullptr);
    q->setSql(sql);
    q->bind(QStringLiteral("chave"), key);
    q->Open();
    return q;
}

// The receipts list's row of an open title, as it reads its columns.
inline std::unique_ptr<platform::Query> receivableAsListed(qint64 codrec)
{
    return openerRow(QStringLiteral(
                       "select contasreceber.codrec, contasreceber.numped, contasreceber.codcli, cadcliente.cliente, "
                       "cadmoeda.moeda, contasreceber.dtvencimento, "
                       "datediff(current_date, contasreceber.dtvencimento) atraso, contasreceber.vlliq, "
                       "contasreceber.NossoNumero, contasreceber.historico, cadmoeda.tipo, contasreceber.CodVendedor "
                       "from contasreceber join cadmoeda on cadmoeda.codmoeda = contasreceber.moeda "
                       "join cadcliente on cadcliente.codcli = contasreceber.codcli where contasreceber.codrec = :chave"),
                   codrec);
}

// The payable as the settlement window reads it when Quitar takes it up.
inline PayableInSettlement payableInSettlement(qint64 coddebito, QVariantMap *asRead = nullptr)
{
    const auto title = openerRow(QStringLiteral("select * from contaspagar where coddebito = :chave"), coddebito);
    const auto supplier = openerRow(QStringLiteral("select fornecedor from cadfornec where codfornec = :chave"),
                                  title->FieldByName(QStringLiteral("codfornec")).value());
    if (asRead) {
        for (const platform::Field *field : title->fields())
            asRead->insert(field->fieldName(), field->value());
    }
    PayableInSettlement t;
    t.coddebito = coddebito;
    t.codfornec = title->FieldByName(QStringLiteral("codfornec")).AsInteger();
    t.fornecedor = supplier->FieldByName(QStringLiteral("fornecedor")).AsString();
    t.dtvencimento = title->FieldByName(QStringLiteral("dtvencimento")).AsDate();
    t.valor = title->FieldByName(QStringLiteral("valor")).AsMoney();
    t.juros = title->FieldByName(QStringLiteral("vljuros")).AsMoney();
    t.desconto = title->FieldByName(QStringLiteral("vldesconto")).AsMoney();
    t.vlpago = finance::settledAmount(t.valor, t.juros, t.desconto);
    return t;
}

// The settlement window's Salvar for a title paid with cheques: the title
// locked and compared with the row Quitar read, the cheques handed over and
// the title settled, in one transaction.
inline void settleWithCheques(qint64 coddebito, const QVariantMap &asRead, const ProcessedChequePayment &payment)
{
    platform::Transaction transaction;
    finance::lockPayableAsRead(coddebito, asRead);
    payment.handOver(payment.pays);
    platform::sql::run(QStringLiteral("update contaspagar set dtpagamento = current_date, quitado = 'S', "
                                      "vlpago = :pago, coddebitobaixa = coddebito, codusurbaixa = 1 "
                                      "where coddebito = :coddebito"),
                       {{"pago", payment.pays.toDouble()}, {"coddebito", coddebito}});
    transaction.commit();
}

inline QString handedPeriod(int daysBack)
{
    return platform::ServerClock::today().addDays(-daysBack).toString(QStringLiteral("dd/MM/yyyy"));
}

// A window the main window's menu also opens, handed nothing, is walked so
// too, in a row of its own named with this.
inline const QString kOpenedAlone = QStringLiteral(" (aberta pelo menu)");

inline bool openedAlone()
{
    const char *tag = QTest::currentDataTag();
    return tag && QString::fromUtf8(tag).endsWith(kOpenedAlone);
}

// A row the opener handed the window, which the window shows from what it
// was handed rather than from a dataset of its own (a title's value on a
// label): the other desk changes `figure` of it too.
struct HandedRow
{
    QString table;
    QString keyColumn;
    QVariant key;
    QString figure;
};

// The rows handed to the window handRow last handed.
inline QList<HandedRow> &lastHanded()
{
    static QList<HandedRow> rows;
    return rows;
}

// Set while finding out whether a window takes a row, without handing it.
inline bool &onlyAsking()
{
    static bool asking = false;
    return asking;
}

template <typename T> bool handTo(QWidget *window, const T &args)
{
    auto *w = dynamic_cast<platform::Takes<T> *>(window);
    if (w && !onlyAsking())
        w->prepare(args);
    return w != nullptr;
}

// What the opener hands the window it opens, right after it opens; the kinds
// handOffRows already hands are left to it. Whether it handed anything.
inline bool handRow(QWidget *window)
{
    if (!window || openedAlone())
        return false;
    bool handed = false;
    if (!onlyAsking())
        lastHanded().clear();
    // Handed to the window when it takes the kind, with the rows it shows so.
    const auto handTo = [&](QWidget *w, const auto &args, const QList<HandedRow> &rows = {}) {
        const bool took = walk::handTo(w, args);
        if (took && !onlyAsking())
            lastHanded() << rows;
        handed = took || handed;
    };
    const auto customer = openerRow(QStringLiteral("select codcli, cliente from cadcliente where codcli = :chave"), 2);
    const QString cliente = customer->FieldByName(QStringLiteral("cliente")).AsString();

    // The cash desk's pending list: its current row's split and reconciliation.
    {
        const qint64 codrec = pendingTitleOf(kPendingOrder);
        const auto pending = openerRow(QStringLiteral("select vlliq from contasreceber where codrec = :chave"), codrec);
        const HandedRow pendingTitle{QStringLiteral("contasreceber"), QStringLiteral("codrec"), codrec,
                                     QStringLiteral("vlliq")};
        handTo(window,
               OrderPaymentSplit{.numped = kPendingOrder,
                                 .codcli = 2,
                                 .cliente = cliente,
                                 .codrec = codrec,
                                 .value = pending->FieldByName(QStringLiteral("vlliq")).AsMoney()},
               {pendingTitle});
        // The customer's pending titles, or two of them selected.
        const bool selected = QString::fromLatin1(window->metaObject()->className()).endsWith(u"Selecionado");
        handTo(window,
               TitlesToReconcile{codrec, selected ? QVariantList{codrec, pendingTitleOf(kSecondPendingOrder)}
                                                  : QVariantList{}},
               {pendingTitle,
                {QStringLiteral("contasreceber"), QStringLiteral("codrec"), pendingTitleOf(kSecondPendingOrder),
                 QStringLiteral("vlliq")}});
    }
    // The receipts list's highlighted open title.
    {
        const qint64 codrec = openPartOf(kSplitOrder);
        const auto title = receivableAsListed(codrec);
        const auto field = [&](const char *name) -> const platform::Field & {
            return title->FieldByName(QString::fromLatin1(name));
        };
        handTo(window, TitleToReceive{.asShown = platform::sql::RowAsRead::of(*title, QStringLiteral("contasreceber"),
                                                                            QStringLiteral("codrec")),
                                    .codrec = codrec,
                                    .cliente = field("cliente").AsString(),
                                    .dtvencimento = field("dtvencimento").value(),
                                    .vlliq = field("vlliq").AsMoney(),
                                    .moeda = field("moeda").AsString()},
               {{QStringLiteral("contasreceber"), QStringLiteral("codrec"), codrec, QStringLiteral("vlliq")}});
        handTo(window, TitlesToExchange{.codrecs = {codrec},
                                      .codcli = field("codcli").AsInteger(),
                                      .cliente = field("cliente").AsString(),
                                      .numped = field("numped").AsInteger(),
                                      .historico = field("historico").AsString(),
                                      .codvendedor = field("CodVendedor").value()},
               {{QStringLiteral("contasreceber"), QStringLiteral("codrec"), codrec, QStringLiteral("vlliq")}});
    }
    // The settlement window's title: paid with cheques, in part, or with
    // the second open title of its supplier.
    {
        const auto payable = [](qint64 coddebito) {
            return HandedRow{QStringLiteral("contaspagar"), QStringLiteral("coddebito"), coddebito,
                             QStringLiteral("valor")};
        };
        auto asRead = std::make_shared<QVariantMap>();
        const PayableInSettlement title = payableInSettlement(700, asRead.get());
        auto saveEnabled = std::make_shared<bool>(false);
        handTo(window, ChequePaymentOfTitle{.title = title,
                                          .enableSave = [saveEnabled](bool on) { *saveEnabled = on; },
                                          .pressSave =
                                              [saveEnabled, asRead](ProcessedChequePayment processed) {
                                                  if (*saveEnabled)
                                                      settleWithCheques(700, *asRead, processed);
                                              },
                                          .refreshList = [] {},
                                          .leaveTitle = [] {}},
               {payable(700)});
        handTo(window, PartialPaymentOfTitle{.coddebito = 700, .codfornec = 1, .refreshList = [] {}}, {payable(700)});
        handTo(window, ChequePaymentOfTitles{.coddebitos = {700, kSecondPayable},
                                           .codfornec = 1,
                                           .title = title,
                                           .refreshList = [] {}},
               {payable(700), payable(kSecondPayable)});
    }
    // The payables register's payable being typed, to its own cheques.
    {
        auto leaf = std::make_shared<qint64>(0);
        const OwnChequePayment payment{.dtvencimento = handedPeriod(-30),
                                       .historico = QStringLiteral("ALUGUEL"),
                                       .valor = QStringLiteral("100,00"),
                                       .fornecedor = QStringLiteral("FORNECEDOR"),
                                       .launch = [leaf](const OwnChequeLeaf &launched) { *leaf = launched.codcheque; },
                                       .launchedLeaf = [leaf] { return *leaf; },
                                       .save = [] {}};
        handTo(window, payment);
        handTo(window, OwnChequeLaunch{.codcheque = ownChequeLeaf(), .payment = payment});
        handTo(window, OwnChequeForCash{.codcheque = ownChequeLeaf()});
    }
    // The Save of the sales order left before it: its installments.
    {
        const qint64 numped = kLeftOrders[0].numped;
        const auto order = openerRow(QStringLiteral("select vlliquido from pedido where numped = :chave"), numped);
        handTo(window, OrderInstallments{.numped = numped,
                                       .codcli = 2,
                                       .cliente = cliente,
                                       .total = order->FieldByName(QStringLiteral("vlliquido")).AsMoney()},
               {{QStringLiteral("pedido"), QStringLiteral("numped"), numped, QStringLiteral("vlliquido")}});
        handTo(window, OrderLabels{.numped = 700, .codprod = 1});
    }
    // The document of the window's own kind left before its Save, offered at login.
    {
        const QString name = QString::fromLatin1(window->metaObject()->className());
        const QMap<QString, qint64> kinds{{QStringLiteral("TfrmVendasNQ"), 604},
                                          {QStringLiteral("TfrmOrcamentoNQ"), 605},
                                          {QStringLiteral("TfrmServicosNQ"), 606},
                                          {QStringLiteral("TfrmVendas"), 607},
                                          {QStringLiteral("TfrmVendaDeProdutos"), 608}};
        if (kinds.contains(name))
            handTo(window, UnsavedOrderToFinish{kinds.value(name)});
    }
    // Lists that open on the row they are handed.
    handTo(window, ChosenCount{.codinvent = chosenCount()});
    // A line of the sales order priced below what its product allows.
    {
        const auto product = openerRow(QStringLiteral("select punit, vlmenorpreco, pcusto from cadprod "
                                                      "where codprod = :chave"),
                                       1);
        const platform::Money cost = product->FieldByName(QStringLiteral("pcusto")).AsMoney();
        const platform::Money price = platform::Money(1);
        handTo(window, PriceRelease{.numped = 700,
                                    .codcli = 2,
                                    .codprod = 1,
                                    .price = price,
                                    .quantity = platform::Money(1),
                                    .subtotal = price,
                                    .listPrice = product->FieldByName(QStringLiteral("punit")).AsMoney(),
                                    .minimumPrice = product->FieldByName(QStringLiteral("vlmenorpreco")).AsMoney(),
                                    .cost = cost,
                                    .percomis = {},
                                    .vllucro = price - cost,
                                    .perlucro = {},
                                    .vllucroreal = price - cost,
                                    .perlucroreal = {}},
               // The product's prices as the order's window showed them.
               {{QStringLiteral("cadprod"), QStringLiteral("codprod"), 1, QStringLiteral("vlmenorpreco")}});
    }
    handTo(window, ProductionLot{.codos = 0, .lote = 1});
    // The sheet's lists of needs, its unfinished clasp's raw materials, and
    // the supplier's note the return list's double click opens.
    handTo(window, ProductionSheetInHand{.codproducao = sheetInHand()});
    {
        const auto unfinished = openerRow(QStringLiteral("select descricao from cadprod where codprod = :chave"),
                                          kUnfinishedClasp);
        handTo(window, UnfinishedProductOfSheet{.codprodi = kUnfinishedClasp,
                                                .descricao = unfinished->FieldByName(QStringLiteral("descricao")).AsString(),
                                                .newModel = false});
    }
    handTo(window, EntryNote{noteToUpdate()},
           {{QStringLiteral("nfentradas"), QStringLiteral("numtransent"), noteToUpdate(), QStringLiteral("vltotalnf")}});
    handTo(window, InvoiceCustomer{.codcli = 2});
    handTo(window, NewHolder{.cpf = QStringLiteral("123.456.789-09"), .cnpj = {}});
    handTo(window, ChequesOfCustomer{.codcli = 2, .take = [](qint64) { return true; }});
    handTo(window, ReceiptPick{.open = [](qint64, bool) {}});
    {
        const auto title = openerRow(QStringLiteral("select codrec, numped, numcheque, vlliq from contasreceber "
                                                  "where codrec = :chave"),
                                   700);
        handTo(window, TitleOfHolderQuery{.codrec = 700,
                                        .numped = title->FieldByName(QStringLiteral("numped")).value(),
                                        .cliente = cliente,
                                        .cpf = {},
                                        .cnpj = {},
                                        .numcheque = title->FieldByName(QStringLiteral("numcheque")).AsString(),
                                        .valor = title->FieldByName(QStringLiteral("vlliq")).AsMoney()},
               {{QStringLiteral("contasreceber"), QStringLiteral("codrec"), 700, QStringLiteral("vlliq")}});
        handTo(window, ChequeDetails{.codrec = 700, .cliente = cliente, .correntista = cliente});
    }
    {
        const auto bank = openerRow(QStringLiteral("select codbanco, banco, agencia, contacorrente from cadbanco "
                                                 "where codbanco = :chave"),
                                  2);
        handTo(window, BankStatementAccount{.codbanco = 2,
                                          .banco = bank->FieldByName(QStringLiteral("banco")).AsString(),
                                          .agencia = bank->FieldByName(QStringLiteral("agencia")).AsString(),
                                          .contacorrente = bank->FieldByName(QStringLiteral("contacorrente")).AsString()});
    }
    // The card summary's row of the credit card, over the year ahead as typed there.
    {
        const QVariant cards = handedValue(QStringLiteral("select sum(vlliq) from contasreceber where moeda = 3 "
                                                          "and dtquitacao is null"));
        handTo(window, CardOfSummary{.codmoeda = 3,
                                     .cartao = QStringLiteral("CARTÃO DE CRÉDITO"),
                                     .periodo1 = handedPeriod(0),
                                     .periodo2 = handedPeriod(-365),
                                     .bruto = cards,
                                     .taxa = 0,
                                     .liquido = cards});
    }
    // The plan of accounts, a level opened on its parent's account.
    {
        const QMap<QString, AccountingParent> parents{
            {QStringLiteral("TfrmCadContaContabilN1"), {1, QStringLiteral("ATIVO")}},
            {QStringLiteral("TfrmCadContaContabilN2"), {QStringLiteral("1.01"), QStringLiteral("ATIVO CIRCULANTE")}},
            {QStringLiteral("TfrmCadContaContabilN3"), {QStringLiteral("1.01.01"), QStringLiteral("DISPONÍVEL")}},
            {QStringLiteral("TfrmCadDescContGerencial"),
             {QStringLiteral("1.01.01.01"), QStringLiteral("CAIXA E BANCOS")}}};
        const QString name = QString::fromLatin1(window->metaObject()->className());
        if (parents.contains(name))
            handTo(window, parents.value(name));
    }
    // The cost sheet's product, whose components are listed.
    {
        const auto product = openerRow(QStringLiteral("select descricao from cadprod where codprod = :chave"), 1);
        handTo(window, CostSheetProduct{.codprod = 1,
                                      .descricao = product->FieldByName(QStringLiteral("descricao")).AsString(),
                                      .materiaprima = QStringLiteral("N"),
                                      .applyTotals = [](const ComponentCostTotals &) {}});
    }
    // Reports opened on a row of another report, over its period.
    handTo(window, CityTitles{handedPeriod(365), handedPeriod(0), QStringLiteral("FORTALEZA")});
    handTo(window, SalespersonEvolution{handedPeriod(365), handedPeriod(0), 1, {}});
    handTo(window, SalespersonPositivation{handedPeriod(365), handedPeriod(0), 1, {}});
    handTo(window, DepartmentSections{handedPeriod(365), handedPeriod(0), 1});
    handTo(window, AccountOfStatement{1, QStringLiteral("VENDA DE MERCADORIAS"), handedPeriod(365), handedPeriod(0)});
    handTo(window, ConsumingCustomer{2, cliente});
    handTo(window, CustomerHistory{2});
    handTo(window, HistoryOrder{700});
    handTo(window, OrderProfit{700});
    handTo(window, ProductPerformance{1});
    handTo(window, CommissionDetail{.codfunc = 1,
                                  .nome = {},
                                  .d1 = handedPeriod(365),
                                  .d2 = handedPeriod(0),
                                  .first = platform::ServerClock::today().addDays(-365),
                                  .last = platform::ServerClock::today()});
    handTo(window, CommissionConference{handedPeriod(365), handedPeriod(0), 1, {}});
    handTo(window, CommissionOrder{700, cliente, 45});
    return handed;
}

// The other desk's change of the rows handed to the window (lastHanded),
// those `changed` names ("table:key") aside as already changed: a figure of
// each one more. Gives each row changed (table, key column, key); `notes`
// says what failed.
inline QList<std::tuple<QString, QString, QVariant>> changeHandedRows(const QSet<QString> &changed,
                                                                      QStringList &notes)
{
    QList<HandedRow> rows;
    for (const HandedRow &row : std::as_const(lastHanded())) {
        const QString name = row.table + u':' + row.key.toString();
        bool twice = changed.contains(name);
        for (const HandedRow &taken : std::as_const(rows))
            twice = twice || (taken.table == row.table && taken.key == row.key);
        if (!twice)
            rows << row;
    }
    QList<std::tuple<QString, QString, QVariant>> done;
    if (rows.isEmpty())
        return done;
    tests::OtherWorkstation other([&](platform::Connection &c, tests::OtherWorkstation &) {
        (void)c.execute(QStringLiteral("start transaction"), {});
        for (const HandedRow &row : std::as_const(rows))
            (void)c.execute(QStringLiteral("update `%1` set `%2` = ifnull(`%2`, 0) + 1 where `%3` = ?")
                                .arg(row.table, row.figure, row.keyColumn),
                            {row.key});
        (void)c.execute(QStringLiteral("commit"), {});
    });
    if (const QString failed = other.finish(); !failed.isEmpty()) {
        notes << QStringLiteral("a outra mesa não mudou as linhas entregues: ") + failed;
        return done;
    }
    for (const HandedRow &row : std::as_const(rows))
        done.append({row.table, row.keyColumn, row.key});
    return done;
}

// A field typed as the clerk types it, and left with Tab so that its exit
// step runs.
inline void typeAndLeave(QLineEdit *edit, const QString &text)
{
    if (!edit || !edit->isVisible() || !edit->isEnabled())
        return;
    QTest::mouseClick(edit, Qt::LeftButton);
    type(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// Half of the amount a label of the window shows, typed into the field of
// the amount received or paid: a part, which leaves a balance.
inline void typeHalfOf(QWidget *window, const char *shown, const char *into)
{
    auto *label = window->findChild<QLabel *>(QString::fromLatin1(shown));
    const std::optional<platform::Money> amount = label ? platform::Money::tryParse(label->text()) : std::nullopt;
    const qint64 cents = amount ? amount->raw() / (platform::Money::Scale / 100) : -1;
    if (cents < 2)
        return;
    const qint64 half = cents / 2;
    typeAndLeave(window->findChild<QLineEdit *>(QString::fromLatin1(into)),
                 QStringLiteral("%1,%2").arg(half / 100).arg(half % 100, 2, 10, QLatin1Char('0')));
}

// What a clerk types before the one press of a window that acts only on it:
// the part of a title received or paid, the holder a title goes to, the
// boxes money moves between. Typed once the window shows its row, before the
// other desk's change, so that the press is offered and then acts on what
// was read.
inline void typeWhatItActsOn(QWidget *window)
{
    if (!window)
        return;
    using Typing = void (*)(QWidget *);
    static const QMap<QString, Typing> typing{
        {QStringLiteral("TfrmQuitarParcial"), [](QWidget *w) { typeHalfOf(w, "lblValor", "Edit1"); }},
        {QStringLiteral("TfrmBaixaContasPagarParcial"), [](QWidget *w) { typeHalfOf(w, "lblValor", "Edit1"); }},
        {QStringLiteral("TfrmTransferenciaPortador"),
         [](QWidget *w) {
             // The second holder of the kind offered first, as the list drops down.
             if (auto *holders = w->findChild<QComboBox *>(QStringLiteral("DBLookupComboBox1"))) {
                 holders->showPopup();
                 holders->hidePopup();
                 if (holders->count() > 0) {
                     const int second = std::min(1, int(holders->count()) - 1);
                     holders->setCurrentIndex(second);
                     Q_EMIT holders->activated(second);
                 }
             }
             typeAndLeave(w->findChild<QLineEdit *>(QStringLiteral("edtHistorico")),
                          QStringLiteral("TITULO ENTREGUE AO PORTADOR"));
         }},
        {QStringLiteral("TfrmTransferenciaNumerarios"),
         [](QWidget *w) {
             typeAndLeave(w->findChild<QLineEdit *>(QStringLiteral("edtOrigem")), QStringLiteral("1"));
             typeAndLeave(w->findChild<QLineEdit *>(QStringLiteral("edtDestino")), QStringLiteral("2"));
             typeAndLeave(w->findChild<QLineEdit *>(QStringLiteral("edtValor")), QStringLiteral("10,00"));
             typeAndLeave(w->findChild<QLineEdit *>(QStringLiteral("edtHistorico")),
                          QStringLiteral("TROCO PARA O CAIXA"));
         }},
        {QStringLiteral("TfrmLiberacaoPreco2"),
         [](QWidget *w) {
             typeAndLeave(w->findChild<QLineEdit *>(QStringLiteral("edtLogin")), kSupervisor);
             typeAndLeave(w->findChild<QLineEdit *>(QStringLiteral("edtSenha")), kSupervisorPassword);
         }},
    };
    if (const Typing typeIt = typing.value(QString::fromLatin1(window->metaObject()->className())))
        typeIt(window);
}

// Why a window handed its row still writes nothing alone, where its writing
// press is known to wait for what the walk does not do.
inline QString whyHandedWritesNothing(const QString &name)
{
    static const QMap<QString, QString> why{
        {QStringLiteral("TfrmAlteraCHProprio"), QStringLiteral("grava só o que se digita após Alterar")},
        {QStringLiteral("TfrmLancContasPagar"), QStringLiteral("a folha lançada se grava no Salvar do cadastro")},
        {QStringLiteral("TfrmCHDisponiveis"), QStringLiteral("a folha escolhida se lança em outra janela")},
        {QStringLiteral("TfrmLancExtratoBancario"), QStringLiteral("lança só o que se digita")},
        {QStringLiteral("TfrmControleMaterias"), QStringLiteral("só lista e imprime o que a ficha pede")},
        {QStringLiteral("TfrmControleMateriaisNovo"), QStringLiteral("só lista e imprime o que a ficha pede")},
        {QStringLiteral("TfrmEmissaoNotaNegociar"), QStringLiteral("grava só a transportadora que se digita")},
        {QStringLiteral("TfrmMateriaPrima"), QStringLiteral("só lista a matéria-prima do inacabado")}};
    return why.value(name);
}

// The window as the walk's log names it: the row opened from the menu apart;
// `unreached`, with why a handed window writes nothing alone, where known.
inline QString loggedName(const QString &name, bool unreached = false)
{
    if (openedAlone())
        return name + kOpenedAlone;
    const QString why = unreached ? whyHandedWritesNothing(name) : QString();
    return why.isEmpty() ? name : name + QStringLiteral(" [") + why + u']';
}

// Whether the window takes a row from its opener and the main window's menu
// opens it too.
inline bool takesRowAndOpensAlone(const QString &name)
{
    bool fromMenu = false;
    for (const shell::Command &command : shell::commands())
        fromMenu = fromMenu || command.window == name || command.otherWindow == name;
    for (const shell::MenuHandler &item : shell::menuHandlers())
        fromMenu = fromMenu || item.window == name;
    if (!fromMenu)
        return false;
    // Made only to be asked: what it tells as it opens and closes is no part of the walk.
    tests::dialogs().setLenient(true);
    bool takes = false;
    {
        const std::unique_ptr<QDialog> window = platform::WindowRegistry::instance().create(name, nullptr);
        onlyAsking() = true;
        takes = handRow(window.get());
        onlyAsking() = false;
    }
    tests::dialogs().take();
    tests::dialogs().setLenient(false);
    return takes;
}

// The windows walked a second time as the menu opens them, found once as the
// walk starts (findOpenedAloneToo): a window made only to be asked may write
// as it opens, and that is then part of the state every press starts from.
inline QSet<QString> &openedAloneToo()
{
    static QSet<QString> names;
    return names;
}

inline void findOpenedAloneToo()
{
    for (const QString &name : platform::WindowRegistry::instance().names()) {
        if (takesRowAndOpensAlone(name))
            openedAloneToo() << name;
    }
}

inline bool opensAloneToo(const QString &name)
{
    return openedAloneToo().contains(name);
}

} // namespace walk

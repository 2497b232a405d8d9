// Every statement of the program that rewrites stored rows (an UPDATE ... SET,
// an insert over an existing row) is declared here with what it writes: the
// row as a window read it, which goes through the one home of that rule
// (platform/data/rowasread.h: runOverRowAsRead, holdAsRead, whatChanged, or
// the dataset's changeOwnRow and PostWith, which go through it); figures
// worked out under the action's lock from what the rows hold then; a counter
// or a stamp; one value the clerk typed, written as typed; the window's own
// new header. The sources are searched, not a list of statements, so a
// statement written later fails here until it is declared, and a "row as
// read" that no longer goes through the home fails too. The stock writer
// (core/stock/) and the dataset itself (platform/data/) are the homes of their
// own rules and are not listed.
//
// To declare a statement: one line in kDeclared, under its file, naming the
// constant it is given to (or, for a text given to none, the start of the
// statement as written, in lower case with single blanks) and its kind.
//
// Every statement that deletes rows (a DELETE ... FROM, split across texts or
// not) is held the same way: it goes through the home, comparing the rows as
// its window showed them under their lock, or it is declared in
// kDeletesDeclared with why no window's row is deleted unseen by it.

#include "tests/db/sourcescan.h"
#include "tests/support/testsupport.h"

#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

using sourcescan::Literal;
using sourcescan::Source;

enum class Kind {
    AsRead,    // the row as a window read it: through the one home
    UnderLock, // worked out under the action's lock from what the rows hold then
    Stamp,     // a counter or a stamp: a number drawn, a day, who did it, a state
    Typed,     // one value the clerk typed, written as typed
    NewHeader, // the window's own new header
};

struct Declared
{
    const char *file;
    const char *statement; // the constant's name, or the statement's start
    Kind kind;
};

// clang-format off
const Declared kDeclared[] = {
    {"app/housekeeping.cpp", "kCorrectTitleAccounts", Kind::UnderLock},
    {"app/tlogin.cpp", "kRewritePassword", Kind::Typed},
    {"app/tlogin.cpp", "kCompanyWithoutCnpj", Kind::UnderLock},
    {"core/finance/pendingtitle.cpp", "kFollow", Kind::UnderLock},
    {"core/sales/orderstamps.cpp", "kLastSale", Kind::Stamp},
    {"core/sales/orderstamps.cpp", "kLastVisit", Kind::Stamp},
    {"core/sales/orderstamps.cpp", "kGiveBackSales", Kind::UnderLock},
    {"core/sales/orderstamps.cpp", "kGiveBackVisits", Kind::UnderLock},
    {"core/fiscal/accesskey.cpp", "kSetBound", Kind::Stamp},
    {"core/fiscal/accesskey.cpp", "kStoreKey", Kind::Stamp},
    {"core/fiscal/outgoinginvoice.cpp", "kTotalsFromLines", Kind::UnderLock},
    {"core/fiscal/outgoinginvoice.cpp", "kMarkOrder", Kind::Stamp},
    {"core/sales/newheaders.cpp", "kMarkSaved", Kind::Stamp},
    {"core/numbering/documentnumbers.cpp", "sql", Kind::Stamp},
    {"finance/cards/cardsettlement.cpp", "kSettle", Kind::AsRead},
    {"finance/cards/tfrmrellanccartao.cpp", "kMoveDue", Kind::Typed},
    {"finance/cashdesk/billing.cpp", "kCommissionOrder", Kind::Stamp},
    {"finance/cashdesk/billing.cpp", "kUseCredits", Kind::UnderLock},
    {"finance/cashdesk/billing.cpp", "kRecordUsedGoods", Kind::Stamp},
    {"finance/cashdesk/billing.cpp", "kProcessExchanges", Kind::Stamp},
    {"finance/cashdesk/billing.cpp", "kStamp", Kind::Stamp},
    {"finance/cashdesk/billing.cpp", "kCommissionToTitles", Kind::UnderLock},
    {"finance/cashdesk/billing.cpp", "kReopenCredits", Kind::UnderLock},
    {"finance/cashdesk/billing.cpp", "kReopenExchanges", Kind::UnderLock},
    {"finance/cashdesk/billing.cpp", "kPreSaleToSale", Kind::Stamp},
    {"finance/cashdesk/billing.cpp", "kBorderoBack", Kind::UnderLock},
    {"finance/cashdesk/billing.cpp", "kQuoteToSale", Kind::Stamp},
    {"finance/cashdesk/cashday.cpp", "kStampClosing", Kind::Stamp},
    {"finance/cashdesk/cashday.cpp", "kCloseWithdrawals", Kind::Stamp},
    {"finance/cashdesk/cashday.cpp", "kCloseReplenishments", Kind::Stamp},
    {"finance/cashdesk/cashday.cpp", "kSettleCash", Kind::UnderLock},
    {"finance/cashdesk/cashday.cpp", "kSettleChequesOfToday", Kind::UnderLock},
    {"finance/cashdesk/receipts.cpp", "kSettle", Kind::AsRead},
    {"finance/cashdesk/receipts.cpp", "kSettlePart", Kind::AsRead},
    {"finance/cashdesk/replacetitles.cpp", "kSettleCash", Kind::UnderLock},
    {"finance/cashdesk/tfrmfaturamento.cpp", "kSafeCommission1", Kind::UnderLock},
    {"finance/cashdesk/tfrmfaturamento.cpp", "kSafeCommission2", Kind::UnderLock},
    {"finance/cheques/chequemoves.cpp", "kClassify", Kind::UnderLock},
    {"finance/cheques/chequemoves.cpp", "kReturn", Kind::AsRead},
    {"finance/cheques/chequemoves.cpp", "kReceiveInHand", Kind::AsRead},
    {"finance/cheques/chequemoves.cpp", "kBackToHand", Kind::AsRead},
    {"finance/cheques/chequemoves.cpp", "kConciliate", Kind::AsRead},
    {"finance/cheques/chequemoves.cpp", "kItemsAsTitlesNow", Kind::UnderLock},
    {"finance/cheques/chequemoves.cpp", "kWriteHeader", Kind::Typed},
    {"finance/cheques/chequemoves.cpp", "kMoveTitles", Kind::AsRead},
    {"finance/cheques/chequemoves.cpp", "kMoveAndSettleTitles", Kind::AsRead},
    {"finance/cheques/tfrmmanutencaocheques.cpp", "kLinkHolder", Kind::Typed},
    {"finance/credit/customercredit.cpp", "kCloseCredit", Kind::AsRead},
    {"finance/credit/customercredit.cpp", "kHandBack", Kind::AsRead},
    {"finance/financing/servicereceipt.cpp", "kStampSettled", Kind::AsRead},
    {"finance/financing/servicereceipt.cpp", "kCancel", Kind::Stamp},
    {"finance/maintenance/tfrmmanutencaotitulos.cpp", "kReverseReceivable", Kind::AsRead},
    {"finance/maintenance/tfrmmanutencaotitulos.cpp", "kReversePayable", Kind::AsRead},
    {"finance/payables/chequepayment.cpp", "kPassToSupplier", Kind::AsRead},
    {"finance/payables/chequepayment.cpp", "kSettleCheque", Kind::AsRead},
    {"finance/payables/chequepayment.cpp", "kSettleTitles", Kind::AsRead},
    {"finance/payables/chequepayment.cpp", "kLinesUnderSettlement", Kind::AsRead},
    {"finance/payables/settlement.cpp", "kSettlePart", Kind::AsRead},
    {"finance/payables/tfrmcadastrocontasapagar.cpp", "kUseLeaf", Kind::Typed},
    {"finance/payroll/tfrmbaixavales.cpp", "kClose", Kind::AsRead},
    {"fiscal/cancellation/invoicecancellation.cpp", "kStamp", Kind::Stamp},
    {"fiscal/cancellation/invoicecancellation.cpp", "kClearOrder", Kind::UnderLock},
    {"fiscal/inventorybook/inventorybook.cpp", "kSetStock", Kind::UnderLock},
    {"fiscal/inventorybook/inventorybook.cpp", "kCorrect", Kind::Typed},
    {"fiscal/invoices/invoicefromorder.cpp", "kWeights", Kind::UnderLock},
    {"fiscal/invoices/nfefromorder.cpp", "kCest", Kind::UnderLock},
    {"fiscal/invoices/nfefromorder.cpp", "kTotals", Kind::UnderLock},
    {"fiscal/invoices/nfefromorder.cpp", "kObservation", Kind::UnderLock},
    {"fiscal/invoices/nfefromorder.cpp", "kClearNumber", Kind::AsRead},
    {"fiscal/invoices/seried.cpp", "kNameHeader", Kind::NewHeader},
    {"fiscal/invoices/supplierreturn.cpp", "kMarkReturn", Kind::Stamp},
    {"fiscal/invoices/supplierreturn.cpp", "kWriteOrder", Kind::UnderLock},
    {"fiscal/invoices/tfrmemissaonotanegociar.cpp", "kCarrierFromSupplier", Kind::UnderLock},
    {"fiscal/invoices/tfrmgeranotafiscal.cpp", "kDesistiu", Kind::AsRead},
    {"fiscal/invoices/tfrmvisualizanotasaida.cpp", "kClienteNasLinhas", Kind::UnderLock},
    {"fiscal/nfe/worklist.cpp", "kPurpose", Kind::Typed},
    {"fiscal/nfe/worklist.cpp", "kDiscount", Kind::Typed},
    // The NF-e generator's carrier (TfrmGeradorNFe).
    {"fiscal/nfe/worklist.cpp", "kDriverOnAll", Kind::Typed},
    {"fiscal/typing/typedinvoice.cpp", "kHeaderTotals", Kind::UnderLock},
    {"fiscal/typing/typedorder.cpp", "kTotals", Kind::UnderLock},
    {"fiscal/typing/typedorder.cpp", "kMoveTyped", Kind::UnderLock},
    {"fiscal/typing/typedorder.cpp", "kLastSale", Kind::Stamp},
    {"fiscal/typing/typedorder.cpp", "kLastVisit", Kind::Stamp},
    // The record of each write transaction, read after a lost commit.
    {"platform/connection.cpp", "kWriteMarker", Kind::Stamp},
    {"registers/products/massprice.cpp", "kPrice", Kind::UnderLock},
    {"registers/products/tfrmcadastroprodutosconfig.cpp", "kShareWeight", Kind::Typed},
    {"sales/commission/commissionpayout.cpp", "kMarked", Kind::AsRead},
    {"sales/commission/commissionpayout.cpp", "kShareMarked", Kind::AsRead},
    {"sales/commission/commissionpayout.cpp", "kSharedTitleMarked", Kind::AsRead},
    {"sales/entry/employeesale.cpp", "kLineMoney", Kind::UnderLock},
    {"sales/entry/employeesale.cpp", "kHeaderTotals", Kind::UnderLock},
    {"sales/entry/employeesale.cpp", "kBilled", Kind::Stamp},
    {"sales/entry/ordersave.cpp", "kWriteTotals", Kind::UnderLock},
    {"sales/entry/ordersave.cpp", "kSaleDates", Kind::Stamp},
    {"sales/entry/ordersave.cpp", "kVisit", Kind::Stamp},
    {"sales/entry/ordersave.cpp", "kBilledTitle", Kind::UnderLock},
    {"sales/entry/tfrmedicaopedidovenda.cpp", "kCustomerOfOrder", Kind::Typed},
    {"sales/entry/tfrmedicaopedidovenda.cpp", "kCustomerOfLines", Kind::UnderLock},
    {"sales/entry/tfrmedicaopedidovenda.cpp", "kCustomerOfPendingTitle", Kind::UnderLock},
    {"sales/entry/tfrmedicaopedidovenda.cpp", "kGlobalDiscount", Kind::Typed},
    {"sales/entry/tfrmvendadeprodutos.cpp", "kBillOrder", Kind::Stamp},
    {"sales/entry/tfrmvendadeprodutos.cpp", "kExchangeLine", Kind::AsRead},
    {"sales/entry/tfrmvendas.cpp", "kLineFigures", Kind::UnderLock},
    {"sales/entry/tfrmvendas.cpp", "kHeader", Kind::UnderLock},
    {"sales/entry/tfrmvendas.cpp", "kFirstService", Kind::Stamp},
    // The state of the order this screen is still typing, under its lock.
    {"sales/entry/tfrmvendas.cpp", "kFinish", Kind::Stamp},
    {"sales/entry/tfrmvendasnq.cpp", "kOrderSalesperson", Kind::UnderLock},
    {"sales/entry/tfrmvendasnq.cpp", "kLinesSalesperson", Kind::UnderLock},
    {"sales/entry/tfrmvendasnqitens.cpp", "kTotals", Kind::UnderLock},
    // The delivery loads (TfrmMotagemLote and the windows of its load).
    {"sales/loads/loads.cpp", "kJoinOrder", Kind::UnderLock},
    {"sales/loads/loads.cpp", "kJoinLines", Kind::UnderLock},
    {"sales/loads/loads.cpp", "kLeaveOrder", Kind::UnderLock},
    {"sales/loads/loads.cpp", "kLeaveLines", Kind::UnderLock},
    {"sales/loads/loads.cpp", "kReleaseOrders", Kind::UnderLock},
    {"sales/loads/loads.cpp", "kReleaseLines", Kind::UnderLock},
    // The load's products (TfrmLancProdCarregamento).
    {"sales/loads/tfrmlancprodcarregamento.cpp", "kSetQuantity", Kind::Typed},
    {"sales/loads/tfrmlancprodcarregamento.cpp", "kSetPrice", Kind::Typed},
    {"sales/orders/ordercancellation.cpp", "kWithdraw", Kind::Stamp},
    {"sales/orders/orderconversion.cpp", "kPendingToTotal", Kind::UnderLock},
    {"sales/orders/tfrmalteracliente.cpp", "kOrderCustomer", Kind::Typed},
    {"sales/orders/tfrmalteracliente.cpp", "kLinesCustomer", Kind::UnderLock},
    {"sales/orders/tfrmconsultaos.cpp", "kCloseStage", Kind::Stamp},
    {"sales/orders/tfrmconsultaos.cpp", "kStageTime", Kind::UnderLock},
    {"sales/orders/tfrmconsultapedidos.cpp", "kAccountingTerm", Kind::Typed},
    {"sales/prints/orderprints.cpp", "kWriteIndex", Kind::Typed},
    {"sales/returns/goodsreturn.cpp", "kStoreOrder", Kind::Stamp},
    {"sales/returns/goodsreturn.cpp", "kSaved", Kind::Stamp},
    {"sales/warranty/tfrmrelrenovacaogarantia.cpp", "kExpectedDates", Kind::UnderLock},
    {"services/commissions/commissionrules.cpp", "kConfirm", Kind::Typed},
    {"services/commissions/commissionrules.cpp", "kPending", Kind::UnderLock},
    {"services/commissions/commissionrules.cpp", "kOrderPercent", Kind::Typed},
    {"services/commissions/commissionrules.cpp", "kLinePercent", Kind::Typed},
    {"services/commissions/commissionrules.cpp", "kOrderFromLines", Kind::UnderLock},
    {"services/commissions/commissionrules.cpp", "kStampSettledLines", Kind::AsRead},
    {"services/commissions/commissionrules.cpp", "kStampSettledOrders", Kind::AsRead},
    {"services/commissions/commissionrules.cpp", "kStampBilledLines", Kind::AsRead},
    {"services/quotes/tfrmorcamentonq.cpp", "kSaveTotals", Kind::AsRead},
    {"services/quotes/tfrmorcamentonq.cpp", "kSaleDate", Kind::Stamp},
    {"services/quotes/tfrmorcamentonq.cpp", "kVisitDate", Kind::Stamp},
    {"services/quotes/tfrmorcamentonq.cpp", "kQuoteSalesperson", Kind::UnderLock},
    {"services/quotes/tfrmorcamentonq.cpp", "kLinesSalesperson", Kind::UnderLock},
    {"services/quotes/tfrmorcamentonqitens.cpp", "kLineTotals", Kind::UnderLock},
    {"services/serviceorders/serviceorderqueries.h", "kDeliver", Kind::Stamp},
    {"services/serviceorders/serviceorderqueries.h", "kFinishLines", Kind::Stamp},
    {"services/serviceorders/serviceorderqueries.h", "kGoldFromFirstLine", Kind::UnderLock},
    {"services/serviceorders/tfrmservicosnq.cpp", "kForecast", Kind::Typed},
    {"services/serviceorders/tfrmservicosnq.cpp", "kLinesCustomer", Kind::UnderLock},
    {"services/serviceorders/tfrmservicosnq.cpp", "kSaveTotals", Kind::AsRead},
    {"services/serviceorders/tfrmservicosnqitens.cpp", "kLineTotals", Kind::UnderLock},
    {"stock/inventory/inventorycounts.cpp", "kMarkApplied", Kind::Stamp},
    {"stock/production/productionorders.cpp", "kTakePiecesAsHeld", Kind::UnderLock},
    {"stock/production/productionorders.cpp", "update cadlote set codos", Kind::Stamp},
    {"stock/production/productionorders.cpp", "update cados set status = 'p'", Kind::Stamp},
    {"stock/production/productionorders.cpp", "update cados set status = 'f'", Kind::Stamp},
    {"stock/production/productionrules.cpp", "kStoreExternalCode", Kind::Typed},
    {"stock/purchases/tfrmconfpedidocompra.cpp", "kStamp", Kind::Stamp},
    {"stock/purchases/tfrmpedidocompra.cpp", "kOrderTotal", Kind::UnderLock},
    {"stock/receipt/receiptstock.cpp", "kStamp", Kind::Stamp},
    {"stock/receipt/receiptstock.cpp", "kCountLines", Kind::UnderLock},
    {"stock/receipt/receiptstock.cpp", "kOwnNumber", Kind::Stamp},
    {"stock/receipt/receiptstock.cpp", "kOwnNumberLines", Kind::Stamp},
    {"stock/receipt/tfrmentmercadoria.cpp", "kWriteType", Kind::Typed},
};
// clang-format on

// Why a delete is not compared with rows a window showed.
enum class Unshown {
    OwnTyping,    // the document this window started and is still typing, given up whole with its lines
    Whole,        // a whole document the clerk chose to delete or cancel, under its header's lock, by its state
    Derived,      // rows the program wrote for a document (movements, pending titles, uses), taken off with it
    Workstation,  // rows only this workstation or user owns: work lists, labels, commit records, its left documents
    Housekeeping, // the start-up's cleaning of rows no window shows: titles of no value, nameless customers
    OwnCheck,     // compared under its lock by code of its own, not yet through the home
    Unchecked,    // a row a window showed, deleted by its key alone: a fault, refused by the sweep
};

struct DeclaredDelete
{
    const char *file;
    const char *statement; // the constant's name, or the statement's start
    Unshown reason;
};

// clang-format off
const DeclaredDelete kDeletesDeclared[] = {
    {"app/housekeeping.cpp", "kDeleteTitlesWithoutValue", Unshown::Housekeeping},
    {"app/housekeeping.cpp", "kDeleteNamelessCustomers", Unshown::Housekeeping},
    {"core/sales/newheaders.cpp", "kDelete", Unshown::Workstation},
    {"core/sales/orderdiscard.cpp", "kDeleteMovements", Unshown::Derived},
    {"core/sales/orderdiscard.cpp", "kDeleteLabels", Unshown::Derived},
    {"core/sales/orderdiscard.cpp", "kDeleteReleases", Unshown::Derived},
    {"core/sales/orderdiscard.cpp", "kDeleteLines", Unshown::Whole},
    {"core/sales/orderdiscard.cpp", "kDeleteHeader", Unshown::Whole},
    {"core/sales/orderstamps.cpp", "kForget", Unshown::Derived},
    {"core/session/leftdocuments.cpp", "kCashDeposits", Unshown::Workstation},
    {"core/session/leftdocuments.cpp", "kSerieD", Unshown::Workstation},
    {"core/session/leftdocuments.cpp", "kServiceInvoices", Unshown::Workstation},
    {"core/session/leftdocuments.cpp", "kEmptySales", Unshown::Workstation},
    // The marks of the products the day's snapshot has just read.
    {"core/stock/daysnapshot.cpp", "kForgetTaken", Unshown::Housekeeping},
    {"core/stock/stockwriter.cpp", "kDeleteRows", Unshown::Derived},
    {"core/stock/stockwriter.cpp", "kDeleteReceivedRows", Unshown::Derived},
    {"finance/cashdesk/billing.cpp", "kDropZeroPending", Unshown::Derived},
    // The whole split, given up by the clerk's answer.
    {"finance/cashdesk/partsdialog.cpp", "kDeleteParts", Unshown::Whole},
    {"finance/cheques/chequemoves.cpp", "kDeleteItems", Unshown::OwnTyping},
    {"finance/cheques/chequemoves.cpp", "kDeleteBatch", Unshown::OwnTyping},
    {"finance/financing/tfrmrecibo.cpp", "kDeleteLines", Unshown::OwnTyping},
    {"finance/financing/tfrmrecibo.cpp", "kDeleteReceipt", Unshown::OwnTyping},
    {"finance/payables/chequepayment.cpp", "kDeleteLines", Unshown::OwnTyping},
    {"finance/payables/chequepayment.cpp", "kDropLinesPayingNothing", Unshown::Derived},
    {"finance/payables/chequepayment.cpp", "kDropChequesInHand", Unshown::OwnTyping},
    {"finance/transfers/tfrmdepositodinheiro.cpp", "kDrop", Unshown::OwnTyping},
    {"fiscal/inventorybook/inventorybook.cpp", "kRemove", Unshown::OwnCheck},
    {"fiscal/invoices/seried.cpp", "kDeleteHeader", Unshown::Whole},
    {"fiscal/invoices/seried.cpp", "kDeleteLines", Unshown::Whole},
    // The invoice deleted ("Excluir"), and a new one given up at "Cancelar".
    {"fiscal/invoices/tfrmgeradornfservico.cpp", "kExcluiComplementos", Unshown::Whole},
    {"fiscal/invoices/tfrmgeradornfservico.cpp", "delete from nfsaidas where numtranssaida", Unshown::Whole},
    {"fiscal/invoices/tfrmgeradornfservico.cpp", "delete from nfsaidasitens where numtranssaida", Unshown::Whole},
    {"fiscal/nfe/worklist.cpp", "kRemove", Unshown::Workstation},
    {"fiscal/nfe/worklist.cpp", "kClear", Unshown::Workstation},
    {"fiscal/typing/typedorder.cpp", "kDeleteLines", Unshown::OwnTyping},
    {"fiscal/typing/typedorder.cpp", "kDeleteMarks", Unshown::OwnTyping},
    {"fiscal/typing/typedorder.cpp", "kDeleteTakenOff", Unshown::OwnTyping},
    {"fiscal/typing/typedorder.cpp", "kDeleteOrder", Unshown::OwnTyping},
    {"platform/connection.cpp", "delete from confirmacao_gravacao", Unshown::Workstation},
    {"sales/entry/employeesale.cpp", "kDeleteLines", Unshown::OwnTyping},
    {"sales/entry/employeesale.cpp", "kDeleteHeader", Unshown::OwnTyping},
    {"sales/entry/tfrmvendadeprodutos.cpp", "kDeleteOrder", Unshown::OwnTyping},
    {"sales/labels/labelrows.cpp", "kRemoveAll", Unshown::Workstation},
    {"sales/labels/labelrows.cpp", "kRemoveProduct", Unshown::Workstation},
    {"sales/loads/loads.cpp", "kDeleteLoad", Unshown::Whole},
    {"sales/orders/orderconversion.cpp", "kDeleteOrder", Unshown::Whole},
    {"sales/orders/orderconversion.cpp", "kDeleteLines", Unshown::Whole},
    {"sales/orders/orderconversion.cpp", "kDeleteMoves", Unshown::Derived},
    {"sales/orders/orderconversion.cpp", "kDeleteStages", Unshown::Derived},
    {"sales/orders/orderconversion.cpp", "kDeletePending", Unshown::Derived},
    // The order's production erased or begun again.
    {"sales/orders/tfrmconsultaos.cpp", "kDeleteOrder", Unshown::Whole},
    {"sales/returns/goodsreturn.cpp", "kDeleteLines", Unshown::OwnTyping},
    {"sales/returns/goodsreturn.cpp", "kDeleteHeader", Unshown::OwnTyping},
    {"services/employeeorders/employeeorders.cpp", "delete from pedidoitens where numped", Unshown::Whole},
    {"services/employeeorders/employeeorders.cpp", "delete from pedido where numped", Unshown::Whole},
    {"services/employeeorders/employeeorders.cpp", "delete from vale where numped", Unshown::Derived},
    {"services/employeeorders/employeeorders.cpp", "delete from contaspagar where numped", Unshown::Derived},
    {"stock/inventory/inventorycounts.cpp", "kDeleteCount", Unshown::Whole},
    {"stock/production/productionorders.cpp", "kDropPieces", Unshown::Derived},
    {"stock/production/productionrules.cpp", "kDeleteLines", Unshown::Whole},
    {"stock/production/productionrules.cpp", "kDeleteSheet", Unshown::Whole},
    {"stock/receipt/receiptstock.cpp", "kDeleteLines", Unshown::Whole},
    {"stock/receipt/receiptstock.cpp", "kDeleteEntry", Unshown::Whole},
    {"stock/receipt/tfrmentradamercadorias.cpp", "kDeleteLines", Unshown::OwnTyping},
    {"stock/receipt/tfrmentradamercadorias.cpp", "kDeleteEntry", Unshown::OwnTyping},
};
// clang-format on

// A function a body goes through the home by calling: its name, and the
// namespaces a call may name it by. A call by the bare name (or on an
// object) is the home's only where the file defines no function of that name
// itself: a window's own `lineChanged` is not the order's.
struct Callee
{
    QString name;
    QStringList spaces;
    bool local = false; // a function of the file itself, called however it is named
};

// What goes through the one home of the row as read.
const QList<Callee> kHome{
    {u"runOverRowAsRead"_s, {u"sql"_s}},
    {u"holdAsRead"_s, {u"sql"_s}},
    {u"whatChanged"_s, {u"sql"_s, u"ordershown"_s}},
    {u"changeOwnRow"_s, {}},
    {u"PostWith"_s, {}},
    {u"lockPayableAsRead"_s, {u"finance"_s}},
    {u"lineChanged"_s, {u"ordershown"_s}},
};

const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::AsRead: return "linha como lida";
    case Kind::UnderLock: return "calculado sob a trava";
    case Kind::Stamp: return "contador ou carimbo";
    case Kind::Typed: return "valor digitado";
    case Kind::NewHeader: return "cabeçalho novo da janela";
    }
    return "";
}

// A statement's text as this table names it: lower case, single blanks.
QString plain(const QString &sql)
{
    return sql.toLower().simplified();
}

// Whether the text rewrites stored rows: an UPDATE of a table (not a
// locking read's "for update", not a column's "on update", not a trigger's
// "update on"), with its SET or with the SET in another text it is put
// together with (a statement split across literals is a rewrite all the
// same, and is declared by the piece that names the table), or an insert
// over an existing row.
bool rewrites(const QString &sql)
{
    static const QRegularExpression update(
        uR"re((?:^|[^a-z0-9_.>])(?<!\bon )update\s+(?!set\b|on\b)[`%a-z0-9_]+)re"_s);
    static const QRegularExpression over(uR"re(on\s+duplicate\s+key\s+update|\breplace\s+into\b)re"_s);
    const QString text = sql.toLower().simplified();
    return update.match(text).hasMatch() || over.match(text).hasMatch();
}

// The function bodies of the file, outermost: where a brace opens after a
// parameter list (or a qualifier after it) at a level holding no body.
struct Body
{
    QString name;
    qsizetype begin = 0;
    qsizetype end = 0;
};

QList<Body> functionBodies(const Source &s)
{
    QList<Body> bodies;
    const QString &code = s.code;
    static const QRegularExpression head(
        uR"re(\)\s*(?:const\s*)?(?:noexcept\s*)?(?:override\s*)?(?:->\s*[\w:<>,\s*&]+\s*)?$)re"_s);
    qsizetype i = 0;
    while ((i = code.indexOf(u'{', i)) >= 0) {
        const qsizetype from = std::max<qsizetype>(0, i - 200);
        const QString before = code.mid(from, i - from);
        const auto m = head.match(before);
        if (!m.hasMatch()) {
            ++i;
            continue;
        }
        // The name before the parameter list.
        const qsizetype close = from + m.capturedStart();
        int depth = 0;
        qsizetype open = close;
        for (; open >= 0; --open) {
            if (code[open] == u')')
                ++depth;
            else if (code[open] == u'(' && --depth == 0)
                break;
        }
        static const QRegularExpression word(uR"re((\w+)\s*$)re"_s);
        const auto w = word.match(code.left(std::max<qsizetype>(open, 0)).right(120));
        // Braces of control statements are no function.
        static const QStringList control{u"if"_s, u"for"_s, u"while"_s, u"switch"_s, u"catch"_s};
        const QString name = w.hasMatch() ? w.captured(1) : QString();
        // The matching brace.
        int level = 0;
        qsizetype end = i;
        for (; end < code.size(); ++end) {
            if (code[end] == u'{')
                ++level;
            else if (code[end] == u'}' && --level == 0)
                break;
        }
        if (!name.isEmpty() && !control.contains(name)) {
            bodies.append({name, i, end});
            i = end + 1;
        } else {
            ++i;
        }
    }
    return bodies;
}

// Whether the code calls one of `callees`; `own` are the names the file
// defines functions of itself.
bool callsAny(const QString &code, const QList<Callee> &callees, const QSet<QString> &own)
{
    for (const Callee &callee : callees) {
        const QRegularExpression call(uR"re(((?:\b\w+\s*::\s*)*)\b)re"_s +
                                      QRegularExpression::escape(callee.name) + uR"re(\s*\()re"_s);
        auto it = call.globalMatch(code);
        while (it.hasNext()) {
            const auto m = it.next();
            if (callee.local)
                return true;
            const QStringList qualifiers = m.captured(1).split(u"::"_s, Qt::SkipEmptyParts);
            const QString space = qualifiers.isEmpty() ? QString() : qualifiers.last().trimmed();
            if (space.isEmpty() ? !own.contains(callee.name) : callee.spaces.contains(space))
                return true;
        }
    }
    return false;
}

// Whether every comparison of the body that answers with what changed
// (whatChanged) has its answer read: called as a statement of its own, or
// put into a name the body never reads again, it compared the row and let
// the action write all the same.
bool answersRead(const QString &body)
{
    static const QRegularExpression call(
        uR"re((?:\bplatform\s*::\s*)?(?:\bsql\s*::\s*)?\bwhatChanged\s*\()re"_s);
    static const QRegularExpression statementStart(uR"re((?:[;{}]|\belse)\s*$)re"_s);
    static const QRegularExpression assigned(
        uR"re(([A-Za-z_][\w.]*(?:->\w+)?)\s*=\s*$)re"_s);
    auto it = call.globalMatch(body);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString before = body.left(m.capturedStart());
        if (statementStart.match(before).hasMatch() || before.trimmed().isEmpty())
            return false;
        const auto name = assigned.match(before);
        if (!name.hasMatch())
            continue;
        // A member of an answer handed on whole is read with it.
        const QString whole = name.captured(1).section(u'.', 0, 0).section(u"->"_s, 0, 0);
        const qsizetype end = body.indexOf(u';', m.capturedEnd());
        const QRegularExpression read(u"(?<![\\w.])"_s + QRegularExpression::escape(whole) + u"\\b"_s);
        if (end < 0 || !read.match(body, end).hasMatch())
            return false;
    }
    return true;
}

// Whether the body goes through the home and reads what it answers.
bool comparesThroughTheHome(const QString &body, const QList<Callee> &homeCallers,
                            const QSet<QString> &own)
{
    return callsAny(body, homeCallers, own) && answersRead(body);
}

// Whether the statement goes through the home: the function that runs it
// (the one its constant is used in, or that holds it) calls the home, or
// calls a function of the same file that does.
bool throughTheHome(const Source &s, const Literal &literal)
{
    const QList<Body> bodies = functionBodies(s);
    QSet<QString> own;
    for (const Body &b : bodies)
        own.insert(b.name);
    QList<Callee> homeCallers = kHome;
    for (const Body &b : bodies) {
        if (comparesThroughTheHome(s.code.mid(b.begin, b.end - b.begin), kHome, own))
            homeCallers.append({b.name, {}, true});
    }
    QList<qsizetype> uses;
    if (literal.name.isEmpty()) {
        uses << literal.at;
    } else {
        const QRegularExpression use(u"\\b"_s + literal.name + u"\\b"_s);
        auto it = use.globalMatch(s.code);
        while (it.hasNext())
            uses << it.next().capturedStart();
    }
    bool used = false;
    for (const qsizetype at : uses) {
        for (const Body &b : bodies) {
            if (at < b.begin || at > b.end)
                continue;
            used = true;
            if (!comparesThroughTheHome(s.code.mid(b.begin, b.end - b.begin), homeCallers, own))
                return false;
        }
    }
    return used;
}

const char *unshownName(Unshown reason)
{
    switch (reason) {
    case Unshown::OwnTyping: return "documento em digitação desta janela";
    case Unshown::Whole: return "documento inteiro, pelo seu estado, sob a trava do cabeçalho";
    case Unshown::Derived: return "linhas que o programa escreveu para o documento";
    case Unshown::Workstation: return "linhas só desta estação ou usuário";
    case Unshown::Housekeeping: return "limpeza de linhas que ninguém viu";
    case Unshown::OwnCheck: return "comparada por código próprio, ainda fora da casa";
    case Unshown::Unchecked: return "SEM COMPARAÇÃO: recusada";
    }
    return "";
}

// Whether the text deletes rows: a DELETE of a table, or the piece of a
// statement split across texts that begins one.
bool deletes(const QString &sql)
{
    static const QRegularExpression del(uR"re((?:^|[^a-z0-9_.>])delete\s+(?:[`a-z0-9_]+\s+)?from\b)re"_s);
    return del.match(sql.toLower().simplified()).hasMatch();
}

// The deletes of the sources that neither go through the home nor are
// declared; `declared` takes, for each declaration met, its place and why.
QStringList uncheckedDeletes(const QList<Source> &sources, QSet<int> *met = nullptr,
                             QStringList *declared = nullptr)
{
    QStringList unchecked;
    for (const Source &s : sources) {
        for (const Literal &literal : s.literals) {
            if (!deletes(literal.text))
                continue;
            const QString text = plain(literal.text);
            const QString where = u"%1:%2 %3"_s.arg(s.path).arg(s.lineOf(literal.at))
                                      .arg(literal.name.isEmpty() ? text.left(60) : literal.name);
            if (throughTheHome(s, literal))
                continue;
            int entry = -1;
            for (int i = 0; i < int(std::size(kDeletesDeclared)); ++i) {
                if (sourcescan::names(s, literal, kDeletesDeclared[i].file, kDeletesDeclared[i].statement))
                    entry = i;
            }
            if (entry < 0) {
                unchecked << where + u"  (" + text.left(80) + u')';
                continue;
            }
            if (met)
                met->insert(entry);
            if (declared)
                *declared << where + u": "_s + QString::fromUtf8(unshownName(kDeletesDeclared[entry].reason));
        }
    }
    return unchecked;
}

} // namespace

class TestReescritas : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void everyRewriteDeclared();
    void sweepSeesWhatPassesTheHomeBy_data();
    void sweepSeesWhatPassesTheHomeBy();
    void statementSplitAcrossTextsIsARewrite_data();
    void statementSplitAcrossTextsIsARewrite();
    void everyDeleteComparedOrDeclared();
    void deleteSweepSeesAnUncheckedDelete_data();
    void deleteSweepSeesAnUncheckedDelete();
};

// A row a window showed is deleted only as the window showed it: every
// statement of the program that deletes rows compares them through the home,
// or is declared with why it deletes nothing a clerk saw.
void TestReescritas::everyDeleteComparedOrDeclared()
{
    const QString root = qEnvironmentVariable("TARVELO_SOURCE_DIR");
    QVERIFY2(!root.isEmpty(), "TARVELO_SOURCE_DIR");
    // The dataset's Delete is the home itself.
    const QList<Source> sources =
        sourcescan::programSources(root, {u"db/"_s, u"platform/data/"_s}, sourcescan::Joins::Added);
    QVERIFY(sources.size() > 100);
    QSet<int> met;
    QStringList declared;
    const QStringList unchecked = uncheckedDeletes(sources, &met, &declared);
    QStringList stale, faults;
    for (int i = 0; i < int(std::size(kDeletesDeclared)); ++i) {
        // Every delete of a row a window showed now compares it: one
        // declared as not comparing is a fault, not a reason.
        if (kDeletesDeclared[i].reason == Unshown::Unchecked)
            faults << u"%1 %2"_s.arg(QLatin1String(kDeletesDeclared[i].file),
                                     QString::fromUtf8(kDeletesDeclared[i].statement));
        if (!met.contains(i))
            stale << u"%1 %2"_s.arg(QLatin1String(kDeletesDeclared[i].file),
                                    QString::fromUtf8(kDeletesDeclared[i].statement));
    }
    qInfo("exclusões declaradas: %lld", qsizetype(declared.size()));
    for (const QString &line : std::as_const(declared))
        qInfo("  %s", qPrintable(line));
    for (const QString &line : std::as_const(unchecked))
        qWarning("exclusão sem comparação nem declaração: %s", qPrintable(line));
    QVERIFY2(unchecked.isEmpty(),
             qPrintable(u"exclusão sem comparação nem declaração:\n  "_s + unchecked.join(u"\n  "_s)));
    QVERIFY2(stale.isEmpty(), qPrintable(u"declarada e não encontrada:\n  "_s + stale.join(u"\n  "_s)));
    QVERIFY2(faults.isEmpty(), qPrintable(u"declarada sem comparação:\n  "_s + faults.join(u"\n  "_s)));
}

void TestReescritas::deleteSweepSeesAnUncheckedDelete_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("unchecked");
    const QString head = u"constexpr auto kDeleteLine = \"delete from pedidoitens where coditem = :coditem\";\n"_s;
    QTest::newRow("pela_chave_sem_casa") << head + uR"(void TfrmX::ExcluirItem1Click() {
    run(kDeleteLine, {{"coditem", qryItens->FieldByName("coditem").value()}});
})"_s << true;
    QTest::newRow("pela_casa") << head + uR"(void TfrmX::ExcluirItem1Click() {
    platform::sql::runOverRowAsRead(RowAsRead::of(*qryItens, "pedidoitens", "coditem"), [&] {
        run(kDeleteLine, {{"coditem", qryItens->FieldByName("coditem").value()}});
    });
})"_s << false;
    QTest::newRow("resposta_ignorada") << head + uR"(void TfrmX::ExcluirItem1Click() {
    QVariantMap now;
    platform::sql::whatChanged(RowAsRead::of(*qryItens, "pedidoitens", "coditem"), now);
    run(kDeleteLine, {});
})"_s << true;
    QTest::newRow("partida_em_textos") << uR"(void TfrmX::ExcluirItem1Click() {
    run(QStringLiteral("delete ") + u"from pedidoitens where coditem = :coditem"_s, {});
})"_s << true;
    QTest::newRow("tabela_num_nome") << uR"(void TfrmX::ExcluirItem1Click() {
    run(u"delete from "_s + table + u" where coditem = :coditem"_s, {});
})"_s << true;
    // A window's own function named like one of the home's compares nothing:
    // only the home's, named by its namespace, does.
    const QString ownLineChanged = head + uR"(void TfrmX::lineChanged() {
    reopen(qrySituacao, {{"coditem", currentLine()}});
}
)"_s;
    QTest::newRow("funcao_propria_de_mesmo_nome") << ownLineChanged + uR"(void TfrmX::ExcluirItem1Click() {
    lineChanged();
    run(kDeleteLine, {{"coditem", qryItens->FieldByName("coditem").value()}});
})"_s << true;
    QTest::newRow("a_da_casa_ao_lado_da_propria") << ownLineChanged + uR"(void TfrmX::ExcluirItem1Click() {
    if (!ordershown::lineChanged(m_lineShown, m_reference).isEmpty())
        return;
    run(kDeleteLine, {{"coditem", qryItens->FieldByName("coditem").value()}});
})"_s << false;
}

// The sweep's own judgement on small sources: a delete by key that compares
// nothing, or ignores the comparison's answer, is found however its text is
// put together.
void TestReescritas::deleteSweepSeesAnUncheckedDelete()
{
    QFETCH(QString, code);
    QFETCH(bool, unchecked);
    const Source source = sourcescan::lexed(u"sales/x.cpp"_s, code, sourcescan::Joins::Added);
    QCOMPARE(uncheckedDeletes({source}).size(), unchecked ? 1 : 0);
}

void TestReescritas::statementSplitAcrossTextsIsARewrite_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rewrite");
    QTest::newRow("inteira") << u"update titulo set valor = ? where codigo = ?"_s << true;
    QTest::newRow("cabeca_sem_set") << u"update titulo "_s << true;
    QTest::newRow("cabeca_com_crase") << u"update `titulo` t"_s << true;
    QTest::newRow("sobre_linha_existente") << u"insert into x values (?) on duplicate key update v = ?"_s << true;
    QTest::newRow("substitui") << u"replace into x values (?)"_s << true;
    QTest::newRow("leitura_com_trava") << u"select v from x where k = ? for update"_s << false;
    QTest::newRow("coluna_on_update") << u"alter table x add c timestamp on update current_timestamp"_s << false;
    QTest::newRow("gatilho") << u"create trigger t before update on x for each row set new.v = 1"_s << false;
    QTest::newRow("so_o_set") << u" set valor = ? where codigo = ?"_s << false;
}

// A statement put together from texts (its table in one, its SET in the
// next, joined by a `+` or through a name) is a rewrite all the same: the
// piece naming the table counts, so it must be declared.
void TestReescritas::statementSplitAcrossTextsIsARewrite()
{
    QFETCH(QString, text);
    QFETCH(bool, rewrite);
    QCOMPARE(rewrites(text), rewrite);
}

void TestReescritas::sweepSeesWhatPassesTheHomeBy_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("through"); // whether kSettle goes through the home
    const QString head = u"constexpr auto kSettle = \"update titulo set valor = ? where codigo = ?\";\n"_s;
    QTest::newRow("resposta_lida") << head + uR"(void settle(const RowAsRead &shown) {
    const QString changed = platform::sql::whatChanged(shown, now);
    if (!changed.isEmpty())
        throw RowChanged(changed);
    run(kSettle, {});
})"_s << true;
    QTest::newRow("resposta_na_condicao") << head + uR"(void settle(const RowAsRead &shown) {
    if (!platform::sql::whatChanged({shown}).isEmpty()) return;
    run(kSettle, {});
})"_s << true;
    QTest::newRow("pela_funcao_que_compara") << head + uR"(void check(const RowAsRead &shown) {
    platform::sql::holdAsRead({shown});
}
void settle(const RowAsRead &shown) {
    check(shown);
    run(kSettle, {});
})"_s << true;
    QTest::newRow("resposta_ignorada") << head + uR"(void settle(const RowAsRead &shown) {
    platform::sql::whatChanged(shown, now);
    run(kSettle, {});
})"_s << false;
    QTest::newRow("resposta_guardada_e_nunca_lida") << head + uR"(void settle(const RowAsRead &shown) {
    const QString changed = platform::sql::whatChanged(shown, now);
    run(kSettle, {});
})"_s << false;
    QTest::newRow("pela_funcao_que_ignora") << head + uR"(void check(const RowAsRead &shown) {
    QVariantMap now;
    whatChanged(shown, now);
}
void settle(const RowAsRead &shown) {
    check(shown);
    run(kSettle, {});
})"_s << false;
    QTest::newRow("sem_casa") << head + uR"(void settle() {
    run(kSettle, {});
})"_s << false;
    QTest::newRow("mesmo_nome_de_outro_namespace") << head + uR"(void settle(const RowAsRead &shown) {
    if (!cheques::lineChanged(shown, now).isEmpty()) return;
    run(kSettle, {});
})"_s << false;
    QTest::newRow("funcao_local_de_mesmo_nome") << head + uR"(static QString whatChanged(const RowAsRead &shown) {
    return shown.table;
}
void settle(const RowAsRead &shown) {
    if (!whatChanged(shown).isEmpty()) return;
    run(kSettle, {});
})"_s << false;
}

// The sweep's own judgement on small sources: a function that compares the
// row and writes whatever the comparison answered does not pass for one
// that goes through the home.
void TestReescritas::sweepSeesWhatPassesTheHomeBy()
{
    QFETCH(QString, code);
    QFETCH(bool, through);
    const Source source = sourcescan::lexed(u"finance/x.cpp"_s, code);
    const auto settle = std::find_if(source.literals.begin(), source.literals.end(),
                                     [](const Literal &l) { return l.name == u"kSettle"_s; });
    QVERIFY(settle != source.literals.end());
    QVERIFY(rewrites(settle->text));
    QCOMPARE(throughTheHome(source, *settle), through);
}

void TestReescritas::everyRewriteDeclared()
{
    const QString root = qEnvironmentVariable("TARVELO_SOURCE_DIR");
    QVERIFY2(!root.isEmpty(), "TARVELO_SOURCE_DIR");
    // The stock writer and the dataset are the homes of their own rules.
    const QList<Source> sources =
        sourcescan::programSources(root, {u"db/"_s, u"core/stock/"_s, u"platform/data/"_s});
    QVERIFY(sources.size() > 100);
    QStringList undeclared, notThroughHome, listed;
    QSet<int> met;
    for (const Source &s : sources) {
        for (const Literal &literal : s.literals) {
            if (!rewrites(literal.text))
                continue;
            const QString text = plain(literal.text);
            int entry = -1;
            for (int i = 0; i < int(std::size(kDeclared)); ++i) {
                if (sourcescan::names(s, literal, kDeclared[i].file, kDeclared[i].statement))
                    entry = i;
            }
            const QString where = u"%1:%2 %3"_s.arg(s.path).arg(s.lineOf(literal.at))
                                      .arg(literal.name.isEmpty() ? text.left(60) : literal.name);
            if (entry < 0) {
                undeclared << where + u"  (" + text.left(80) + u')';
                continue;
            }
            met.insert(entry);
            const Kind kind = kDeclared[entry].kind;
            listed << where + u": "_s + QString::fromUtf8(kindName(kind));
            if (kind == Kind::AsRead && !throughTheHome(s, literal))
                notThroughHome << where;
        }
    }
    QStringList stale;
    for (int i = 0; i < int(std::size(kDeclared)); ++i) {
        if (!met.contains(i))
            stale << u"%1 %2"_s.arg(QLatin1String(kDeclared[i].file), QString::fromUtf8(kDeclared[i].statement));
    }
    qInfo("instruções que reescrevem linhas: %lld", qsizetype(listed.size()));
    for (const QString &line : std::as_const(listed))
        qInfo("  %s", qPrintable(line));
    QVERIFY2(undeclared.isEmpty(), qPrintable(u"sem declaração:\n  "_s + undeclared.join(u"\n  "_s)));
    QVERIFY2(notThroughHome.isEmpty(),
             qPrintable(u"linha como lida fora da casa da regra:\n  "_s + notThroughHome.join(u"\n  "_s)));
    QVERIFY2(stale.isEmpty(), qPrintable(u"declarada e não encontrada:\n  "_s + stale.join(u"\n  "_s)));
}

TARVELO_TEST_MAIN(TestReescritas)

#include "tst_reescritas.moc"

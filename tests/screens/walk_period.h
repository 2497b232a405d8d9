#pragma once

// The two-desk walk's way to the rows of a list that shows them only once it
// is asked as a clerk asks: the company's customer, supplier or employee
// typed where the list asks whose rows it shows, a wide period typed in its
// date fields (from a day before the oldest row the walk's company holds to
// today), then its asking button. A window already showing rows is left as
// it is; a list whose action needs a row opened first has it opened (a
// small table). Where the demo company and the walk's seed hold no row a
// list would show, one is seeded the way the program makes it.

#include "app/logincontext.h"
#include "core/finance/holderlog.h"
#include "finance/cashdesk/billing.h"
#include "finance/payroll/employeepayments.h"
#include "fiscal/inventorybook/inventorybook.h"
#include "platform/data/binders.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/numbers/clock.h"
#include "platform/wayout.h"
#include "sales/loads/loads.h"
#include "stock/inventory/inventorycounts.h"
#include "stock/production/productionorders.h"
#include "stock/receipt/receiptstock.h"
#include "tests/screens/demorows.h"
#include "tests/support/widgets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDate>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <tuple>

namespace walk {

using namespace Qt::StringLiterals;

// A day before every row the walk's company holds (its registers date from
// January 2026, its documents from March).
inline QDate periodStart()
{
    return QDate(2025, 1, 1);
}

inline bool inSightOf(QWidget *w, QWidget *window)
{
    return w->window() == window && w->isVisible() && w->isEnabled();
}

// A field bound to a row is the row's, never a filter of the list.
inline bool boundToRow(const QWidget *w)
{
    if (qobject_cast<const platform::FieldBinder *>(w->parent()))
        return true;
    return w->findChild<platform::FieldBinder *>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

inline bool takesTyping(QLineEdit *edit, QWidget *window)
{
    return inSightOf(edit, window) && !edit->isReadOnly() && (edit->focusPolicy() & Qt::ClickFocus)
           && !boundToRow(edit) && !qobject_cast<QComboBox *>(edit->parentWidget());
}

inline bool isDateField(const QLineEdit *edit)
{
    return qobject_cast<const platform::DateEdit *>(edit) || edit->inputMask().startsWith(u"99/99/")
           || edit->inputMask().startsWith(u"00/00/") || edit->inputMask().startsWith(u"!99/99/");
}

// Whether any dataset of the window shows a row: in a grid in sight, or in
// a field bound to it.
inline bool showsRows(QWidget *window)
{
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        auto *model = qobject_cast<platform::DatasetModel *>(view->model());
        if (model && view->window() == window && view->isVisible() && model->rowCount() > 0)
            return true;
    }
    for (platform::FieldBinder *binder : window->findChildren<platform::FieldBinder *>()) {
        auto *control = qobject_cast<QWidget *>(binder->parent());
        if (control && control->window() == window && control->isVisible() && binder->query()
            && binder->query()->Active() && !binder->query()->IsEmpty())
            return true;
    }
    return false;
}

// Types a day into a date field with the keys, as the clerk does, and leaves
// it with Tab (a field checks the date it was left with).
inline void typeText(QLineEdit *field, const QString &text)
{
    const QPointer<QLineEdit> edit = field;
    if (!edit)
        return;
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
    if (!edit || !edit->hasFocus())
        return;
    type(edit, text);
    if (edit)
        pressTab(edit->window());
}

inline void typeDay(QLineEdit *edit, QDate day)
{
    typeText(edit, day.toString(u"ddMMyyyy"_s));
}

// The window's filter date fields, as the eye reads them: line by line,
// left to right.
inline QList<QLineEdit *> dateFilters(QWidget *window)
{
    QList<QLineEdit *> found;
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        if (isDateField(edit) && takesTyping(edit, window))
            found << edit;
    }
    const auto at = [window](QLineEdit *e) { return e->mapTo(window, QPoint(0, 0)); };
    std::sort(found.begin(), found.end(), [&](QLineEdit *a, QLineEdit *b) {
        const QPoint pa = at(a), pb = at(b);
        if (std::abs(pa.y() - pb.y()) > a->height() / 2)
            return pa.y() < pb.y();
        return pa.x() < pb.x();
    });
    return found;
}

// A period is two date fields on one line (or one under the other, named as
// a start and an end): the first gets the wide period's start, the second
// today. A date field alone is a day the list is of, left as proposed.
inline void typeWidePeriod(QWidget *window)
{
    static const QRegularExpression start(u"(ini|de$|1$|inicio|inicial|partida)"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression end(u"(fim|fin|ate$|2$|final)"_s, QRegularExpression::CaseInsensitiveOption);
    const QList<QLineEdit *> dates = dateFilters(window);
    const QDate today = platform::ServerClock::today();
    for (qsizetype i = 0; i + 1 < dates.size(); ++i) {
        QLineEdit *first = dates[i];
        QLineEdit *second = dates[i + 1];
        const bool sameLine = std::abs(first->mapTo(window, QPoint()).y() - second->mapTo(window, QPoint()).y())
                              <= first->height() / 2;
        const bool named = start.match(first->objectName()).hasMatch() && end.match(second->objectName()).hasMatch();
        if (!sameLine && !named)
            continue;
        QPointer<QLineEdit> a = first, b = second;
        typeDay(a, periodStart());
        if (b)
            typeDay(b, today);
        ++i;
    }
}

// The walk's company's customer, supplier and employee, typed where a list
// asks for whose rows it shows (a code field left empty or at "0"), and left
// with Tab, which looks the code up.
inline void typeWhose(QWidget *window)
{
    static const QList<std::pair<QRegularExpression, QString>> codes{
        {QRegularExpression(u"^(edt)?cod(cli|cliente)$"_s, QRegularExpression::CaseInsensitiveOption), u"2"_s},
        {QRegularExpression(u"^(edt)?cod(fornec|fornecedor)$"_s, QRegularExpression::CaseInsensitiveOption), u"1"_s},
        {QRegularExpression(u"^(edt)?cod(func|funcionario)$"_s, QRegularExpression::CaseInsensitiveOption), u"2"_s}};
    QList<QPointer<QLineEdit>> edits;
    for (QLineEdit *edit : window->findChildren<QLineEdit *>())
        edits << edit;
    for (const QPointer<QLineEdit> &edit : std::as_const(edits)) {
        if (!edit)
            continue;
        const QString typed = edit->text().trimmed();
        if (!takesTyping(edit, window) || !(typed.isEmpty() || typed == u"0"))
            continue;
        for (const auto &[name, code] : codes) {
            if (name.match(edit->objectName()).hasMatch()) {
                typeText(edit, code);
                break;
            }
        }
    }
}

// The button that asks a list for its rows.
inline QAbstractButton *askingButton(QWidget *window)
{
    static const QStringList asking{u"Pesquisar"_s, u"Pesquisa"_s, u"Atualizar"_s, u"Listar"_s,
                                    u"Procurar"_s, u"Filtrar"_s, u"Buscar"_s, u"Consultar"_s};
    for (const QString &caption : asking) {
        for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
            if (inSightOf(b, window) && platform::plainCaption(b->text()) == caption)
                return b;
        }
    }
    return nullptr;
}

inline void press(QAbstractButton *b)
{
    if (b && b->isVisible() && b->isEnabled())
        QTest::mouseClick(b, Qt::LeftButton);
}

// Rows the lists that ask for a period or a search show, where the demo
// company and the walk's other rows hold none; each made the way the program
// makes it, dated today (the wide period's end).
//
// Order 698 billed at the cash desk and split into a promissory note, a
// credit card part and a cheque, due today: the receipts list (the note
// first, which takes a partial receipt too), the card control, the cheque
// windows and the cash reports show them.
inline void seedSplitOrder()
{
    namespace cashdesk = finance::cashdesk;
    const QString cashAccount = CurrentCashAccount;
    CurrentCashAccount = u"2"_s;
    demoOrder(698, 1).dismiss();
    if (cashdesk::billOrder(698) != cashdesk::BillingOutcome::Billed)
        QTest::qFail("o pedido 698 não foi faturado", __FILE__, __LINE__);
    const QDate today = platform::ServerClock::today();
    // The split's work rows, as its grid inserts them.
    for (const auto &[species, cheque, bank] : {std::tuple{6, u"0"_s, 0}, std::tuple{3, u"0"_s, 0},
                                                std::tuple{2, u"000698"_s, 341}})
        tests::exec(u"insert into cadformapag (numped, parcela, forma, codmoeda, dtvencimento, valor, "
                    "txadministrativa, documento, autorizacao, numcheque, numbanco, tipo) "
                    "select 698, 9, moeda, codmoeda, ?, 15, txadministrativa, '0', '0', ?, ?, 1 "
                    "from cadmoeda where codmoeda = ?"_s,
                    {today, cheque, bank, species});
    const qint64 pending =
        tests::scalar(u"select codrec from contasreceber where numped = 698 and parcela = 0"_s).toLongLong();
    const cashdesk::SplitResult split =
        cashdesk::writeSplit({.numped = 698, .codcli = 2, .codrec = pending, .value = platform::Money(45)});
    if (split.outcome != cashdesk::SplitOutcome::Written)
        QTest::qFail("o pedido 698 não foi parcelado", __FILE__, __LINE__);
    CurrentCashAccount = cashAccount;
}

// A supplier's note typed and saved without its stock update: the lists of
// notes to update and to cancel show it.
inline void seedEntryToUpdate()
{
    const QDate today = platform::ServerClock::today();
    tests::exec(u"insert into nfentradas (codfornec, numnota, serie, tipo, dtentrada, dtemissao, vltotalnf) "
                "values (1, 4700, '1', 'AB', ?, ?, 20)"_s,
                {today, today});
    const qint64 numtransent = tests::scalar(u"select max(numtransent) from nfentradas"_s).toLongLong();
    tests::exec(u"insert into nfentradasitens (numtransent, numnota, codfornec, codprod, qtent, prcompra) "
                "values (?, 4700, 1, 1, 2, 10)"_s,
                {numtransent});
    receipt::save({.numtransent = numtransent, .updateStock = false});
}

// A voucher handed to an employee today and not yet paid back: its money
// out of the cash box booked as the voucher window books it.
inline void seedOpenVoucher()
{
    const QDate today = platform::ServerClock::today();
    tests::exec(u"insert into vale (codfunc, dtvale, dtvenc, valor, historico, codconta, quitado, codusur, nomeusur) "
                "values (2, ?, ?, 20, 'VALE', 6, 'N', 1, 'ADMIN')"_s,
                {today, today});
    finance::bookPaidToEmployee({.codfunc = 2, .valor = platform::Money(20), .moeda = 1,
                                 .historico = finance::voucherHistory(u"MARIA APARECIDA DOS SANTOS"_s),
                                 .codconta = 6, .codbanco = QVariant()});
}

// A physical count and a stock conference opened today, each with the
// demo's ring counted: the lists of counts to type, apply or delete.
inline void seedOpenCounts()
{
    const QDate today = platform::ServerClock::today();
    for (const inventory::Family *family : {&inventory::physicalCounts(), &inventory::fiscalCounts()}) {
        const qint64 count = inventory::openCount(*family, today);
        if (inventory::addLine(*family, count, 1, 3, 2) != inventory::Line::Inserted)
            QTest::qFail("a contagem não recebeu a linha", __FILE__, __LINE__);
    }
}

// A purchase order of the demo's supplier, three rings at 10,00, still to
// be received: the conference of purchase orders lists it.
inline void seedPurchaseOrder()
{
    tests::exec(u"insert into pedidocompra (NumPed, CodFornec, DtPedido, Valor, obs) values (4700, 1, ?, 30, '')"_s,
                {platform::ServerClock::today()});
    tests::exec(u"insert into pedidocompraitens (NumPed, codprod, qtde, und, vlunit, desconto, vlliq, vltotal) "
                "values (4700, 1, 3, 'UN', 10, 0, 10, 30)"_s);
}

// A receivable typed by hand, due today, and its holder-log row, as its
// window saves them; and a leaf of the company's own cheque book, unused,
// as the cheque book's register saves it.
inline void seedTypedRows()
{
    const QDate today = platform::ServerClock::today();
    tests::exec(u"insert into contasreceber (codcli, dtfaturamento, dtvencimento, vltotal, vlliq, moeda, moedaorig, "
                "historico, codconta, avulso, codusur, nomeusur) "
                "values (2, ?, ?, 30, 30, 5, '5', 'LANCAMENTO AVULSO', 1, 'S', 1, 'ADMIN')"_s,
                {today, today});
    // Written by the demo's employee at the desk, as the log asks.
    const QString employee = CurrentEmployeeCode;
    CurrentEmployeeCode = u"2"_s;
    finance::HolderLog::forEveryUser().write(
        {.codrec = tests::scalar(u"select max(codrec) from contasreceber"_s).toLongLong(),
         .event = finance::HolderEvent::LooseReceivable});
    CurrentEmployeeCode = employee;
    tests::exec(u"insert into cadchequeproprio (CodBanco, NumCheque, DtEmissaoTalao) values (341, 4700, ?)"_s,
                {today});
}

// A clasp the workshop makes: one unfinished clasp each, of half a gram of
// silver (its bill of materials, as the product register keeps it); two
// loads of an order of one clasp each, the first put in production and its
// production order started, the second waiting for its order.
inline void seedProduction()
{
    tests::exec(u"insert into cadprod (codprod, Referencia, descricao, und, revenda, materiaprima, qtestoque, quota) "
                "values (720, 'FI0001', 'FECHO INACABADO', 'UND', 'S', 'I', 0, 0), "
                "(721, 'MP0001', 'PRATA 950', 'GR', 'S', 'S', 0, 0)"_s);
    tests::exec(u"insert into cadmaterial (codprod, codprodi, qt) values (103, 720, 1)"_s);
    tests::exec(u"insert into cadmaterialprodi (codprodi, codmateriaprima, qt) values (720, 721, 0.5)"_s);
    const QDate today = platform::ServerClock::today();
    for (const auto &[codlote, numped] : {std::pair{2, 697}, std::pair{3, 696}}) {
        tests::exec(u"insert into pedido (numped, codcli, dtpedido, tipopedido, status, faturado, Estatistica, "
                    "vltotal, vldesconto, vlliquido, codfunc) values (?, 2, ?, 'V', 'V', 'N', 'S', 114, 0, 114, 1)"_s,
                    {numped, today});
        tests::exec(u"insert into pedidoitens (numped, codprod, codcli, dtpedido, qt, punit, ptabela, vlbruto, vldesc, "
                    "vlliq) values (?, 103, 2, ?, 1, 114, 114, 114, 0, 114)"_s,
                    {numped, today});
        tests::exec(u"insert into cadlote (codlote, lote, datalote, codusuario, usuario) values (?, ?, ?, 1, 'ADMIN')"_s,
                    {codlote, u"PRODUCAO %1"_s.arg(codlote), today});
        if (loads::assignOrder(codlote, numped) != loads::Joining::Joined)
            QTest::qFail("o pedido não entrou na carga", __FILE__, __LINE__);
    }
    const production::GenerationResult generated = production::generateOrder(2, false);
    if (generated.outcome != production::Generation::Generated
        || production::startOrder(generated.codos) != production::Step::Done)
        QTest::qFail("a ordem de produção não foi iniciada", __FILE__, __LINE__);
}

inline void seedRowsToAskFor()
{
    seedProduction();
    seedTypedRows();
    seedPurchaseOrder();
    seedSplitOrder();
    // Order 698's customer keeps a credit of what was paid over it.
    finance::cashdesk::bookExcessCredit(698, 2, platform::Money(10));
    seedOpenCounts();
    seedEntryToUpdate();
    seedOpenVoucher();
    // The fiscal inventory book of today, as its recalculation makes it.
    inventorybook::recalculate(platform::ServerClock::today());
}

// A double click on the grid's first row, as the clerk opens it.
inline void openFirstRow(QWidget *window, const QString &gridName)
{
    auto *view = window->findChild<QAbstractItemView *>(gridName);
    if (!view || !view->model() || view->model()->rowCount() == 0)
        return;
    // A list on a page of tabs behind another: its tab is clicked first.
    for (QWidget *at = view; at && at != window; at = at->parentWidget()) {
        auto *tabs = qobject_cast<QTabWidget *>(at->parentWidget() ? at->parentWidget()->parentWidget() : nullptr);
        if (tabs && tabs->indexOf(at) >= 0 && tabs->currentWidget() != at) {
            QTabBar *bar = tabs->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tabs->indexOf(at)).center());
        }
    }
    if (!view->isVisible())
        return;
    (void)QTest::qWaitForWindowActive(window);
    QCoreApplication::processEvents();
    const QRect rect = view->visualRect(view->model()->index(0, 0));
    // The row is clicked first, as the hand does: a double click alone on a
    // row not yet pressed is taken for a single press by the grid.
    if (rect.isValid()) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }
}

// The windows whose actions act on a row or document a list opens first:
// its lines are what the action takes (the stock update and the cancellation
// of a supplier's note), or the row is taken up from the list before it is
// changed, deleted or receipted (a receivable typed by hand), so it is opened
// as the clerk opens it before acting.
struct OpenedFirst
{
    const char *window;
    const char *grid;
};
inline constexpr OpenedFirst kOpenedFirst[] = {
    {"TfrmAtualizaNFEntrada", "DBGrid1"},
    {"TfrmCancelaNFEntrada", "DBGrid1"},
    {"TfrmLancamentoAvulsoContasReceber", "DBGrid1"},
};

// Why a window brought to its rows still shows none, in a short phrase for
// the walk's log: known windows by name, else by what was asked.
inline QString whyNoRows(QWidget *window)
{
    static const QHash<QString, QString> known{
        {u"TfrmControleCheques"_s, u"nenhum cheque com correntista cadastrado"_s},
        {u"TfrmControleMateriaisNovo"_s, u"nenhuma produção: a empresa não tem ficha de materiais"_s},
        {u"TfrmControleMaterias"_s, u"nenhuma produção: a empresa não tem ficha de materiais"_s},
        {u"TfrmProcura"_s, u"o cliente vem da janela que a abre"_s},
        {u"TfrmRelLancCartao"_s, u"o cartão vem do Controle de Cartões"_s},
        {u"TfrmParcelamentoCaixa"_s, u"o pedido vem da janela que a abre"_s},
        {u"TfrmParcelamentoConciliacao"_s, u"o pedido vem da janela que a abre"_s},
        {u"TfrmParcelamentoConciliacaoSelecionado"_s, u"o pedido vem da janela que a abre"_s},
        {u"TfrmParcelasPedido"_s, u"o pedido vem da janela que a abre"_s},
        {u"TfrmTrocaNumerarios"_s, u"os títulos vêm da janela que a abre"_s},
        {u"TfrmOrcamentoNQ"_s, u"o documento vem da pesquisa que \"Pesquisar\" abre"_s},
        {u"TfrmServicosNQ"_s, u"o documento vem da pesquisa que \"Pesquisar\" abre"_s},
        {u"TfrmPedidoCompra"_s, u"o documento vem da pesquisa que \"Pesquisar\" abre"_s},
    };
    if (!window)
        return u"a janela fechou"_s;
    if (const auto it = known.constFind(QString::fromLatin1(window->metaObject()->className())); it != known.cend())
        return *it;
    if (askingButton(window) || !dateFilters(window).isEmpty())
        return u"pedidas com período largo: nenhuma veio"_s;
    return u"nada a pedir: vêm de quem abre a janela, ou a tabela está vazia"_s;
}

// Brings a list the walk's bringToRow left without rows to them.
inline void askForRows(QWidget *window)
{
    if (!window)
        return;
    const QPointer<QWidget> alive = window;
    if (!showsRows(window)) {
        typeWhose(window);
        if (!alive)
            return;
        typeWidePeriod(window);
        if (alive)
            press(askingButton(alive));
    }
    for (const OpenedFirst &opened : kOpenedFirst) {
        if (alive && QLatin1String(alive->metaObject()->className()) == QLatin1String(opened.window))
            openFirstRow(alive, QString::fromLatin1(opened.grid));
    }
}

} // namespace walk

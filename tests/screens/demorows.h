#pragma once

#include "app/handoffs.h"
#include "app/searchpick.h"
#include "finance/cheques/chequehandoffs.h"
#include "finance/maintenance/tfrmedicaocontpagar.h"
#include "platform/windowregistry.h"
#include "tests/support/testsupport.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScopeGuard>
#include <QString>

// What the windows that take values from their openers are given when a test
// opens them alone: rows of the demo company.
inline void handOff(QDialog *window)
{
    if (auto *w = dynamic_cast<platform::Takes<CustomerCard> *>(window))
        w->prepare(CustomerCard{2});
    if (auto *w = dynamic_cast<platform::Takes<OrderOfTitle> *>(window))
        w->prepare(OrderOfTitle{1});
    if (auto *w = dynamic_cast<platform::Takes<RouteDestination> *>(window))
        w->prepare(RouteDestination{QStringLiteral("RUA DAS FLORES, 100, CENTRO, FORTALEZA, CE")});
    if (auto *w = dynamic_cast<platform::Takes<SearchTarget> *>(window))
        w->prepare(SearchTarget{});
    if (auto *w = dynamic_cast<platform::Takes<ChosenInvoice> *>(window))
        w->prepare(ChosenInvoice{1, 1, 1});
}

// An order of the demo's customer 2, one ring at 45,00 sold by `salesperson`,
// with no title yet; it goes, with what was written for it, with the guard.
[[nodiscard]] inline auto demoOrder(int numped, int salesperson)
{
    tests::exec(QStringLiteral(
                    "insert into pedido (numped, codcli, dtpedido, tipopedido, status, faturado, Estatistica, "
                    "vltotal, vldesconto, vlliquido, codfunc) values (?, 2, '2026-03-16', 'V', 'V', 'N', 'S', "
                    "45, 0, 45, ?)"),
                {numped, salesperson});
    tests::exec(QStringLiteral("insert into pedidoitens (numped, codprod, codcli, dtpedido, qt, punit, ptabela, "
                               "vlbruto, vldesc, vlliq) values (?, 1, 2, '2026-03-16', 1, 45, 45, 45, 0, 45)"),
                {numped});
    return qScopeGuard([numped] {
        for (const char *table : {"contasreceber", "cadformapag", "pedidoitens", "pedido"})
            tests::exec(QStringLiteral("delete from %1 where numped = ?").arg(QLatin1String(table)), {numped});
    });
}

// Rows the windows that edit one row in place are handed (seedRowsToEdit),
// beyond the demo's.
inline void handOffRows(QDialog *window)
{
    handOff(window);
    if (auto *w = dynamic_cast<platform::Takes<ChosenOrder> *>(window))
        w->prepare(ChosenOrder{700, 2});
    if (auto *w = dynamic_cast<platform::Takes<ChequeOfMaintenance> *>(window))
        w->prepare(ChequeOfMaintenance{.codrec = 700});
    if (auto *w = dynamic_cast<platform::Takes<PayableToEdit> *>(window))
        w->prepare(PayableToEdit{.coddebito = 700});
    if (auto *w = dynamic_cast<platform::Takes<RawMaterialCost> *>(window))
        w->prepare(RawMaterialCost{.codmateria = 700});
    if (auto *w = dynamic_cast<platform::Takes<AccountingCostOfSheet> *>(window))
        w->prepare(AccountingCostOfSheet{.codprod = 1, .saved = {}});
}

// The rows handOffRows hands over, beside the demo company's; they stay with
// the test's own database.
inline void seedRowsToEdit()
{
    demoOrder(700, 1).dismiss();
    tests::exec(QStringLiteral(
        "insert into contasreceber (codrec, codcli, vlliq, dtvencimento, dtfaturamento, codcor, numcheque, "
        "numbanco, moeda, moedaorig) values (700, 2, 45, '2026-04-16', '2026-03-16', 0, '000700', '341', 2, '2')"));
    tests::exec(QStringLiteral("insert into contaspagar (coddebito, codfornec, dtlancamento, dtvencimento, valor) "
                               "values (700, 1, '2026-03-16', '2026-04-16', 100)"));
    tests::exec(QStringLiteral(
        "insert into nfsaidas (numtranssaida, numnota, serie, tipo, dtemissao, codcli, cfop, vlprod, vlnota) "
        "values (1, 1, '1', 'A', '2026-03-16', 2, '5102', 45, 45)"));
    tests::exec(QStringLiteral(
        "insert into nfsaidasitens (numtranssaida, numnota, serie, dtsaida, dtemissao, codprod, und, prvenda, qtsaida, "
        "vltotalnf, cfop, codcli) values (1, 1, '1', '2026-03-16', '2026-03-16', 1, 'UN', 45, 1, 45, '5102', 2)"));
    tests::exec(QStringLiteral("insert into cadmateriaprima (codmateria, descricao, unidade, prcompra, pcusto, vlmargem) "
                               "values (700, 'PRATA 950', 'GR', 5, 5, 0)"));
}

// A registered window opened as a person finds it: handed the rows of
// handOffRows, shown and made the active window. Deleted with its holder,
// unless it closed itself for good meanwhile; null when the registry made
// none.
class OpenedWindow
{
public:
    explicit OpenedWindow(const QString &name)
        : m_window(platform::WindowRegistry::instance().create(name, nullptr).release())
    {
        if (!m_window)
            return;
        handOffRows(m_window);
        m_window->show();
        QApplication::setActiveWindow(m_window);
    }
    ~OpenedWindow() { delete m_window.data(); }
    OpenedWindow(const OpenedWindow &) = delete;
    OpenedWindow &operator=(const OpenedWindow &) = delete;

    operator QDialog *() const { return m_window.data(); }
    QDialog *operator->() const { return m_window.data(); }

private:
    QPointer<QDialog> m_window;
};

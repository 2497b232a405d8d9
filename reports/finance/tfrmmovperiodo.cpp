#include "reports/finance/tfrmmovperiodo.h"

#include "app/tfrmmodelo.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/print/printdata.h"
#include "platform/print/printjob.h"
#include "platform/print/roomtext.h"
#include "reports/finance/cashpages.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Installments of orders billed in the period (not an order's title before it
// is split, nor a title typed by hand). A page is read in the billing dates'
// index, in the list's order, and stops after its rows: left to itself the
// server would at times start from the few species and sort a year of titles
// for every page.
constexpr auto kBilled = R"sql(
select r.dtfaturamento, r.dtvencimento, r.codrec, r.numped, c.cliente, r.moeda, m.moeda moeda_1, r.vlliq,
       r.historico
from contasreceber r force index (ix_contasreceber_faturamento_titulos)
straight_join cadcliente c on c.codcli = r.codcli
straight_join cadmoeda m on m.codmoeda = r.moeda
where r.dtfaturamento between :d1 and :d2
  and r.parcela > 0
  and r.avulso = 'N'
  and (:pagina = 0
       or r.dtfaturamento > :apos_dtfaturamento
       or (r.dtfaturamento = :apos_dtfaturamento and r.codrec > :apos_codrec))
order by r.dtfaturamento, r.codrec
limit :linhas)sql";

// A page fills the grid a few times over; the rest is read as it is scrolled
// to, or where every row counts (the printout).
constexpr int kPageRows = 200;

// Shown by the printout alone, and read by it: a year of installments takes
// seconds to sum.
constexpr auto kBilledBySpecies = R"sql(
select m.moeda, sum(r.vlliq) valor
from contasreceber r
join cadcliente c on c.codcli = r.codcli
join cadmoeda m on m.codmoeda = r.moeda
where r.dtfaturamento between :d1 and :d2
  and r.parcela > 0
  and r.avulso = 'N'
group by m.moeda
order by m.moeda)sql";

// Every payment is one line, also two alike in every column shown; one that
// names both a supplier and an employee is a line under each. A year of
// payments is a hundred thousand lines: they are read a page at a time by the
// payment dates' index, each half stopping after a page.
QString paidSql()
{
    const auto half = [](const QString &name, const QString &join, int ramo) -> QString {
        return u"(select p.Duplicata, p.coddebito, p.vlpago, p.dtpagamento, p.dtvencimento, "_s + name +
               u", p.historico, "_s + QString::number(ramo) +
               u" ramo\n from contaspagar p force index (ix_contaspagar_pagamento_lista)\n straight_join "_s + join +
               u"\n where p.dtpagamento between :d1 and :d2\n   and "_s +
               cashpages::paymentsAfter(u"dtpagamento"_s, ramo) +
               u"\n order by p.dtpagamento, p.coddebito\n limit :linhas)"_s;
    };
    return u"select * from (\n"_s + half(u"f.fornecedor"_s, u"cadfornec f on f.codfornec = p.codfornec"_s, 1) +
           u"\nunion all\n"_s + half(u"e.nome"_s, u"cadfunc e on e.codfunc = p.codfunc"_s, 2) +
           u") pagas\norder by dtpagamento, coddebito, ramo\nlimit :linhas"_s;
}

const QString kMoney = u"##,##0.00"_s;

} // namespace

TfrmMovPeriodo::TfrmMovPeriodo(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Movimentações do Período"_s);
    qryFaturamento = dataset(u"qryFaturamento"_s);
    qryFaturamento->setShownRows(QStringLiteral("contasreceber"), QStringLiteral("codrec"),
                                 QStringLiteral("r"));
    qryPagas = dataset(u"qryPagas"_s);
    qryPagas->setShowsNoRows(QStringLiteral("valores que o servidor calcula"));
    qryMoedas = dataset(u"qryMoedas"_s);
    qryMoedas->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryFaturamento->setDisplayFormat(u"vlliq"_s, kMoney);
    qryFaturamento->setPaging(kPageRows, {u"dtfaturamento"_s, u"codrec"_s});
    qryPagas->setDisplayFormat(u"vlpago"_s, kMoney);
    qryPagas->setPaging(kPageRows, {u"dtpagamento"_s, u"coddebito"_s, u"ramo"_s});
    std::tie(D1, D2) = addPeriod(u"D1"_s, u"D2"_s, PeriodDefault::Today);
    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    headerLayout()->addStretch(1);
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(u"PageControl1"_s);
    grdFaturamento = new DBGrid;
    grdFaturamento->setObjectName(u"grdFaturamento"_s);
    grdFaturamento->setDataset(qryFaturamento, {gridColumn(u"dtfaturamento"_s, u"Faturamento"_s, 85),
                                                gridColumn(u"dtvencimento"_s, u"Vencimento"_s, 85),
                                                gridColumn(u"codrec"_s, u"Lançamento"_s, 80),
                                                gridColumn(u"numped"_s, u"Pedido"_s, 70),
                                                gridColumn(u"cliente"_s, u"Cliente"_s, 220),
                                                gridColumn(u"moeda_1"_s, u"Forma de Pagamento"_s, 140),
                                                gridColumn(u"vlliq"_s, u"Valor"_s, 90, kMoney),
                                                gridColumn(u"historico"_s, u"Histórico"_s, 200)});
    grdPagas = new DBGrid;
    grdPagas->setObjectName(u"grdPagas"_s);
    grdPagas->setDataset(qryPagas, {gridColumn(u"dtpagamento"_s, u"Pagamento"_s, 85),
                                    gridColumn(u"dtvencimento"_s, u"Vencimento"_s, 85),
                                    gridColumn(u"coddebito"_s, u"Lançamento"_s, 80),
                                    gridColumn(u"fornecedor"_s, u"Fornecedor"_s, 240),
                                    gridColumn(u"vlpago"_s, u"Valor"_s, 90, kMoney),
                                    gridColumn(u"historico"_s, u"Histórico"_s, 220)});
    PageControl1->addTab(grdFaturamento, u"Faturamento"_s);
    PageControl1->addTab(grdPagas, u"Contas Pagas"_s);
    bodyLayout()->insertWidget(0, PageControl1, 1);
    footerLayout()->addWidget(new QLabel(u"Faturamento:"_s, Panel2));
    footerLayout()->addWidget(new QLabel(u"Pagamento:"_s, Panel2));
    footerLayout()->addStretch(1);
    setClientSize(900, 480);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    openWithSearch(btnPesquisar);
    PageControl1->setCurrentWidget(grdPagas);
}

void TfrmMovPeriodo::btnPesquisarClick()
{
    const QVariantMap period{{u"d1"_s, D1->date()}, {u"d2"_s, D2->date()}};
    reopen(qryFaturamento, QString::fromLatin1(kBilled), period);
    reopen(qryPagas, paidSql(), period);
    qryMoedas->Close();
}

void TfrmMovPeriodo::btnImprimirClick()
{
    btnPesquisarClick();
    if (qryFaturamento->IsEmpty() && qryPagas->IsEmpty()) {
        Warn(this, u"Não há informações a serem processadas."_s, titles::Atencao);
        return;
    }
    const QString periodText = u"Período: "_s + D1->typed() + u" a "_s + D2->typed();
    PrintJob job(MatrixPrintProfile(u"Movimentação do Período"_s));
    job.onNewPage([&](int page) {
        job.centred(2, 48, u"Movimentações do Período"_s, Style::Expanded);
        job.centred(3, 48, periodText, Style::Cpi12);
        job.right(3, 100, u"   Página: "_s + QString::number(page) + u" de &page&"_s, Style::Cpi12);
    });
    SeparatorLine = QString(96, u'-');
    constexpr int body = Style::Cpi17;
    int line = 5;
    const auto down = [&](int lines) {
        line += lines;
        if (line > 63) {
            job.newPage();
            line = 5;
        }
    };
    job.open();
    // Condensed letters (7/120 inch), each text a blank short of the next
    // column: 11 letters between the columns ten apart, 41 from column 40 to
    // 70, 27 from 70 to 90. The values end at the page's last column, where
    // their mask ends, and grow to the left up to 14 letters.
    const auto cell = [&](int column, const QVariant &value, int room) {
        job.field(line, column, room, formatPrintValue(value), body);
    };
    const auto amount = [&](const QVariant &figure, int style) {
        job.figure(line, 96, 14, kMoney, printNumber(figure).value_or(0), style, platform::Align::Right);
    };
    // One list: its title, headings once, the rows summed, the total.
    const auto section = [&](const QString &title, const QList<QPair<int, QString>> &headings, const Query &query,
                             const std::function<void(const QueryRows &, int)> &print, const QString &valueField) {
        Money total;
        job.text(line, 1, title, Style::Expanded);
        down(2);
        for (const auto &[column, caption] : headings)
            job.text(line, column, caption, body);
        down(1);
        job.text(line, 1, SeparatorLine);
        down(1);
        const QueryRows rows(query);
        for (int row = 0; row < rows.count(); ++row) {
            print(rows, row);
            total += Money::fromDouble(printNumber(rows.value(row, valueField)).value_or(0));
            down(1);
        }
        job.text(line, 1, SeparatorLine);
        down(1);
        job.text(line, 70, u"Total:"_s, body | Style::Bold);
        amount(QVariant::fromValue(total), body | Style::Bold);
        return total;
    };
    Money billed, paid;
    if (!qryFaturamento->IsEmpty())
        billed = section(u"Faturamento:"_s,
                         {{1, u"Faturamento"_s}, {10, u"Vencimento"_s}, {20, u"Lançamento"_s}, {30, u"Pedido"_s},
                          {40, u"Cliente"_s}, {70, u"Moeda"_s}, {90, u"Valor"_s}},
                         *qryFaturamento,
                         [&](const QueryRows &rows, int row) {
                             cell(1, rows.value(row, u"dtfaturamento"_s), 11);
                             cell(10, rows.value(row, u"dtvencimento"_s), 11);
                             job.figureText(line, 20, 11, rows.value(row, u"codrec"_s).toString(), body);
                             job.figureText(line, 30, 11, rows.value(row, u"numped"_s).toString(), body);
                             job.field(line, 40, 30, rows.value(row, u"cliente"_s).toString(), body);
                             job.field(line, 70, 20, rows.value(row, u"moeda_1"_s).toString(), body);
                             amount(rows.value(row, u"vlliq"_s), body);
                         },
                         u"vlliq"_s);
    down(3);
    if (!qryPagas->IsEmpty())
        paid = section(u"Despesas:"_s,
                       {{1, u"Pagamento"_s}, {10, u"Vencimento"_s}, {20, u"Lançamento"_s}, {30, u"Duplicata"_s},
                        {40, u"Fornecedor"_s}, {90, u"Valor"_s}},
                       *qryPagas,
                       [&](const QueryRows &rows, int row) {
                           cell(1, rows.value(row, u"dtpagamento"_s), 11);
                           cell(10, rows.value(row, u"dtvencimento"_s), 11);
                           job.figureText(line, 20, 11, rows.value(row, u"coddebito"_s).toString(), body);
                           // The bill's number, up to the supplier a blank between: a
                           // number is never cut, one longer prints smaller.
                           job.figureText(line, 30, 13, rows.value(row, u"Duplicata"_s).toString(), body);
                           job.field(line, 40, 30, rows.value(row, u"fornecedor"_s).toString(), body);
                           amount(rows.value(row, u"vlpago"_s), body);
                       },
                       u"vlpago"_s);
    down(1);
    job.text(line, 1, u"Resumo do Faturamento"_s, Style::Cpi12 | Style::Bold);
    down(1);
    reopen(qryMoedas, QString::fromLatin1(kBilledBySpecies),
           {{u"d1"_s, D1->date()}, {u"d2"_s, D2->date()}});
    const QueryRows species(*qryMoedas);
    for (int row = 0; row < species.count(); ++row) {
        down(1);
        cell(1, species.value(row, u"moeda"_s), 54);
        job.figure(line, 40, 14, kMoney, printNumber(species.value(row, u"valor"_s)).value_or(0), body);
    }
    const QList<QPair<QString, Money>> summary{{u"Total Faturamento   :"_s, billed},
                                               {u"Despesas            :"_s, paid},
                                               {u"Resultado do Período:"_s, billed - paid}};
    down(1);
    for (const auto &[caption, value] : summary) {
        down(1);
        job.text(line, 1, caption, Style::Cpi12);
        job.figure(line, 40, 14, kMoney, value, body | Style::Bold);
    }
    job.close(this);
}

TARVELO_REGISTER_WINDOW(TfrmMovPeriodo)

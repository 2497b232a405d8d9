#include "reports/finance/tfrmextratocontasgerenciais.h"

#include "app/logincontext.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/print/printdata.h"
#include "platform/print/printjob.h"
#include "platform/print/roomtext.h"
#include "platform/windowregistry.h"
#include "reports/finance/accounthandoffs.h"

#include <QPushButton>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// The accounts with a receipt or a payment in the period: one part per
// registered account, whose two probes look for a title of that account
// (its code bound) dated in the period, each a seek in the index by account
// and date that stops at the first one found. A probe tied to the account
// row of an outer query walked every title the account had before the
// period; one read of the index skipping from account to account (the
// server's index for group-by) is lost to a whole scan on the next run of
// the prepared statement once another statement has forced another index of
// the titles (MariaDB 10.11).
constexpr auto kAccountCodes = "select codconta from cadcontagerencial order by codconta";
constexpr auto kAccountThatMoved = R"sql(
select cg.* from cadcontagerencial cg
where cg.codconta = :c%1
  and (exists (select 1 from contasreceber cr force index (ix_contasreceber_conta_quitacao)
               where cr.codconta = :c%1 and cr.dtquitacao between :d1 and :d2)
       or exists (select 1 from contaspagar cp force index (ix_contaspagar_conta_pagamento)
                  where cp.codconta = :c%1 and cp.dtpagamento between :d1 and :d2))
)sql";

const QString kMoney = u"##,##0.00"_s;

} // namespace

TfrmExtratoContasGerenciais::TfrmExtratoContasGerenciais(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Extrato de Contas Gerenciais"_s);
    qryLista = dataset(u"qryLista"_s);
    qryLista->setShowsNoRows(QStringLiteral("valores que o servidor calcula"));
    qryLivro = dataset(u"qryLivro"_s);
    qryLivro->setShowsNoRows(QStringLiteral("linhas de várias tabelas unidas"));
    qryFiguras = dataset(u"qryFiguras"_s);
    qryFiguras->setShowsNoRows(QStringLiteral("linhas de várias tabelas unidas"));
    std::tie(d1, d2) = addPeriod(u"d1"_s, u"d2"_s, PeriodDefault::Last30Days);
    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    headerLayout()->addStretch(1);
    DBGrid1 = addGrid(u"DBGrid1"_s, qryLista,
                      {gridColumn(u"codconta"_s, u"Código"_s, 70), gridColumn(u"descricao"_s, u"Descrição"_s, 380)});
    setClientSize(640, 480);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    onRowChosen(DBGrid1, [this] { DBGrid1DblClick(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    openWithSearch(btnPesquisar);
}

void TfrmExtratoContasGerenciais::btnPesquisarClick()
{
    const QVariantMap period{{u"d1"_s, d1->date()}, {u"d2"_s, d2->date()}};
    QStringList parts;
    QVariantMap binds = period;
    const auto codes = sql::rows(kAccountCodes);
    for (codes->First(); !codes->Eof(); codes->Next()) {
        binds.insert(u"c%1"_s.arg(parts.size()), codes->FieldByName(u"codconta"_s).value());
        parts << QString::fromUtf8(kAccountThatMoved).arg(parts.size());
    }
    if (parts.isEmpty())
        parts << u"select cg.* from cadcontagerencial cg where false"_s;
    reopen(qryLista, u"select * from ("_s + parts.join(u"union all"_s) + u") m order by m.descricao"_s, binds);
    reopen(qryFiguras, accountstatement::figuresSql(accountstatement::Scope::AllAccounts), period);
    m_figures = accountstatement::figuresOf(*qryFiguras);
}

void TfrmExtratoContasGerenciais::readLines()
{
    reopen(qryLivro, accountstatement::linesSql(accountstatement::Scope::AllAccounts),
           {{u"d1"_s, d1->date()}, {u"d2"_s, d2->date()}});
}

void TfrmExtratoContasGerenciais::DBGrid1DblClick()
{
    // Nothing to show without an account row.
    if (!qryLista->Active() || qryLista->IsEmpty())
        return;
    OpenWindowWith(windows::TfrmExtratoConta, this,
                   AccountOfStatement{qryLista->FieldByName(u"codconta"_s).value(),
                                      qryLista->FieldByName(u"descricao"_s).AsString(), d1->typed(),
                                      d2->typed()});
}

void TfrmExtratoContasGerenciais::btnImprimirClick()
{
    btnPesquisarClick();
    readLines();
    ShowMessage(QString::number(qryLivro->RecordCount()), this);

    const ListingHeader header{.title = u"Extrato de Contas Gerenciais"_s,
                               .subtitle = u"Período: "_s + d1->typed() + u" a "_s + d2->typed(),
                               .headings = {{1, u"Data"_s},
                                            {10, u"Conta"_s},
                                            {25, u"Origem/Destino"_s},
                                            {50, u"Histórico"_s},
                                            {80, u"Entradas"_s},
                                            {90, u"Saídas"_s}}};
    PrintJob job(MatrixPrintProfile(u"Extrato de Contas Gerenciais"_s));
    job.onNewPage([&](int page) { PrintListingHeader(job, page, header); });
    job.open();
    job.setLine(6);
    constexpr int body = Style::Cpi17;
    const QueryRows rows(*qryLivro);
    for (int row = 0; row < rows.count(); ++row) {
        const int line = job.line();
        job.text(line, 1, formatPrintValue(rows.value(row, u"data"_s)), body);
        // The account stops short of the origin at column 25: 21 letters at 17 cpi.
        job.field(line, 10, 21, rows.value(row, u"conta"_s).toString(), body);
        job.field(line, 25, 25, rows.value(row, u"origem_destino"_s).toString(), body);
        job.field(line, 50, 30, rows.value(row, u"historico"_s).toString(), body);
        job.figure(line, 80, 14, kMoney, rows.value(row, u"entrada"_s).toDouble(), body);
        job.figure(line, 90, 10, kMoney, rows.value(row, u"saida"_s).toDouble(), body);
        job.advance();
    }
    job.text(job.line(), 1, SeparatorLine);
    job.advance(2);
    const accountstatement::Figures &f = m_figures;
    for (const auto &[caption, value] : {std::pair{u"Saldo Anterior: "_s, f.anterior},
                                         std::pair{u"Entradas      : "_s, f.totalEntradas()},
                                         std::pair{u"Saídas        : "_s, f.totalSaidas()},
                                         std::pair{u"Saldo Atual   : "_s, f.saldoAtual()}}) {
        job.text(job.line(), 1, caption, body);
        job.figure(job.line(), 20, 14, kMoney, value, body);
        job.advance();
    }
    job.close(this);
}

TARVELO_REGISTER_WINDOW(TfrmExtratoContasGerenciais)

#include "reports/stock/tfrmrelfabricacao.h"

#include "app/logincontext.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/numbers/format.h"
#include "platform/print/printjob.h"

#include <QPushButton>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// What saved sheets made: one still open, or left open by a workstation
// that stopped, made nothing yet.
constexpr auto kMade = R"sql(
select producao.dtproducao, producaoitens.codprod, cadprod.descricao, producaoitens.qt, producaoitens.coditem,
       producaoitens.codproducao, producao.usuario
from producao
join producaoitens on producaoitens.codproducao = producao.codproducao
join cadprod on cadprod.codprod = producaoitens.codprod
where producaoitens.qt > 0
  and producao.EstoqueFisico is not null
  and producao.dtproducao between :d1 and :d2
order by producao.dtproducao, producaoitens.coditem
)sql";

constexpr int kFirst = 6;
constexpr int kLast = 63;

} // namespace

TfrmRelFabricacao::TfrmRelFabricacao(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Relatório de Fabricações"_s);
    qryFabricacao = dataset(u"qryFabricacao"_s);
    qryFabricacao->setShownRows(QStringLiteral("producaoitens"), QStringLiteral("coditem"));
    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    std::tie(d1, d2) = addPeriod(u"d1"_s, u"d2"_s, PeriodDefault::MonthToDate);
    headerLayout()->addStretch(1);
    DBGrid1 = addGrid(u"DBGrid1"_s, qryFabricacao,
                      {gridColumn(u"dtproducao"_s, u"Data"_s, 90), gridColumn(u"codprod"_s, u"Cód.Prod."_s, 80),
                       gridColumn(u"descricao"_s, u"Descrição"_s, 300), gridColumn(u"qt"_s, u"Qtde"_s, 80),
                       gridColumn(u"usuario"_s, u"Usuário"_s, 120)});
    setClientSize(760, 480);
    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    openWithSearch(btnPesquisar);
}

void TfrmRelFabricacao::btnPesquisarClick()
{
    reopen(qryFabricacao, QString::fromLatin1(kMade), {{u"d1"_s, d1->date()}, {u"d2"_s, d2->date()}});
}

void TfrmRelFabricacao::btnImprimirClick()
{
    btnPesquisarClick();
    const QString period = u"Período: "_s + d1->text() + u" a "_s + d2->text();
    PrintJob job(MatrixPrintProfile(u"Relatório de Fabricação"_s));
    job.onNewPage([&job, period](int page) {
        job.centred(1, 48, u"Relatório de Fabricações"_s, Style::Expanded);
        job.centred(2, 48, period, Style::Cpi12);
        job.right(1, 96, u"Página: %1 de &page&"_s.arg(page), Style::Cpi17);
        job.right(2, 96, u"Impresso em: "_s + job.now().toString(u"dd/MM/yyyy hh:mm:ss"_s), Style::Cpi17);
        job.right(3, 96, u"Impresso por: "_s + CurrentLogin, Style::Cpi17);
        job.text(4, 1, u"Data"_s, Style::Cpi17);
        job.text(4, 15, u"Código"_s, Style::Cpi17);
        job.text(4, 25, u"Descrição"_s, Style::Cpi17);
        job.text(4, 58, u"Qtde"_s, Style::Cpi17);
        job.text(4, 70, u"Usuário"_s, Style::Cpi17);
        job.text(4, 88, u"Cod.Produção"_s, Style::Cpi17);
        job.text(5, 1, SeparatorLine);
    });
    job.open();
    job.setLine(kFirst);
    for (qryFabricacao->First(); !qryFabricacao->Eof(); qryFabricacao->Next()) {
        const int line = job.line();
        const auto field = [this](const char *name) { return qryFabricacao->FieldByName(QString::fromLatin1(name)); };
        // Condensed letters (7/120 inch) on columns of 12 cpi: each text up to
        // the next, a blank between, the last to the page's last column. The
        // quantity ends at 60 in 12 letters, smaller where it is longer: at
        // 20 cpi they hold the largest quantity the field keeps with its three
        // decimals, "123456789,125". The description, a text, gives up its
        // last letters to it: 38 of the 40 it may have, cut with its mark.
        job.field(line, 1, 10, field("dtproducao").AsDate().toString(u"dd/MM/yyyy"_s), Style::Cpi17);
        job.codeText(line, 15, 13, field("codprod").AsString(), Style::Cpi17);
        job.field(line, 25, 38, field("descricao").AsString().left(40), Style::Cpi17);
        job.figureText(line, 60, 12, FloatToStr(field("qt").AsFloat()), Style::Cpi17, Align::Right);
        job.field(line, 70, 27, field("usuario").AsString(), Style::Cpi17);
        job.codeText(line, 90, 10, field("codproducao").AsString(), Style::Cpi17);
        if (line + 1 > kLast) {
            job.newPage();
            job.setLine(kFirst);
        } else {
            job.setLine(line + 1);
        }
    }
    qryFabricacao->First();
    job.close(this);
}

TARVELO_REGISTER_WINDOW(TfrmRelFabricacao)

/*
 * Lists customers by the date of their last visit, as a grid with a details page, and previews
 * them as a landscape report. The window opens with those whose last visit was yesterday or
 * earlier. The search button takes the two typed dates or, if either is blank, tells the user and
 * lists those without a visit for more than 90 days. All three cases run the same query on the
 * inherited qryLista with different limits, and the report prints whatever that dataset holds.
 */
#include "reports/customers/tfrmrelatorioclientessemmovimentacao.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"

#include <QPushButton>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Read through the index of the last visit, in its order. A customer never
// visited (a null date) is never listed.
constexpr auto kCustomers = R"sql(
select c.dtultvisita, c.dtprimeiroservico, c.codcli, c.cliente, c.endereco, c.bairro, c.cidade, c.uf, c.cep,
       c.tel1, c.tel2, c.tel3, c.cpf, c.dtcadastro, c.dtnascimento
from cadcliente c force index (ix_cadcliente_ultvisita)
where c.dtultvisita between :de and :ate
order by c.dtultvisita, c.cliente, c.codcli
)sql";

} // namespace

TfrmRelatorioClientesSemMovimentacao::TfrmRelatorioClientesSemMovimentacao(QWidget *owner)
    : CustomerCardsWindow(owner)
{
    setWindowTitle(u"Relatório de Clientes sem Movimentação"_s);
    // Creates the inherited buttons and this window's own search button, all of which must exist
    // before the click handlers are connected below.
    createParts({&btnAnterior, &btnProximo, &btnImprimir, &btnSair}, btnPesquisa, u"btnPesquisa"_s,
                u"Pesquisa"_s, u"Digite um intervalo de datas:"_s);
    createGrid({gridColumn(u"dtultvisita"_s, u"Dt.Últ.Visita"_s, 90),
                gridColumn(u"dtprimeiroservico"_s, u"1º Serviço"_s, 90), gridColumn(u"codcli"_s, u"Código"_s, 60),
                gridColumn(u"cliente"_s, u"Cliente"_s, 240), gridColumn(u"endereco"_s, u"Endereço"_s, 200),
                gridColumn(u"bairro"_s, u"Bairro"_s, 140), gridColumn(u"cidade"_s, u"Cidade"_s, 140),
                gridColumn(u"uf"_s, u"UF"_s, 30), gridColumn(u"cep"_s, u"CEP"_s, 80),
                gridColumn(u"tel1"_s, u"Telefone1"_s, 100), gridColumn(u"tel2"_s, u"Telefone2"_s, 100),
                gridColumn(u"tel3"_s, u"Telefone3"_s, 100)});
    // The details page also shows cpf, dtcadastro and dtnascimento, which the grid leaves out;
    // they are in the select for its sake.
    createDetails({{"edtCodigo", u"Código:"_s, u"codcli"_s},
                   {"edtCliente", u"Cliente:"_s, u"cliente"_s},
                   {"edtEndereco", u"Endereço:"_s, u"endereco"_s},
                   {"edtBairro", u"Bairro:"_s, u"bairro"_s},
                   {"edtCidade", u"Cidade:"_s, u"cidade"_s},
                   {"edtUF", u"UF"_s, u"uf"_s},
                   {"edtCep", u"Cep:"_s, u"cep"_s},
                   {"edtCpf", u"Cpf:"_s, u"cpf"_s},
                   {"edtTelefone1", u"Telefone1:"_s, u"tel1"_s},
                   {"edtTelefone2", u"Telefone2:"_s, u"tel2"_s},
                   {"edtTelefone3", u"Telefone3:"_s, u"tel3"_s},
                   {"edtDtCadastro", u"Dt.Cadastro:"_s, u"dtcadastro"_s},
                   {"edtDtNascimento", u"Dt.Nascimento:"_s, u"dtnascimento"_s},
                   {"edtDtUltVisita", u"Dt.Últ.Visita:"_s, u"dtultvisita"_s}});
    setClientSize(1000, 600);

    onClick(btnPesquisa, [this] { btnPesquisaClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    // Before today, and more than 90 days before it, count from the server's day.
    reopen(qryLista, QString::fromUtf8(kCustomers),
           {{u"de"_s, QDate(1, 1, 1)}, {u"ate"_s, ServerClock::today().addDays(-1)}});
}

void TfrmRelatorioClientesSemMovimentacao::btnPesquisaClick()
{
    // What typed gives for a date edit left untouched: the two slashes of the mask with blanks for
    // the digits. The comparison is exact, so the number of blanks must follow the mask. A
    // half-typed date differs from it and goes on to the search by dates.
    const QString empty = u"  /  /    "_s;
    if (MaskEdit1->typed() == empty || MaskEdit2->typed() == empty) {
        MessageBox(this, {.text = u"Um dos campos de data não está preenchido, então irei mostrar dos sem "
                                  u"movimentação há mais de 90 dias"_s,
                          .title = titles::Atencao,
                          .icon = Icon::Information,
                          .buttons = Button::Ok});
        // The range includes both ends, so the upper limit is 91 days back to mean more than 90.
        // If today is day 200, the last day let in is 109; a visit on day 110, exactly 90 days
        // ago, stays out. The first day of year 1 leaves the lower end open in practice.
        reopen(qryLista, QString::fromUtf8(kCustomers),
               {{u"de"_s, QDate(1, 1, 1)}, {u"ate"_s, ServerClock::today().addDays(-91)}});
        return;
    }
    // Both typed days count. A first date later than the second makes an empty range and lists
    // nobody.
    reopen(qryLista, QString::fromUtf8(kCustomers), {{u"de"_s, MaskEdit1->date()}, {u"ate"_s, MaskEdit2->date()}});
}

// Lays each customer out as a block of three lines instead of a table row, each entry with its
// label, column, format, alignment and width. Rows are not set here; the caller attaches them.
GraphicReport TfrmRelatorioClientesSemMovimentacao::report() const
{
    GraphicReport rv;
    rv.title = u"Relatório de Clientes Sem Movimentações"_s;
    rv.landscape = true;
    // An expression the report works out for itself, which is why the fixed words carry their own
    // quotes and are joined to the page counters with plus signs.
    rv.headerRight = {u"'Página '+Report.CurrentPage+' de '+Report.TotalPages"_s};
    // The phones and the postal code are numbers: never shortened.
    rv.moreLines = {
        {{u"Código:"_s, u"codcli"_s, {}, Qt::AlignLeft, 10},
         {u"Cliente:"_s, u"cliente"_s, {}, Qt::AlignLeft, 50},
         {u"Telefone  1:"_s, u"tel1"_s, {}, Qt::AlignLeft, 22, {}, false, ReportValue::Number},
         {u"Primeiro   Serviço:"_s, u"dtprimeiroservico"_s, u"dd/MM/yyyy"_s, Qt::AlignLeft, 30}},
        {{u"Endereço:"_s, u"endereco"_s, {}, Qt::AlignLeft, 40},
         {u"CEP:"_s, u"cep"_s, {}, Qt::AlignLeft, 12, {}, false, ReportValue::Number},
         {u"UF:"_s, u"uf"_s, {}, Qt::AlignLeft, 8},
         {u"Telefone  2:"_s, u"tel2"_s, {}, Qt::AlignLeft, 22, {}, false, ReportValue::Number},
         {u"Último   Serviço:"_s, u"dtultvisita"_s, u"dd/MM/yyyy"_s, Qt::AlignLeft, 30}},
        {{u"Cidade:"_s, u"cidade"_s, {}, Qt::AlignLeft, 30},
         {u"Bairro:"_s, u"bairro"_s, {}, Qt::AlignLeft, 30},
         {u"Telefone  3:"_s, u"tel3"_s, {}, Qt::AlignLeft, 22, {}, false, ReportValue::Number}},
    };
    rv.rowRule = true;
    return rv;
}

void TfrmRelatorioClientesSemMovimentacao::btnImprimirClick()
{
    // The report points at the rows without owning them, so both stay local to this method until
    // the preview is closed. No new search is made: the preview shows the list as it was last
    // filled.
    GraphicReport rv = report();
    const QueryRows rows(*qryLista);
    rv.rows = &rows;
    rv.preview(this);
}

TARVELO_REGISTER_WINDOW(TfrmRelatorioClientesSemMovimentacao)

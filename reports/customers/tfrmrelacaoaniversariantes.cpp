/*
 * Lists customers by birthday within a range of days of the year, as a grid with a details page,
 * and previews the list as a landscape report. The search turns the two typed dates into day keys,
 * puts the matching condition into the query and reopens the inherited qryLista. Grid, details and
 * report all read that one dataset, so a column they name must be in the select of kCustomers.
 */
#include "reports/customers/tfrmrelacaoaniversariantes.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"

#include <QPushButton>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// %1: the days of the year of the range.
constexpr auto kCustomers = R"sql(
select codcli, cliente, endereco, bairro, cidade, uf, cep, cpf, tel1, tel2, tel3, dtcadastro, dtnascimento,
       dtultvisita, dtprimeiroservico, obs
from cadcliente
where %1
order by dtnascimento, cliente, codcli
)sql";

} // namespace

TfrmRelacaoAniversariantes::TfrmRelacaoAniversariantes(QWidget *owner) : CustomerCardsWindow(owner)
{
    setWindowTitle(u"Relação de Aniversariantes"_s);
    // The base class creates the shared buttons through these addresses, and this window's own
    // search button with them, so the connections further down must come after this call. The last
    // argument, a prompt in the sister window, is left empty here.
    createParts({&btnImprimir, &btnSair, &btnAnterior, &btnProximo}, btnPesquisar, u"btnPesquisar"_s,
                u"Pesquisar"_s, QString());
    // Every column of the list, titled as the details page labels it.
    createGrid({gridColumn(u"codcli"_s, u"Código"_s, 60), gridColumn(u"cliente"_s, u"Cliente"_s, 240),
                gridColumn(u"endereco"_s, u"Endereço"_s, 200), gridColumn(u"bairro"_s, u"Bairro"_s, 130),
                gridColumn(u"cidade"_s, u"Cidade"_s, 130), gridColumn(u"uf"_s, u"UF"_s, 35),
                gridColumn(u"cep"_s, u"Cep"_s, 80), gridColumn(u"cpf"_s, u"CPF"_s, 110),
                gridColumn(u"tel1"_s, u"Telefone1"_s, 100), gridColumn(u"tel2"_s, u"Telefone2"_s, 100),
                gridColumn(u"tel3"_s, u"Telefone3"_s, 100), gridColumn(u"dtcadastro"_s, u"Dt.Cadastro"_s, 90),
                gridColumn(u"dtnascimento"_s, u"Dt.Nascimento"_s, 100),
                gridColumn(u"dtultvisita"_s, u"Dt.Últ.Visita"_s, 95),
                gridColumn(u"dtprimeiroservico"_s, u"Dt.Primeiro Servico"_s, 130),
                gridColumn(u"obs"_s, u"Obs"_s, 200)});
    // Each entry gives the edit's object name, its label and the column it shows.
    createDetails({{"edtCodigo", u"Código:"_s, u"codcli"_s},
                   {"edtCliente", u"Cliente:"_s, u"cliente"_s},
                   {"edtEndereco", u"Endereço:"_s, u"endereco"_s},
                   {"edtBairro", u"Bairro:"_s, u"bairro"_s},
                   {"edtCidade", u"Cidade:"_s, u"cidade"_s},
                   {"edtUF", u"UF"_s, u"uf"_s},
                   {"edtCep", u"Cep:"_s, u"cep"_s},
                   {"edtTelefone1", u"Telefone1:"_s, u"tel1"_s},
                   {"edtTelefone2", u"Telefone2:"_s, u"tel2"_s},
                   {"edtTelefone3", u"Telefone3:"_s, u"tel3"_s},
                   {"edtDtCadastro", u"Dt.Cadastro:"_s, u"dtcadastro"_s},
                   {"edtDtNascimento", u"Dt.Nascimento:"_s, u"dtnascimento"_s},
                   {"edtDtUltVisita", u"Dt.Últ.Visita:"_s, u"dtultvisita"_s},
                   {"edtDtPrimeiroServico", u"Dt.Primeiro Servico:"_s, u"dtprimeiroservico"_s}});
    setClientSize(1000, 600);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
}

void TfrmRelacaoAniversariantes::btnPesquisarClick()
{
    // A key comes back empty when the text gives no day and month. It is held as an optional so
    // that a missing key can't be mistaken for a number.
    const std::optional<int> from = customers::birthdayKey(MaskEdit1->typed());
    const std::optional<int> to = customers::birthdayKey(MaskEdit2->typed());
    if (!from || !to) {
        // The focus goes to the first date at fault: the second edit when only that one failed,
        // the first edit when it failed or when both did. The list keeps its previous rows.
        Warn(this, u"Digite o dia e o mês das duas datas."_s, titles::Atencao);
        (from ? MaskEdit2 : MaskEdit1)->setFocus();
        return;
    }
    // The condition is built from the column and both keys, and the same keys are bound as :de and
    // :ate, so the two must come from the same pair. Rows are ordered by the full birth date, year
    // included: a customer born in December 1960 comes before one born in January 1985.
    reopen(qryLista, QString::fromUtf8(kCustomers).arg(customers::birthdayCondition(u"dtnascimento"_s, *from, *to)),
           {{u"de"_s, *from}, {u"ate"_s, *to}});
}

// Describes only title and columns; the rows are attached by the caller, which has to do so before
// the preview.
GraphicReport TfrmRelacaoAniversariantes::report() const
{
    GraphicReport rv;
    rv.title = u"Relação de Aniversariantes"_s;
    rv.landscape = true;
    // The phones are numbers: never shortened, their columns as wide as the
    // longest.
    rv.columns = {{u"Código"_s, u"codcli"_s, {}, Qt::AlignRight, 9},
                  {u"Cliente"_s, u"cliente"_s, {}, Qt::AlignLeft, 34},
                  {u"Endereço"_s, u"endereco"_s, {}, Qt::AlignLeft, 26},
                  {u"Bairro"_s, u"bairro"_s, {}, Qt::AlignLeft, 18},
                  {u"Cidade"_s, u"cidade"_s, {}, Qt::AlignLeft, 18},
                  {u"Fone1"_s, u"tel1"_s, {}, Qt::AlignLeft, 13, {}, false, ReportValue::Number},
                  {u"Fone2"_s, u"tel2"_s, {}, Qt::AlignLeft, 13, {}, false, ReportValue::Number},
                  {u"Fone3"_s, u"tel3"_s, {}, Qt::AlignLeft, 13, {}, false, ReportValue::Number},
                  {u"Dt. Nacimento"_s, u"dtnascimento"_s, u"dd/MM/yyyy"_s, Qt::AlignRight, 17}};
    return rv;
}

void TfrmRelacaoAniversariantes::btnImprimirClick()
{
    // Prints what the list holds now, without searching again. The report keeps just a pointer to
    // the rows, so they are a local that lives until the preview returns.
    GraphicReport rv = report();
    const QueryRows rows(*qryLista);
    rv.rows = &rows;
    rv.preview(this);
}

TARVELO_REGISTER_WINDOW(TfrmRelacaoAniversariantes)

#include "reports/receivables/tfrmrelcustodia.h"

#include "app/chequestates.h"
#include "app/windownames.h"

namespace {

// The document shown is the CPF unless the stored CPF is only its mask's
// punctuation (it starts with a point), then the CNPJ. A batch's bank missing
// from the list of banks still shows its cheques.
constexpr auto kCheques = R"sql(
select cr.StatusCH, cr.numcheque, cr.numbanco, cr.vlliq, cr.dtquitacao, b.DtCustodia,
       cr.dtvencimento, c.codcli, c.cliente,
       if(left(trim(c.cpf), 1) <> '.', c.cpf, c.cnpj) cpfcnpj,
       b.NumBanco bco_custodia, b.Agencia, b.ContaCorrente, b.Usuario, b.CodCustodia lote,
       bb.banco
from custodia b
join contasreceber cr on cr.CodCustodia = b.CodCustodia
join cadcliente c on c.codcli = cr.codcli
left join bancos bb on bb.codbanco = b.NumBanco
where cr.StatusCH = :estado
  and b.DtCustodia between :d1 and :d2%1
order by b.CodCustodia, cr.codrec
)sql";

constexpr auto kTotals = R"sql(
select count(*) qtde, ifnull(sum(cr.vlliq), 0) total
from custodia b
join contasreceber cr on cr.CodCustodia = b.CodCustodia
join cadcliente c on c.codcli = cr.codcli
where cr.StatusCH = :estado
  and b.DtCustodia between :d1 and :d2%1
)sql";

const ChequeBatchReport::Kind kCustody{
    .caption = QStringLiteral("Relação de Custódias"),
    .printTitle = QStringLiteral("Relação de Custódia"),
    .list = kCheques,
    .totals = kTotals,
    .bankCondition = "\n  and b.NumBanco = :banco",
    .dateField = QStringLiteral("DtCustodia"),
    .bankField = QStringLiteral("bco_custodia"),
    .dateCaption = QStringLiteral("Dt Custódia"),
    .bankCaption = QStringLiteral("Bco Custódia"),
    .codeLine = QStringLiteral("Cód. Custódia: "),
    .dateLine = QStringLiteral("Dt.Custódia: "),
    .state = chequestate::InCustody,
};

} // namespace

TfrmRelCustodia::TfrmRelCustodia(QWidget *owner) : ChequeBatchReport(kCustody, owner) {}

TARVELO_REGISTER_WINDOW(TfrmRelCustodia)

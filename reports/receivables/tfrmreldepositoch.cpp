/*
 * Lists the cheques that are still in the deposited state, grouped by deposit batch. The file
 * holds only data: two SQL texts, captions and field names gathered in one description, which the
 * constructor hands to ChequeBatchReport. The class adds no behaviour of its own.
 */
#include "reports/receivables/tfrmreldepositoch.h"

#include "app/chequestates.h"
#include "app/windownames.h"

namespace {

// As the custody report, over the deposit batches.
constexpr auto kCheques = R"sql(
select cr.StatusCH, cr.numcheque, cr.numbanco, cr.vlliq, cr.dtquitacao, b.Dtdeposito,
       cr.dtvencimento, c.codcli, c.cliente,
       if(left(trim(c.cpf), 1) <> '.', c.cpf, c.cnpj) cpfcnpj,
       b.NumBanco bco_deposito, b.Agencia, b.ContaCorrente, b.Usuario, b.CodDeposito lote,
       bb.banco
from deposito b
join contasreceber cr on cr.CodDeposito = b.CodDeposito
join cadcliente c on c.codcli = cr.codcli
left join bancos bb on bb.codbanco = b.NumBanco
where cr.StatusCH = :estado
  and b.DtDeposito between :d1 and :d2%1
order by b.CodDeposito, cr.codrec
)sql";

// Repeats the joins and conditions of kCheques, so count and sum cover the same cheques. With none
// found, ifnull turns the null sum into 0.
constexpr auto kTotals = R"sql(
select count(*) qtde, ifnull(sum(cr.vlliq), 0) total
from deposito b
join contasreceber cr on cr.CodDeposito = b.CodDeposito
join cadcliente c on c.codcli = cr.codcli
where cr.StatusCH = :estado
  and b.DtDeposito between :d1 and :d2%1
)sql";

// The date and bank fields must name columns that kCheques selects. The bank condition opens with
// "and" because it continues the where clause at %1.
const ChequeBatchReport::Kind kDeposit{
    .caption = QStringLiteral("Relatório de Depósitos de Cheques"),
    .printTitle = QStringLiteral("Relação de Cheques Depositados"),
    .list = kCheques,
    .totals = kTotals,
    .bankCondition = "\n  and b.NumBanco = :banco",
    .dateField = QStringLiteral("Dtdeposito"),
    .bankField = QStringLiteral("bco_deposito"),
    .dateCaption = QStringLiteral("Dt Depósito"),
    .bankCaption = QStringLiteral("Bco Depósito"),
    .codeLine = QStringLiteral("Cód. Depósito: "),
    .dateLine = QStringLiteral("Dt.Depósito: "),
    .state = chequestate::Deposited,
};

} // namespace

TfrmRelDepositoCH::TfrmRelDepositoCH(QWidget *owner) : ChequeBatchReport(kDeposit, owner) {}

TARVELO_REGISTER_WINDOW(TfrmRelDepositoCH)

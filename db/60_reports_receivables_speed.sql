-- What the receivables and cheque reports read a year of titles through.
--
-- The suppliers' titles paid with cheques are listed by supplier a page at a
-- time: each supplier's titles with the payment and the species, so that the
-- page's keys are found and sorted without reading the titles' rows.
alter table contaspagar
    add index if not exists ix_contaspagar_fornecedor_pago (codfornec, dtpagamento, moeda);

-- A year of receivable titles is hundreds of thousands. The lists by billing
-- date, due date and settlement date pick their titles a page at a time, in
-- the date's and the title's order, from the first three indexes alone: each
-- holds the date and the title's number first (the lists' order), then every
-- column the lists pick the titles by, so that only the page's own titles
-- are read from the table. The same indexes give the totals of the species
-- and settled lists. The card totals read only the card species' titles of
-- the period, through the last two, which begin with the species.
alter table contasreceber
    add index if not exists ix_contasreceber_faturamento_titulos
        (dtfaturamento, codrec, moeda, moedaorig, FormaPag, codcli, dtquitacao, vlliq, numerodocumento,
         autorizacao),
    add index if not exists ix_contasreceber_vencimento_cartoes
        (dtvencimento, codrec, moeda, codcli, dtquitacao, numerodocumento, autorizacao),
    add index if not exists ix_contasreceber_quitacao_titulos (dtquitacao, codrec, codcli, moedaorig, vlliq),
    add index if not exists ix_contasreceber_cartao_faturamento
        (moeda, dtfaturamento, codcli, dtquitacao, txadministrativa, vlliq, numerodocumento, autorizacao),
    add index if not exists ix_contasreceber_cartao_vencimento
        (moeda, dtvencimento, codcli, dtquitacao, txadministrativa, vlliq, numerodocumento, autorizacao);

-- What the receivables and cheque reports look titles up by.
--
-- ix_contasreceber_dtfaturamento: the titles billed on a day or in a period
-- (the cash desk's receipts of a day, the titles by payment species, the
-- card titles and the receivables by salesperson by billing date), in
-- billing date order and then by key, as the lists read them a page at a time.
--
-- The cheques of the custody and deposit batches and the cheques returned in
-- a period: each index holds every column of the title those reports show,
-- so a year of batches reads the index alone and never the titles' rows. The
-- custody and deposit ones take the place of the batch keys alone.
alter table contasreceber
    add index if not exists ix_contasreceber_dtfaturamento (dtfaturamento),
    add index if not exists ix_contasreceber_chcustodia
        (CodCustodia, StatusCH, codcli, dtvencimento, vlliq, numbanco, numcheque, dtquitacao),
    add index if not exists ix_contasreceber_chdeposito
        (CodDeposito, StatusCH, codcli, dtvencimento, vlliq, numbanco, numcheque, dtquitacao),
    add index if not exists ix_contasreceber_chdevolvido
        (DtDevolucao, StatusCH, codcli, vlliq, numbanco, numcheque, UsuarioDevolucao),
    drop index if exists ix_contasreceber_codcustodia,
    drop index if exists ix_contasreceber_coddeposito;

-- What the receivables and cheque reports look titles up by.
--
-- ix_contasreceber_dtfaturamento: the titles billed on a day or in a period
-- (the cash desk's receipts of a day, the titles by payment species, the
-- card titles and the receivables by salesperson by billing date), in
-- billing date order and then by key, as the lists read them a page at a time.
--
-- ix_contasreceber_devolucao: the cheques the bank returned in a period.
alter table contasreceber
    add index if not exists ix_contasreceber_dtfaturamento (dtfaturamento),
    add index if not exists ix_contasreceber_devolucao (DtDevolucao, StatusCH);

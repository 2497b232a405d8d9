-- The cheques of the custody and deposit batches and the cheques returned in
-- a period: each index holds every column of the title those reports show,
-- so a year of batches reads the index alone and never the titles' rows. The
-- custody and deposit ones take the place of the batch keys alone, and the
-- returned cheques' one that of ix_contasreceber_devolucao.
alter table contasreceber
    add index if not exists ix_contasreceber_chcustodia
        (CodCustodia, StatusCH, codcli, dtvencimento, vlliq, numbanco, numcheque, dtquitacao),
    add index if not exists ix_contasreceber_chdeposito
        (CodDeposito, StatusCH, codcli, dtvencimento, vlliq, numbanco, numcheque, dtquitacao),
    add index if not exists ix_contasreceber_chdevolvido
        (DtDevolucao, StatusCH, codcli, vlliq, numbanco, numcheque, UsuarioDevolucao),
    drop index if exists ix_contasreceber_codcustodia,
    drop index if exists ix_contasreceber_coddeposito,
    drop index if exists ix_contasreceber_devolucao;

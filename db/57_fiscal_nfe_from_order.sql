-- An invoice number is held once per series and model among the invoices not
-- cancelled: a cancelled invoice gives its number up, a valid one never
-- shares it (a counter set back by hand, an order's number cleared and the
-- order invoiced again). The key reads the number only while the invoice is
-- valid; a row without a model (the invoices printed on forms, typed service
-- and Serie D numbers) is never compared, as a null never equals another.
alter table nfsaidas add column if not exists
    NumNotaValida int as (if(dtcancel is null, numnota, null)) persistent;
create unique index if not exists ux_nfsaidas_numero_valido on nfsaidas (NumNotaValida, serie, modelo);

-- The payment rows of an NF-e made from an order, for the outside issuer
-- program: one row per invoice, read back by nothing in this system.
create table if not exists nfparcelamento (
    codparcelamento int not null auto_increment,
    NumNota int,
    NumPed bigint,
    NumTransSaida int,
    DtVencimento date,
    Parcela int,
    VlParcela double,
    indPag int,
    indPagDescricao varchar(20),
    tPag int,
    tPagDescricao varchar(20),
    primary key (codparcelamento),
    key ix_nfparcelamento_numtranssaida (NumTransSaida),
    key ix_nfparcelamento_numped (NumPed)
) engine=InnoDB;

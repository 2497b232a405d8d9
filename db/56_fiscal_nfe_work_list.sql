-- The invoices a workstation has chosen for the NF-e issuer program. Each
-- workstation keeps its own list (estacao) and empties only its own, so two
-- clerks preparing invoices at once never remove each other's choices; a
-- number is on one workstation's list once.
create table if not exists notas_nfe (
    numnota int,
    numtranssaida int,
    estacao varchar(64) not null default '',
    unique key ix_notas_nfe_estacao (estacao, numnota),
    key ix_notas_nfe_numtranssaida (numtranssaida)
) engine=InnoDB;

-- The listing of the NF-e generator reads a period's invoices of a series.
create index if not exists ix_nfsaidas_serie on nfsaidas (serie, dtemissao);

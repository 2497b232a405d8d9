-- What a production order uses of the unfinished products already assembled
-- in the stock, when its generation was asked to use them ("Deseja aproveitar
-- o estoque de produtos inacabados já montados da loja?"): one row per
-- unfinished product. The pieces are taken out of its physical stock when the
-- order starts, with their raw-material history row, and until then they are
-- held for this order, so that another lot does not count on them too.
create table if not exists itensosaproveitados (
    codos int not null,
    codprodi int not null,
    qt double not null,
    primary key (codos, codprodi),
    key ix_itensosaproveitados_codprodi (codprodi)
) engine=InnoDB;

-- The last-sale date of a product and the last-visit date of a customer that
-- a document still being typed stamped, each with the date it held before:
-- a document dropped before its Save gives the date back, so that no product
-- or customer is left dated by a sale that never happened.
create table if not exists pedidocarimbo (
    numped bigint not null,
    tabela char(1) not null, -- 'P' cadprod.dtultvenda, 'C' cadcliente.dtultvisita
    codigo bigint not null,
    anterior date null,
    primary key (numped, tabela, codigo),
    key ix_pedidocarimbo_codigo (tabela, codigo)
) engine=InnoDB;

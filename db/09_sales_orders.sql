-- The sales order screen: the stock movement log its Save writes, and the
-- indexes the screen and its searches look orders and titles up by.

-- The one log of product stock movements: one row per movement of one product
-- (tipo 'PN' put on an order, 'EN' taken off one, 'SP' billed at the cash desk,
-- 'SD' returned to a supplier, 'EM' received, 'EI'/'SI' inventory in/out).
-- It follows cadprod.qtestoque but is never used to compute it. The document
-- columns that do not apply to a movement stay null.
create table if not exists extratoitens (
    codextrato bigint not null auto_increment,
    codprod int,
    qt double,
    tipo char(2),
    numped bigint,
    numnota int,
    numinvent int,
    codcli int,
    codfornec bigint,
    codusur int,
    usuario varchar(30),
    dtmov date,
    hora time,
    primary key (codextrato),
    -- what an order moved, product by product
    key ix_extratoitens_numped (numped, codprod),
    -- a product's history over a period
    key ix_extratoitens_codprod (codprod, dtmov),
    key ix_extratoitens_dtmov (dtmov, tipo),
    key ix_extratoitens_numnota (numnota, codfornec),
    key ix_extratoitens_numinvent (numinvent)
) engine=InnoDB;

-- Counted orders of a period (the order search, lists and reports).
create index if not exists ix_pedido_estatistica on pedido (Estatistica, status, dtpedido);
create index if not exists ix_pedido_estatistica_fatura on pedido (Estatistica, dtfatura);

-- The pending title of an order (installment 0).
create index if not exists ix_contasreceber_parcela on contasreceber (numped, parcela);

-- A customer's open and overdue titles; takes the place of the index on
-- (codcli, dtquitacao), of which it is the longer form.
create index if not exists ix_contasreceber_aberto on contasreceber (codcli, dtquitacao, dtvencimento);
drop index if exists ix_contasreceber_codcli on contasreceber;

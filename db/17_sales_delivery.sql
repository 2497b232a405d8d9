-- Following orders to delivery, the warranty renewal calls and the commission
-- paid on settled titles: the dates these lists search by.

-- Orders by their expected and actual delivery dates.
create index if not exists ix_pedido_dtprevisao on pedido (dtprevisao);
create index if not exists ix_pedido_dtentrega on pedido (DtEntrega);

-- Order lines by the day their warranty falls due.
create index if not exists ix_pedidoitens_dtprevtroca on pedidoitens (dtprevtroca);

-- A salesperson's settled titles whose commission is still to be paid.
create index if not exists ix_contasreceber_comissao
    on contasreceber (CodVendedor, dtpagcomissao, dtquitacao);

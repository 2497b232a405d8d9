-- Indexes for what runs over whole tables at every start, login and exit, and
-- for the screens' lookups on a database of years of use.

-- The start-up corrections look only for the rows they repair (a null stock
-- or cost figure, stock on a product not for resale, a title without bank,
-- cash box, account or value): each is a range of one of these indexes, so
-- with nothing to repair they read nothing.
create index if not exists ix_cadprod_qtestoque on cadprod (qtestoque);
create index if not exists ix_cadprod_revenda_qtestoque on cadprod (revenda, qtestoque);
create index if not exists ix_cadprod_pcusto on cadprod (pcusto);
create index if not exists ix_cadprod_quota on cadprod (quota);
create index if not exists ix_cadprod_custocont on cadprod (custocont);
create index if not exists ix_contasreceber_codconta on contasreceber (codconta);
create index if not exists ix_contasreceber_vlliq on contasreceber (vlliq);

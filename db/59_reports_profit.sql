-- The profit analyses and the break-even analysis sum the lines of the orders
-- billed in a period: their product, quantity, value, prices, cost and stored
-- profit, read from an index that holds them all (ix_pedidoitens_lucro), so
-- that the lines' rows are never read; each product's section and description
-- come from a narrow index of the products (ix_cadprod_classe) rather than
-- from the product's row of nearly two hundred columns.
alter table pedidoitens
    add index if not exists ix_pedidoitens_lucro
        (numped, codprod, qt, vlliq, punit, pcusto, vllucro, perlucro, vllucroreal, perlucroreal);
alter table cadprod
    add index if not exists ix_cadprod_classe (codprod, codsecao, descricao);

-- What the customer reports look customers and orders up by.
--
-- ix_cadcliente_ultvisita: the customers by the date of their last visit, in
-- the order the list of customers without movement shows them.
--
-- ix_pedido_ultimo: a customer's last order counted in statistics, found at
-- the end of the customer's entries (the customers-by-salesperson printout
-- reads it for every customer it prints).
alter table cadcliente
    add index if not exists ix_cadcliente_ultvisita (dtultvisita, cliente);
alter table pedido
    add index if not exists ix_pedido_ultimo (codcli, Estatistica, numped);

-- The orders' small index for the reports (whether an order is billed and
-- counted in statistics, without reading its row) is led by the statistics
-- flag, which each of its readers asks for, and then the order's number. Led
-- by the number, the server took it instead of the primary key for every
-- change of one order by its number (update pedido ... where numped = ?) and
-- locked its gap up to the next order: billing an order, whose billing date
-- moves in this index, then waited for the workstation writing the next
-- order's header, which itself waited for the billing's lock on the lines,
-- and one of the two was undone as a deadlock.
alter table pedido
    drop index if exists ix_pedido_faturado,
    add index ix_pedido_faturado (Estatistica, numped, dtfatura);

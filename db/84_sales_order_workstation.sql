-- The workstation where a new sales order was started ("Novo"): an order a
-- stopped workstation left unsaved is offered at that workstation's next
-- login, whoever logs in there, to be finished or removed.
alter table pedido add column if not exists Estacao varchar(64) null;

-- The orders whose Save has run, of every kind: the one place a list, a
-- total, a printout or a file reads orders from. "Novo" writes an order's
-- header before anything is typed, and a workstation that stops leaves it
-- there half-typed: a sales order, product sale, quote, service order or
-- counter sale keeps Estatistica null until its Save writes 'S' (a
-- cancellation later writes 'N': saved, and out of the statistics); the
-- order of a typed invoice, a supplier return or a "nota a negociar" and a
-- sale to an employee carry no Estatistica and are dated billed by their
-- Save. A statement that acts on one order by its key reads pedido itself.
--
-- The view names its columns as pedido has them now: a later change that
-- adds a column to pedido creates the view again (a test compares the two).
-- Its rights are those of whoever reads it, so that a copy restored under
-- another account reads it as it did.
create or replace sql security invoker view pedidosalvo as
select *
from pedido
where Estatistica is not null
   or dtfatura is not null;
